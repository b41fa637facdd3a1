// The mentor's home (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Home"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "MentorHomeScreen"
        params: page.params
    }
}
