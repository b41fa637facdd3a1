// The signed-in user's profile (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Profile"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "ProfileScreen"
        params: page.params
    }
}
