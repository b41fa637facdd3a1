// The application's card: radius 20, a hairline border, the palette's card shadows, padded
// content (which draws its own rounded corners where it reaches them: the card does not mask
// it, as that needs a shader layer per card). With `clickable` the whole card is one button
// labelled `accessibleLabel`, with an ink ripple.
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material.impl as MaterialImpl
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

    Accessible.role: clickable ? Accessible.Button : Accessible.Grouping
    Accessible.name: clickable ? accessibleLabel : ""
    Accessible.onPressAction: if (clickable) card.clicked()
    Keys.onReturnPressed: if (clickable) card.clicked()
    Keys.onSpacePressed: if (clickable) card.clicked()

    background: Item {
        // Soft shadows drawn as a few widening, fading outlines (no effects module needed).
        Repeater {
            model: card.color.a > 0 ? Theme.palette.cardShadow : []
            delegate: Item {
                required property var modelData
                anchors.fill: parent
                Repeater {
                    model: 3
                    delegate: Rectangle {
                        required property int index
                        readonly property real spread: modelData.blur * (index + 1) / 3
                        x: modelData.dx - spread / 2
                        y: modelData.dy - spread / 2 + spread / 4
                        width: parent.width + spread
                        height: parent.height + spread / 2
                        radius: card.radius + spread / 2
                        color: modelData.color
                        opacity: 0.6 / (index + 1)
                    }
                }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: card.radius
            color: card.color
            border.width: 1
            border.color: Theme.palette.hairline
            Behavior on color { ColorAnimation { duration: Theme.reducedMotion ? 0 : 200 } }
        }
        Rectangle {
            anchors.fill: parent
            radius: card.radius
            visible: card.clickable
            color: Theme.scheme.onSurface
            opacity: card.hovered || card.visualFocus ? 0.05 : 0
        }
        MaterialImpl.Ripple {
            anchors.fill: parent
            visible: card.clickable
            clipRadius: card.radius
            pressed: tap.pressed
            anchor: card
            active: card.clickable && (tap.pressed || card.visualFocus)
            color: Theme.alpha(Theme.scheme.onSurface, 0.10)
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: card.radius + 3
            color: "transparent"
            visible: card.clickable && card.visualFocus
            border.width: 2
            border.color: Theme.palette.focusRing
        }
    }

    TapHandler {
        id: tap
        enabled: card.clickable
        onTapped: card.clicked()
    }
}
