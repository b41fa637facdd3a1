// The theme's tooltip: an inverse-surface box, radius 8, small body text, after 400 ms, under
// the item it is declared in. The popup (ToolTipShape) is made the first time it is to be
// shown, so the many buttons that carry a tooltip cost nothing until someone points at one.
import QtQuick
import Tandrel

OnDemandDecoration {
    // Named apart from a Text's `text`: the holder itself shows nothing.
    property string label
    // Whether the tooltip is wanted now (usually hovered or focused); it opens after the delay.
    property bool shown: false

    shapeType: "ToolTipShape"
    needed: shown && label !== ""
}
