// The page of a location the application does not know.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page

    title: "Page not found"
    bell: false

    NotFoundScreenState {
        id: screenState
    }

    PageBody {
        anchors.fill: parent

        ColumnLayout {
            spacing: 0

            Item { Layout.preferredHeight: 48 }
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 80
                implicitHeight: 80
                radius: 40
                color: Theme.palette.accent.background

                Icon {
                    anchors.centerIn: parent
                    name: "explore"
                    size: 36
                    color: Theme.palette.accent.foreground
                }
            }
            Item { Layout.preferredHeight: 24 }
            AppText {
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                Layout.maximumWidth: 420
                horizontalAlignment: Text.AlignHCenter
                text: "There is nothing here"
                textStyle: Theme.type.titleLarge
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item { Layout.preferredHeight: 8 }
            AppText {
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                Layout.maximumWidth: 420
                horizontalAlignment: Text.AlignHCenter
                text: "The address may be mistyped, or the page may have moved."
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Item { Layout.preferredHeight: 24 }
            AppButton {
                objectName: "goHomeButton"
                Layout.alignment: Qt.AlignHCenter
                kind: "tonal"
                iconName: "home"
                text: "Go home"
                onClicked: screenState.goHome()
            }
        }
    }
}
