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
        radius: card.radius
        color: card.color
        border.width: 1
        border.color: Theme.palette.hairline
        Behavior on color { ColorAnimation { duration: Theme.reducedMotion ? 0 : 200 } }

        // Soft shadows drawn as a few widening, fading outlines (no effects module needed):
        // three outlines for each of the palette's shadows. Over an opaque card only an
        // outline's edge shows, so it is drawn as a ring whose inner edge lies under the card
        // (as wide as the outline's offset and spread need to pass the card's rounded corners,
        // and a pixel more for the card's smoothed edge) instead of blended over the whole card.
        Repeater {
            model: {
                const outlines = []
                if (card.color.a > 0)
                    for (const shadow of Theme.palette.cardShadow)
                        for (let step = 1; step <= 3; ++step) outlines.push({ shadow, step })
                return outlines
            }
            delegate: Rectangle {
                required property var modelData
                readonly property var shadow: modelData.shadow
                readonly property real spread: shadow.blur * modelData.step / 3
                readonly property bool ring: card.color.a >= 1
                z: -1
                x: shadow.dx - spread / 2
                y: shadow.dy - spread / 2 + spread / 4
                width: parent.width + spread
                height: parent.height + spread / 2
                radius: card.radius + spread / 2
                color: ring ? "transparent" : shadow.color
                border.width: ring ? spread * 3 / 4 + Math.abs(shadow.dx) + Math.abs(shadow.dy) + 1 : 0
                border.color: shadow.color
                opacity: 0.6 / modelData.step
            }
        }

        StateLayer {
            target: card
            quiet: true
            visible: card.clickable
            // The ripple shows the press.
            pressed: false
        }
        // The ripple shows nothing until the card is held down or takes the keyboard focus:
        // it (and the style's ripple type) is made then, and kept.
        Loader {
            readonly property bool wanted: card.clickable && (tap.pressed || card.visualFocus)
            property bool made: false
            onWantedChanged: if (wanted) made = true
            anchors.fill: parent
            active: card.clickable && made
            source: "CardRipple.qml"
            onLoaded: {
                item.card = card
                item.down = Qt.binding(() => tap.pressed)
            }
        }
        FocusRing {
            shown: card.clickable && card.visualFocus
            shapeRadius: card.radius
        }
    }

    // The tappable card as assistive tools find it: one button, labelled, that a press clicks.
    Item {
        objectName: "cardButton"
        anchors.fill: parent
        visible: card.clickable
        Accessible.role: Accessible.Button
        Accessible.name: card.accessibleLabel
        Accessible.focusable: true
        Accessible.focused: card.activeFocus
        Accessible.onPressAction: if (card.enabled) card.clicked()
    }

    TapHandler {
        id: tap
        enabled: card.clickable
        onTapped: card.clicked()
    }
}
