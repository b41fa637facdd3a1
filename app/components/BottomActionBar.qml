// The band at the bottom of a page that holds its main action.
import QtQuick
import Tandrel

Rectangle {
    id: band

    default property alias content: frame.content
    readonly property real verticalPadding: Theme.isCompact ? Theme.spacing.medium : Theme.spacing.large

    implicitHeight: frame.implicitHeight + 2 * verticalPadding + 1
    color: Theme.palette.card

    Rectangle {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: Theme.palette.hairline
    }

    PageFrame {
        id: frame
        anchors.fill: parent
        anchors.topMargin: band.verticalPadding + 1
        anchors.bottomMargin: band.verticalPadding
        maxWidth: 1440
        padded: true
    }
}
