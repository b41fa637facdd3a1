// Mentor discovery (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Discover mentors"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "DiscoverScreen"
        params: page.params
    }
}
