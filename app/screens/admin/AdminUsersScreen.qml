// The users list (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Users"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "AdminUsersScreen"
        params: page.params
    }
}
