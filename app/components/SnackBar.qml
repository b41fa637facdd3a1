// The short message at the bottom of the window: a floating inverse-surface bar, 480 wide
// (the full width on compact windows), replaced by the next message and gone after 4 s.
import QtQuick
import Tandrel

Rectangle {
    id: bar

    property real bottomInset: 0
    property string text

    function show(message) {
        text = message
        shown = true
        hideTimer.restart()
    }

    property bool shown: false

    anchors.horizontalCenter: parent.horizontalCenter
    y: parent.height - bottomInset - height - 16
    width: Theme.snackBarWidth > 0 ? Math.min(Theme.snackBarWidth, parent.width - 32)
                                   : parent.width - 32
    height: Math.max(48, label.implicitHeight + 28)
    radius: 16
    color: Theme.scheme.inverseSurface
    visible: opacity > 0
    opacity: shown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: Theme.reducedMotion ? 0 : 150 } }
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    AppText {
        id: label
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: Theme.spacing.large
        anchors.rightMargin: Theme.spacing.large
        text: bar.text
        wrapMode: Text.Wrap
        textStyle: Theme.type.bodyMedium
        color: Theme.scheme.onInverseSurface
    }

    Timer {
        id: hideTimer
        interval: 4000
        onTriggered: bar.shown = false
    }
}
