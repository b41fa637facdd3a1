// The popup of an AppToolTip, under the item the tooltip is declared in; made the first time
// the tooltip is to be shown, then it opens and closes with `shown`.
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.ToolTip {
    id: tip

    required property AppToolTip decoration

    text: decoration.label
    // Goes with the control: a control hidden while it shows its tooltip (a clear button that
    // clears itself away) takes it along.
    visible: decoration.shown && decoration.label !== "" && parent !== null && parent.visible
    // Like every popup (AppPopup), one layer above the dialog, sheet or popup it is declared
    // in, so a tooltip there shows on top of it.
    z: {
        const overlay = T.Overlay.overlay
        for (let item = parent; overlay && item; item = item.parent)
            if (item.parent === overlay) return item.z + 1
        return 0
    }
    x: (parent ? (parent.width - implicitWidth) / 2 : 0)
    y: (parent ? parent.height : 0) + 4
    // The wheel closes it: carried along by content that scrolls under a still pointer, it
    // would otherwise come under the pointer and take the wheel from the page.
    WheelCloses.enabled: true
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
