// The theme's tooltip: an inverse-surface box, radius 8, small body text, after 400 ms.
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.ToolTip {
    id: tip

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: parent ? parent.height + 4 : 0
    delay: Theme.tooltipDelay
    timeout: -1
    padding: 8
    leftPadding: 10
    rightPadding: 10
    implicitWidth: Math.min(320, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    margins: 8
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        | T.Popup.CloseOnReleaseOutsideParent

    contentItem: AppText {
        text: tip.text
        textStyle: Theme.type.bodySmall
        color: Theme.scheme.onInverseSurface
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        radius: 8
        color: Theme.scheme.inverseSurface
    }
}
