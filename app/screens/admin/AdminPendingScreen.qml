// Pending mentor applications (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Mentor applications"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "AdminPendingScreen"
        params: page.params
    }
}
