// A session's chat (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Chat"
    backPath: "/sessions/" + (params.id || "")
    closeIcon: true
    bell: false

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "ChatScreen"
        params: page.params
    }
}
