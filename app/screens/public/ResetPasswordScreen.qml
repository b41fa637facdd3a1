// The page that sets a new password after a recovery link (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Choose a new password"
    bell: false

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "ResetPasswordScreen"
        params: page.params
    }
}
