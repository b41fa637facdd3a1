// A 48 × 48 icon button with a round state layer, a tooltip (also its accessible name) and
// an optional count badge.
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.Button {
    id: control
    ReturnKey.presses: true

    property string iconName
    property bool filled: false
    property color iconColor: Theme.scheme.onSurfaceVariant
    property real iconSize: Theme.dims.iconSize
    property string tooltip: ""
    property int badgeCount: 0

    implicitWidth: Theme.iconButtonSize
    implicitHeight: Theme.iconButtonSize
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    // Qt Quick's button does nothing on the accessible press: this does what a click does.
    Accessible.onPressAction: if (enabled) clicked()

    // The state layer and the ring are 40 px, not the whole touch target; they stand in the
    // content under the icon, so the button needs no background item.
    contentItem: Item {
        StateLayer {
            target: control
            anchors.fill: undefined
            anchors.centerIn: parent
            width: 40
            height: 40
            radius: 20
            color: control.iconColor
        }
        FocusRing {
            anchors.fill: undefined
            anchors.centerIn: parent
            width: 40
            height: 40
            shown: control.visualFocus
            shapeRadius: 20
        }
        Icon {
            id: glyph
            anchors.centerIn: parent
            name: control.iconName
            filled: control.filled
            size: control.iconSize
            color: control.enabled ? control.iconColor : Theme.alpha(Theme.scheme.onSurface, 0.38)
        }
        CountBadge {
            count: control.badgeCount
            icon: glyph
        }
    }

    AppToolTip {
        label: control.tooltip
        shown: control.tooltip !== "" && (control.hovered || control.visualFocus)
    }
}
