// The frame around every signed-in page: the navigation rail beside the page from 600 wide,
// the bottom navigation bar under it on narrower windows (none on task pages). Signed out,
// the page is shown alone.
import QtQuick
import Tandrel

Item {
    id: shell

    property var params: ({})
    property string pageKey
    property string pageMotion: "tab"

    AppShellState {
        id: shellState
        objectName: "shellState"
        width: Theme.windowWidth
    }

    readonly property bool showRail: shellState.signedIn
        && (shellState.navigation === "rail" || shellState.navigation === "extendedRail")
    readonly property bool showBar: shellState.signedIn && shellState.navigation === "bar"

    NavigationRail {
        id: rail
        objectName: "navigationRail"
        visible: shell.showRail
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: visible ? implicitWidth : 0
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

    PageStack {
        id: stack
        objectName: "shellStack"
        anchors.left: rail.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bar.top
        pages: AppScope.router.shellPages
    }

    NavigationBar {
        id: bar
        objectName: "navigationBar"
        visible: shell.showBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: visible ? implicitHeight : 0
        destinations: shellState.destinations
        selectedIndex: shellState.selectedIndex
        onDestinationChosen: index => shellState.open(index)
    }
}
