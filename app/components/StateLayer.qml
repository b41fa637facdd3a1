// The translucent layer over a clickable surface that shows it hovered, focused from the
// keyboard or pressed: the surface's content colour at the theme's state opacities, filling
// its parent in the parent's shape. A disabled control shows none. The layer
// (StateLayerShape) is made the first time its control is hovered, pressed or focused, and
// kept.
//
//     background: Rectangle {
//         radius: height / 2
//         color: control.containerColor
//         StateLayer { target: control; color: control.contentColor }
//     }
import QtQuick
import Tandrel

OnDemandDecoration {
    // The control whose state it shows: a button, or an item with the same three states.
    property Item target
    // The quieter opacities of rows, tiles and navigation destinations.
    property bool quiet: false
    property bool hovered: !!target && !!target.hovered
    property bool pressed: !!target && !!target.pressed
    property bool focused: !!target && !!target.visualFocus
    property real radius: parent && parent.radius !== undefined ? parent.radius : 0
    property color color: Theme.scheme.onSurface
    property bool visible: true

    objectName: "stateLayer"
    shapeType: "StateLayerShape"
    needed: hovered || pressed || focused
}
