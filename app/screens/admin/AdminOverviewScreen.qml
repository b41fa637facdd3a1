// The administration overview (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Overview"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "AdminOverviewScreen"
        params: page.params
    }
}
