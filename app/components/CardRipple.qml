// The ink ripple of a clickable SurfaceCard. It has a file of its own so that cards that
// cannot be clicked never load the style's ripple type.
import QtQuick
import QtQuick.Controls.Material.impl as MaterialImpl
import Tandrel

MaterialImpl.Ripple {
    // The card it ripples over (its focus shows the ripple too), and whether it is held down
    // (the ripple's own `pressed` cannot be watched).
    required property QtObject decoration
    readonly property Item card: decoration.owner
    readonly property bool down: decoration.down

    objectName: "cardRipple"
    anchors.fill: parent
    visible: card.clickable

    clipRadius: card ? card.radius : 0
    anchor: card
    pressed: down
    active: down || (card !== null && card.visualFocus)
    color: Theme.alpha(Theme.scheme.onSurface, 0.10)
}
