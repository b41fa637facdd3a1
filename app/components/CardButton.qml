// A tappable SurfaceCard as assistive tools find it: one button, labelled, that a press
// clicks.
import QtQuick
import Tandrel

Item {
    required property QtObject decoration
    readonly property Item card: decoration.owner

    objectName: "cardButton"
    anchors.fill: parent
    visible: card.clickable
    Accessible.role: Accessible.Button
    Accessible.name: card.accessibleLabel
    Accessible.focusable: true
    Accessible.focused: card.activeFocus
    // The card takes the keyboard first, as a click gives it.
    Accessible.onPressAction: {
        if (!card.enabled) return
        if (card.activeFocusOnTab && !card.activeFocus) card.forceActiveFocus(Qt.OtherFocusReason)
        card.clicked()
    }
}
