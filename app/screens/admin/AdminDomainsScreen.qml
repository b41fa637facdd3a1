// The interest areas (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Interest areas"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "AdminDomainsScreen"
        params: page.params
    }
}
