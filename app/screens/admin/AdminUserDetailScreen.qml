// One user, for administrators (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "User"
    backPath: "/admin/users"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "AdminUserDetailScreen"
        params: page.params
    }
}
