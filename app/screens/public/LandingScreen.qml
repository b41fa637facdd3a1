// The welcome page of "/" (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Welcome"
    bell: false

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "LandingScreen"
        params: page.params
    }
}
