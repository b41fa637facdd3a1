// A mentee's evidence in a programme (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Evidence"
    backPath: "/organisations"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "EvidenceScreen"
        params: page.params
    }
}
