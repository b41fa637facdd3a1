// The frame around every signed-in page: the navigation rail beside the page from 600 wide,
// the bottom navigation bar under it on narrower windows (none on task pages). Signed out,
// the page is shown alone.
import QtQuick
import Tandrel

Item {
    id: shell

    property string pageKey
    property string pageMotion: "tab"
    // The navigator of the signed-in pages, which places the keyboard on them.
    readonly property Item navigator: stack

    AppShellState {
        id: shellState
        objectName: "shellState"
        width: Theme.windowWidth
    }

    readonly property bool showRail: shellState.signedIn
        && (shellState.navigation === "rail" || shellState.navigation === "extendedRail")
    readonly property bool showBar: shellState.signedIn && shellState.navigation === "bar"

    // The navigation the window shows is the only one made; the other is made when the
    // window crosses into its class.
    Loader {
        id: rail
        active: shell.showRail
        // A loader keeps the size of what it last held: none is shown, none is taken.
        width: active && item ? item.implicitWidth : 0
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        sourceComponent: railForm
    }
    Component {
        id: railForm

        NavigationRail {
            objectName: "navigationRail"
            extended: shellState.navigation === "extendedRail"
            destinations: shellState.destinations
            selectedIndex: shellState.selectedIndex
            caption: shellState.caption
            personId: shellState.userId
            personName: shellState.userName
            initials: shellState.userInitials
            roleLabel: shellState.roleLabel
            accountLabel: shellState.accountLabel
            onDestinationChosen: index => shellState.open(index)
            onProfileChosen: shellState.openProfile()
        }
    }

    PageStack {
        id: stack
        objectName: "shellStack"
        anchors.left: rail.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bar.top
        pages: AppScope.router.shellPages
    }

    Loader {
        id: bar
        active: shell.showBar
        height: active && item ? item.implicitHeight : 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: barForm
    }
    Component {
        id: barForm

        NavigationBar {
            objectName: "navigationBar"
            destinations: shellState.destinations
            selectedIndex: shellState.selectedIndex
            onDestinationChosen: index => shellState.open(index)
        }
    }
}
