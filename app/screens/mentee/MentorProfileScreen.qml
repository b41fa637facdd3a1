// A mentor's profile (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Mentor profile"
    backPath: "/mentors"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "MentorProfileScreen"
        params: page.params
    }
}
