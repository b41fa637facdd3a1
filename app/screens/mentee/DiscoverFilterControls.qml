// The discovery filters of the side panel and the filter sheet: the open-slots switch, the
// interest areas (loaded here) and, in the sheet, "Show mentors". It keeps no choice of its
// own: it shows what it is given and reports each change.
import QtQuick
import QtQuick.Templates as T
import Tandrel

Column {
    id: controls

    property var domainIds: []
    property bool onlyOpen: false
    property bool showDone: false

    signal domainsPicked(var ids)
    signal onlyOpenPicked(bool value)
    signal done()

    spacing: Theme.spacing.large

    DiscoverFilterControlsState {
        id: areas
    }

    // The switch with its title and subtitle; the whole row toggles it.
    T.AbstractButton {
        id: openRow
        ReturnKey.presses: true
        objectName: "openSlotsSwitch"
        width: controls.width
        implicitHeight: Math.max(48, texts.implicitHeight + 8)
        checkable: true
        checked: controls.onlyOpen
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.CheckBox
        Accessible.checkable: true
        Accessible.checked: controls.onlyOpen
        Accessible.name: "Has open slots this week"
        Accessible.description: "Only mentors you can book in the next 7 days"
        // As a click: flipped, then told.
        Accessible.onToggleAction: if (enabled) { toggle(); toggled() }
        Accessible.onPressAction: if (enabled) { toggle(); toggled() }
        onToggled: controls.onlyOpenPicked(checked)

        contentItem: Item {
            Column {
                id: texts
                anchors.left: parent.left
                anchors.right: track.left
                anchors.rightMargin: Theme.spacing.medium
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacing.hairline
                AppText {
                    width: parent.width
                    text: "Has open slots this week"
                    textStyle: Theme.type.titleSmall
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
                AppText {
                    width: parent.width
                    text: "Only mentors you can book in the next 7 days"
                    textStyle: Theme.type.bodySmall
                    color: Theme.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
            }
            Rectangle {
                id: track
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 52
                height: 32
                radius: 16
                color: controls.onlyOpen ? Theme.scheme.primary : Theme.scheme.surfaceContainerHighest
                border.width: controls.onlyOpen ? 0 : 2
                border.color: Theme.scheme.outline

                Rectangle {
                    readonly property real knob: controls.onlyOpen ? 24 : 16
                    width: knob
                    height: knob
                    radius: knob / 2
                    anchors.verticalCenter: parent.verticalCenter
                    x: controls.onlyOpen ? parent.width - width - 4 : 8
                    color: controls.onlyOpen ? Theme.scheme.onPrimary : Theme.scheme.outline
                    Behavior on x {
                        enabled: !Theme.reducedMotion
                        NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
                    }
                }
                FocusRing {
                    shown: openRow.visualFocus
                    shapeRadius: parent.height / 2
                }
            }
        }
    }

    Column {
        width: controls.width
        spacing: Theme.spacing.tight
        AppText {
            width: parent.width
            text: "Interest areas"
            textStyle: Theme.type.titleSmall
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        AppText {
            width: parent.width
            text: "Show mentors in any of the areas you choose."
            textStyle: Theme.type.bodySmall
            color: Theme.scheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }

    AsyncView {
        id: areaView
        width: controls.width
        compact: true
        state: areas.view

        DomainPicker {
            objectName: "filterAreas"
            width: areaView.width
            domains: areas.domains
            selectedIds: controls.domainIds
            onChanged: ids => controls.domainsPicked(ids)
        }
        emptyContent: Component {
            AppText {
                objectName: "noAreasText"
                width: areaView.width
                text: "No interest areas yet."
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
    }

    AppButton {
        objectName: "showMentorsButton"
        visible: controls.showDone
        width: controls.width
        kind: "filled"
        text: "Show mentors"
        onClicked: controls.done()
    }
}
