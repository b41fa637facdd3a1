// One organisation and its programmes (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Organisation"
    // An organisation that is the user's home has nothing to go back to.
    backPath: AppScope.auth.homePath.startsWith("/organisations/") ? "" : "/organisations"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "OrganisationDetailScreen"
        params: page.params
    }
}
