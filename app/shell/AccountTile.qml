// The rail's account tile: the signed-in person, leading to "/profile".
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.AbstractButton {
    id: tile
    ReturnKey.presses: true

    property bool extended: false
    property string personId
    property string personName
    property string initials
    property string roleLabel
    property string accessibleLabel

    implicitHeight: 56
    implicitWidth: extended ? 216 : 72
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: accessibleLabel
    Accessible.onPressAction: if (enabled) clicked()

    background: Rectangle {
        radius: 16
        color: tile.extended ? Theme.scheme.surfaceContainerLow : "transparent"
        border.width: tile.extended ? 1 : 0
        border.color: Theme.scheme.outline

        StateLayer {
            target: tile
            quiet: true
        }
        FocusRing {
            shown: tile.visualFocus
            shapeRadius: parent.radius
        }
    }

    contentItem: Item {
        PersonAvatar {
            id: avatar
            anchors.verticalCenter: parent.verticalCenter
            // One binding, not an anchor let go: x follows every change of the rail's width.
            x: tile.extended ? 10 : (parent.width - width) / 2
            size: tile.extended ? 40 : 36
            personId: tile.personId
            initials: tile.initials
        }
        Column {
            visible: tile.extended
            anchors.left: avatar.right
            // Tight beside the avatar and the chevron: a first and last name fit the tile.
            anchors.leftMargin: 10
            anchors.right: chevron.left
            anchors.rightMargin: Theme.spacing.hairline
            anchors.verticalCenter: parent.verticalCenter

            AppText {
                width: parent.width
                text: tile.personName
                textStyle: Theme.type.titleSmall
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            AppText {
                width: parent.width
                text: tile.roleLabel
                textStyle: Theme.type.bodySmall
                color: Theme.scheme.onSurfaceVariant
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Icon {
            id: chevron
            visible: tile.extended
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing.compact
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 18
        }
    }

    AppToolTip {
        label: "Your profile"
        shown: tile.hovered || tile.visualFocus
    }
}
