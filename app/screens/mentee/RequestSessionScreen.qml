// The session request form (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Request a session"
    backPath: "/mentors/" + (params.id || "")
    closeIcon: true
    bell: false

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "RequestSessionScreen"
        params: page.params
    }
}
