// The mentor's mentees (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Mentees"

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "MenteesScreen"
        params: page.params
    }
}
