// The organisations list (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Organisations"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "OrganisationsScreen"
        params: page.params
    }
}
