// One destination of the navigation rail: a 48-high row on a pill when extended, a 56 × 32
// pill with the label under it otherwise.
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.AbstractButton {
    id: item

    property string label
    property string iconName
    property string selectedIconName
    property bool selected: false
    property bool extended: false

    readonly property color iconColor: selected ? Theme.palette.accent.foreground
                                                : Theme.scheme.onSurfaceVariant
    readonly property color labelColor: selected ? Theme.palette.accent.foreground
                                                 : Theme.scheme.onSurface

    implicitHeight: extended ? 48 : Math.max(48, column.implicitHeight + 8)
    implicitWidth: extended ? 216 : 72
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.selectable: true
    Accessible.selected: selected

    // Extended: the whole row is the pill.
    Rectangle {
        id: extendedPill
        visible: item.extended
        anchors.fill: parent
        radius: height / 2
        color: item.selected ? Theme.palette.accent.background : "transparent"

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.scheme.onSurface
            opacity: item.pressed ? 0.10 : item.hovered ? 0.05 : 0
        }
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Icon {
                id: extendedIcon
                anchors.verticalCenter: parent.verticalCenter
                name: item.selected ? item.selectedIconName : item.iconName
                size: 22
                color: item.iconColor
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - extendedIcon.width - parent.spacing
                text: item.label
                textStyle: Theme.type.labelLarge
                weight: item.selected ? 700 : 500
                color: item.labelColor
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    // Collapsed: the pill holds the icon, the label stands under it.
    Column {
        id: column
        visible: !item.extended
        anchors.centerIn: parent
        spacing: 4

        Rectangle {
            id: collapsedPill
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 32
            radius: 16
            color: item.selected ? Theme.palette.accent.background : "transparent"

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: Theme.scheme.onSurface
                opacity: item.pressed ? 0.10 : item.hovered ? 0.05 : 0
            }
            Icon {
                anchors.centerIn: parent
                name: item.selected ? item.selectedIconName : item.iconName
                size: 22
                color: item.iconColor
            }
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, item.width)
            horizontalAlignment: Text.AlignHCenter
            text: item.label
            textStyle: Theme.type.labelSmall
            weight: item.selected ? 700 : 500
            color: item.labelColor
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    // Keyboard focus: a 2-pixel ring (the toolkit's own highlight is not drawn).
    Rectangle {
        visible: item.visualFocus
        x: item.extended ? 0 : collapsedPill.x + column.x - 2
        y: item.extended ? 0 : collapsedPill.y + column.y - 2
        width: item.extended ? item.width : collapsedPill.width + 4
        height: item.extended ? item.height : collapsedPill.height + 4
        radius: item.extended ? height / 2 : 16
        color: "transparent"
        border.width: 2
        border.color: Theme.palette.focusRing
    }
}
