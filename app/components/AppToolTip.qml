// The theme's tooltip: an inverse-surface box, radius 8, small body text, after 400 ms, under
// the item it is declared in. The popup is made the first time it is to be shown, so the
// many buttons that carry a tooltip cost nothing until someone points at one.
import QtQuick
import QtQuick.Templates as T
import Tandrel

Item {
    id: holder

    // Named apart from a Text's `text`: the holder itself shows nothing.
    property string label
    // Whether the tooltip is wanted now (usually hovered or focused); it opens after the delay.
    property bool shown: false

    anchors.fill: parent

    Loader {
        id: loader
        anchors.fill: parent
        active: false
        // The loader takes items only, so the popup stands in one.
        sourceComponent: Item {
            T.ToolTip {
                id: tip

                text: holder.label
                visible: holder.shown && holder.label !== ""
                x: (holder.width - implicitWidth) / 2
                y: holder.height + 4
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
        }
    }

    // Made once, then kept: it opens and closes with `shown` from then on.
    onShownChanged: if (shown && label !== "") loader.active = true
}
