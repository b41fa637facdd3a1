// The application window: the root navigator's pages (the shell among them while someone is
// signed in), the theme for the current brightness and window class, the short messages, and
// the dialogs and sheets that screens ask for. A plain window: every component draws itself
// from the theme, so the base style's module is loaded only by the few that use one of its
// controls (and they set its colours themselves), never for the first frame.
import QtQuick
import Tandrel

Window {
    id: window

    title: "Tandrel by Quorvane"
    width: 1280
    height: 860
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    color: Theme.scheme.surface
    // Once the pointer has left the window, nothing in it stays hovered.
    PointerExit.enabled: true

    // Every page sees the theme of the window's current class; crossing a class boundary
    // re-themes them all.
    Binding {
        target: Theme
        property: "windowWidth"
        value: window.width
    }

    function showMessage(text) {
        snackBar.show(text)
    }

    PageStack {
        id: rootStack
        objectName: "rootStack"
        anchors.fill: parent
        pages: AppScope.router.rootPages
    }

    SnackBar {
        id: snackBar
        objectName: "snackBar"
        // Above the bottom navigation bar when one is shown.
        bottomInset: Theme.isCompact && AppScope.router.shellVisible ? Theme.navigationBarHeight : 0
    }

    DialogLayer {
        objectName: "dialogLayer"
    }
}
