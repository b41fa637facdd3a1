// The privacy consent page (a placeholder until the screen is built).
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Privacy consent"
    bell: false

    ScreenPlaceholder {
        anchors.fill: parent
        screenName: "ConsentScreen"
        params: page.params
    }
}
