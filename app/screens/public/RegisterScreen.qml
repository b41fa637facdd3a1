// The registration page (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Create your account"
    backPath: "/"
    bell: false

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "RegisterScreen"
        params: page.params
    }
}
