// The centred view for nothing to show: an icon in a tinted circle, a title, a message and
// an optional action.
import QtQuick
import Tandrel

Item {
    id: state

    property string icon: "info"
    property string title
    property string message
    // The action under the message (a button), or none.
    property Component action: null
    property bool compact: false
    // The circle's colours and the title's style; ErrorState sets its own.
    property tonePair tone: Theme.palette.accent
    property var titleStyle: compact ? Theme.type.titleMedium : Theme.type.titleLarge

    property real actionGap: compact ? 16 : 24
    readonly property real verticalInset: compact ? 24 : 64
    readonly property real circleSize: compact ? 56 : 80

    implicitWidth: Math.min(420, column.implicitWidth) + 48
    implicitHeight: column.implicitHeight + 2 * verticalInset

    Column {
        id: column
        objectName: "emptyColumn"
        anchors.horizontalCenter: parent.horizontalCenter
        y: state.verticalInset
        width: Math.max(0, Math.min(420, state.width - 48))

        Rectangle {
            objectName: "stateCircle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: state.circleSize
            height: width
            radius: width / 2
            color: state.tone.background

            Icon {
                anchors.centerIn: parent
                name: state.icon
                size: Math.round(state.circleSize * 0.45)
                color: state.tone.foreground
            }
        }
        Item { width: 1; height: state.compact ? 12 : 24 }
        AppText {
            objectName: "stateTitle"
            width: parent.width
            text: state.title
            textStyle: state.titleStyle
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { width: 1; height: 8 }
        AppText {
            objectName: "stateMessage"
            width: parent.width
            visible: text !== ""
            text: state.message
            textStyle: Theme.type.bodyMedium
            color: Theme.scheme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item {
            visible: actionLoader.active
            width: 1
            height: state.actionGap
        }
        Loader {
            id: actionLoader
            objectName: "stateAction"
            anchors.horizontalCenter: parent.horizontalCenter
            active: state.action !== null
            sourceComponent: state.action
        }
    }
}
