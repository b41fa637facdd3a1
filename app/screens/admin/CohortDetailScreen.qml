// One programme (cohort) of an organisation (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Programme"
    backPath: "/organisations/" + (params.orgId || "")

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "CohortDetailScreen"
        params: page.params
    }
}
