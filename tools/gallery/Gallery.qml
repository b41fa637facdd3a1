// The component gallery: one section of the shared components on the theme's background, for
// the tests and the screenshot tool only; the application never shows it. A section is the
// file sections/<Name>Section.qml, so adding a section needs no list to edit.
import QtQuick
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Tandrel

ApplicationWindow {
    id: window

    // The section's name ("Frame" for sections/FrameSection.qml).
    property string section
    readonly property Item sectionItem: sectionLoader.item
    readonly property bool sectionFailed: sectionLoader.status === Loader.Error
    // The height the whole page needs, so a picture can show all of it.
    readonly property real pageHeight: page.implicitHeight + 2 * page.y

    title: "Tandrel gallery"
    width: 1280
    height: 860
    visible: true
    color: Theme.scheme.surface

    // As the application window: the base style's own controls follow the scheme, and every
    // component sees the theme of the window's class.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.scheme.primary
    Material.accent: Theme.scheme.primary
    Material.background: Theme.scheme.surface
    Material.foreground: Theme.scheme.onSurface
    font: Theme.fontFor(Theme.type.bodyMedium)

    Binding {
        target: Theme
        property: "windowWidth"
        value: window.width
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: window.pageHeight
        boundsBehavior: Flickable.StopAtBounds

        T.ScrollBar.vertical: AppScrollBar { }

        Column {
            id: page
            x: Theme.dims.pagePadding
            y: 24
            width: Math.max(0, scroll.width - 2 * Theme.dims.pagePadding)
            spacing: Theme.spacing.tight

            AppText {
                objectName: "galleryTitle"
                width: parent.width
                text: window.section
                textStyle: Theme.type.headlineSmall
                elide: Text.ElideRight
            }
            AppText {
                width: parent.width
                text: "Tandrel gallery · " + Theme.windowClass + " · " + (Theme.dark ? "dark" : "light")
                      + " · " + window.width + " × " + window.height
                textStyle: Theme.type.bodySmall
                color: Theme.scheme.onSurfaceVariant
                elide: Text.ElideRight
            }
            Item {
                width: 1
                height: 20
            }
            Loader {
                id: sectionLoader
                objectName: "gallerySection"
                width: parent.width
                source: window.section === "" ? "" : Qt.resolvedUrl("sections/" + window.section + "Section.qml")
            }
        }
    }
}
