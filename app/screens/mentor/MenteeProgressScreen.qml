// One mentee's progress (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Mentee progress"
    backPath: pageKey.startsWith("/admin") ? "/admin/engagement" : "/mentees"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "MenteeProgressScreen"
        params: page.params
    }
}
