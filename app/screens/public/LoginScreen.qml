// The sign-in page (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Sign in"
    backPath: "/"
    bell: false

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "LoginScreen"
        params: page.params
    }
}
