// Engagement analytics (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Engagement"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "AdminEngagementScreen"
        params: page.params
    }
}
