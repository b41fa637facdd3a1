// A chip of the discovery filters: an action chip with a leading icon (opens something), a
// filter chip that shows a tick while selected, or an input chip whose trailing cross
// removes it.
//
//     DiscoverChip { kind: "input"; text: "Data"; removeTip: "Remove Data filter"; onRemoved: ... }
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.AbstractButton {
    id: chip
    ReturnKey.presses: true

    // "action", "filter" or "input".
    property string kind: "action"
    property string iconName: ""
    property bool selected: false
    property string removeTip: ""

    signal removed()

    readonly property var tone: Theme.palette.accent
    readonly property bool lit: kind === "filter" && selected
    readonly property bool showsIcon: lit || (kind === "action" && iconName !== "")

    implicitHeight: Theme.dims.controlHeight
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: (showsIcon ? 8 : 12) + Theme.chipPaddingX
    rightPadding: (kind === "input" ? 4 : 12) + Theme.chipPaddingX
    topPadding: Theme.chipPaddingY
    bottomPadding: Theme.chipPaddingY
    spacing: 8
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: kind === "filter" ? Accessible.CheckBox : Accessible.Button
    Accessible.checkable: kind === "filter"
    Accessible.checked: lit
    Accessible.name: text

    contentItem: Row {
        spacing: chip.spacing
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.showsIcon
            name: chip.lit ? "check" : chip.iconName
            size: 18
            color: chip.lit ? chip.tone.foreground : Theme.scheme.primary
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textStyle: Theme.type.labelLarge
            color: chip.lit ? chip.tone.foreground : Theme.scheme.onSurface
            maximumLineCount: 1
            Accessible.ignored: true
        }
        T.AbstractButton {
            id: remove
            ReturnKey.presses: true
            objectName: "chipRemove"
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.kind === "input"
            implicitWidth: 28
            implicitHeight: 28
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: chip.removeTip
            onClicked: chip.removed()

            contentItem: Item {
                Icon {
                    anchors.centerIn: parent
                    name: "close"
                    size: 18
                    color: Theme.scheme.onSurfaceVariant
                }
            }
            background: Rectangle {
                radius: width / 2
                color: Theme.scheme.onSurface
                opacity: remove.pressed ? 0.12 : remove.hovered || remove.visualFocus ? 0.08 : 0
            }
            FocusRing {
                shown: remove.visualFocus
                shapeRadius: remove.width / 2
            }
            AppToolTip {
                label: chip.removeTip
                shown: chip.removeTip !== "" && (remove.hovered || remove.visualFocus)
            }
        }
    }

    background: Rectangle {
        // The one chip shape of the application: fully rounded ends.
        radius: height / 2
        color: chip.lit ? chip.tone.background : Theme.palette.card
        border.width: 1
        border.color: chip.lit ? chip.tone.background : Theme.scheme.outlineVariant

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: chip.lit ? chip.tone.foreground : Theme.scheme.onSurface
            opacity: chip.kind === "input" ? 0
                : chip.pressed ? 0.12 : chip.visualFocus ? 0.12 : chip.hovered ? 0.08 : 0
        }
        FocusRing {
            shown: chip.visualFocus
            shapeRadius: parent.radius
        }
    }
}
