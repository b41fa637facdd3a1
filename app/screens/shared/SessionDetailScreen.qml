// One session (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Session"
    backPath: "/sessions"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "SessionDetailScreen"
        params: page.params
    }
}
