// The sessions list (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Sessions"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "SessionsScreen"
        params: page.params
    }
}
