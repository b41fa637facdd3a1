// One organisation and its programmes (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Organisation"
    backPath: "/organisations"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "OrganisationDetailScreen"
        params: page.params
    }
}
