// The cross of an input chip that removes it, with its tooltip; made by the chip when it is
// an input chip.
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.AbstractButton {
    id: remove

    required property QtObject decoration
    readonly property Item chip: decoration.owner

    ReturnKey.presses: true
    objectName: "chipRemove"
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    visible: chip.kind === "input"
    enabled: chip.enabled
    implicitWidth: 28
    implicitHeight: 28
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: chip.removeTip
    Accessible.onPressAction: if (enabled) clicked()
    onClicked: chip.removed()

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: "close"
            size: 18
            color: Theme.scheme.onSurfaceVariant
        }
    }
    background: Item {
        StateLayer {
            target: remove
            radius: remove.width / 2
            // Hover and focus look alike on the small cross.
            focused: false
            hovered: remove.hovered || remove.visualFocus
        }
    }
    FocusRing {
        // Named apart from the chip's own ring.
        objectName: "chipRemoveFocusRing"
        shown: remove.visualFocus
        shapeRadius: remove.width / 2
    }
    AppToolTip {
        label: remove.chip.removeTip
        shown: remove.chip.removeTip !== "" && (remove.hovered || remove.visualFocus)
    }
}
