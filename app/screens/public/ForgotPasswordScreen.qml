// The page that sends a password-recovery link (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Reset your password"
    backPath: "/login"
    bell: false

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "ForgotPasswordScreen"
        params: page.params
    }
}
