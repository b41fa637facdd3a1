// The feedback form after a session (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Feedback"
    backPath: "/sessions/" + (params.id || "")
    closeIcon: true
    bell: false

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "FeedbackScreen"
        params: page.params
    }
}
