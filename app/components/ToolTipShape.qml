// The popup of an AppToolTip, under the item the tooltip is declared in; made the first time
// the tooltip is to be shown, then it opens and closes with `shown`.
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.ToolTip {
    id: tip

    required property AppToolTip decoration

    text: decoration.label
    visible: decoration.shown && decoration.label !== ""
    x: (parent ? (parent.width - implicitWidth) / 2 : 0)
    y: (parent ? parent.height : 0) + 4
    delay: Theme.tooltipDelay
    timeout: -1
    padding: Theme.spacing.small
    leftPadding: 10
    rightPadding: 10
    implicitWidth: Math.min(320, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    margins: Theme.spacing.small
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
