// The notifications list (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Notifications"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "NotificationsScreen"
        params: page.params
    }
}
