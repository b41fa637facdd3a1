// A session's video call, above the shell (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Call"
    backPath: "/sessions/" + (params.id || "")
    closeIcon: true
    bell: false

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "CallScreen"
        params: page.params
    }
}
