// The ring a control draws around itself while it has keyboard focus, the same for every
// control: 2 px in the theme's focus colour, a small gap outside the shape it surrounds, so
// it shows on any fill (a red button turning a lighter red is not enough to see).
import QtQuick
import Tandrel

Rectangle {
    // Usually the control's visualFocus.
    property bool shown: false
    // The corner radius of the shape inside the ring.
    property real shapeRadius: 0
    readonly property real gap: 3

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -gap
    radius: shapeRadius > 0 ? shapeRadius + gap : 0
    color: "transparent"
    visible: shown
    border.width: 2
    border.color: Theme.palette.focusRing
}
