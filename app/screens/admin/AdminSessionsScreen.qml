// Every session, for administrators (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Sessions"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "AdminSessionsScreen"
        params: page.params
    }
}
