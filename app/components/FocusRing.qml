// The ring a control draws around itself while it has keyboard focus, the same for every
// control: 2 px in the theme's focus colour, a small gap outside the shape it surrounds, so
// it shows on any fill (a red button turning a lighter red is not enough to see). The ring
// (FocusRingShape) is made the first time it shows, and kept.
import QtQuick
import Tandrel

OnDemandDecoration {
    // Usually the control's visualFocus.
    property bool shown: false
    // The corner radius of the shape inside the ring.
    property real shapeRadius: 0
    // Set where the theme's ring colour would not stand out (a control on a gradient);
    // transparent: the theme's.
    property color color: "transparent"
    readonly property real gap: 3

    objectName: "focusRing"
    shapeType: "FocusRingShape"
    needed: shown
}
