// The mentor's availability (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Availability"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "AvailabilityScreen"
        params: page.params
    }
}
