// The application's card: radius 20, a hairline border, the palette's card shadows, padded
// content (which draws its own rounded corners where it reaches them: the card does not mask
// it, as that needs a shader layer per card). With `clickable` the whole card is one button
// labelled `accessibleLabel`, with an ink ripple.
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.Control {
    id: card

    default property alias content: card.contentItem
    property color color: Theme.palette.card
    property bool clickable: false
    property string accessibleLabel: ""
    property real radius: 20

    signal clicked()

    padding: Theme.dims.cardPadding
    implicitWidth: (contentItem ? contentItem.implicitWidth : 0) + leftPadding + rightPadding
    implicitHeight: (contentItem ? contentItem.implicitHeight : 0) + topPadding + bottomPadding
    hoverEnabled: clickable
    focusPolicy: clickable ? Qt.StrongFocus : Qt.NoFocus

    // Qt Quick tells assistive tools a control's role by its type, not by the role given here
    // (a plain control is told as a filler): a tappable card hands its node to the button
    // below and leaves the tree itself.
    Accessible.role: Accessible.Grouping
    Accessible.ignored: clickable
    // Named still for the focus it takes.
    Accessible.name: clickable ? accessibleLabel : ""
    Keys.onReturnPressed: if (clickable) card.clicked()
    Keys.onEnterPressed: if (clickable) card.clicked()
    Keys.onSpacePressed: if (clickable) card.clicked()

    // The card's face draws the fill and the hairline; its shadows sit below it.
    background: Rectangle {
        id: face

        radius: card.radius
        color: card.color
        border.width: 1
        border.color: Theme.palette.hairline
        Behavior on color { ColorAnimation { duration: Theme.reducedMotion ? 0 : 200 } }

        // Soft shadows, three widening, fading outlines for each of the palette's shadows,
        // drawn as one item; over an opaque card only their edge is drawn.
        SoftShadow {
            anchors.fill: parent
            z: -1
            visible: card.color.a > 0
            shadows: Theme.palette.cardShadow
            radius: card.radius
            filled: card.color.a < 1
        }

        StateLayer {
            target: card
            quiet: true
            visible: card.clickable
            // The ripple shows the press.
            pressed: false
        }
        FocusRing {
            shown: card.clickable && card.visualFocus
            shapeRadius: card.radius
        }
        // The ripple shows nothing until the card is held down or takes the keyboard focus:
        // it (and the style's ripple type) is made then, and kept.
        OnDemandDecoration {
            readonly property Item owner: card
            readonly property bool down: tap.pressed
            shapeType: "CardRipple"
            needed: card.clickable && (tap.pressed || card.visualFocus)
        }
        // The card's button node, made once the card is tappable. Made on the face, it comes
        // before the card's content for assistive tools.
        OnDemandDecoration {
            readonly property Item owner: card
            shapeType: "CardButton"
            needed: card.clickable
        }
    }

    TapHandler {
        id: tap
        enabled: card.clickable
        onTapped: card.clicked()
    }
}
