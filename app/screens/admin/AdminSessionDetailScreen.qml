// One session, for administrators (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Session"
    backPath: "/admin/sessions"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "AdminSessionDetailScreen"
        params: page.params
    }
}
