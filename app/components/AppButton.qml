// The theme's pill buttons: filled, tonal, outlined and text, optionally with a leading icon.
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.Button {
    id: control
    ReturnKey.presses: true

    // "filled", "tonal", "outlined" or "text".
    property string kind: "filled"
    // Filled in the error colours (for actions that destroy or refuse).
    property bool destructive: false
    property string iconName: ""

    readonly property bool isText: kind === "text"
    readonly property color containerColor: {
        if (!enabled)
            return kind === "filled" || kind === "tonal" ? Theme.alpha(Theme.scheme.onSurface, 0.12)
                : kind === "outlined" ? Theme.palette.card : "transparent"
        switch (kind) {
        case "filled": return destructive ? Theme.scheme.error : Theme.scheme.primary
        case "tonal": return destructive ? Theme.scheme.errorContainer : Theme.scheme.secondaryContainer
        case "outlined": return Theme.palette.card
        default: return "transparent"
        }
    }
    readonly property color contentColor: {
        if (!enabled) return Theme.alpha(Theme.scheme.onSurface, 0.38)
        switch (kind) {
        case "filled": return destructive ? Theme.scheme.onError : Theme.scheme.onPrimary
        case "tonal": return destructive ? Theme.scheme.onErrorContainer : Theme.scheme.onSecondaryContainer
        default: return destructive ? Theme.scheme.error : Theme.scheme.primary
        }
    }

    implicitHeight: Theme.dims.controlHeight
    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: isText ? Theme.textButtonPaddingX : Theme.buttonPaddingX
    rightPadding: leftPadding
    topPadding: 0
    bottomPadding: 0
    spacing: 8
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font: Theme.fontFor(Theme.type.labelLarge)

    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Item {
        readonly property real leadWidth: control.iconName !== "" ? leading.width + control.spacing : 0
        implicitWidth: leadWidth + label.implicitWidth
        implicitHeight: Math.max(control.iconName !== "" ? leading.height : 0, label.implicitHeight)

        Item {
            anchors.centerIn: parent
            width: Math.min(parent.implicitWidth, parent.width)
            height: parent.height

            Icon {
                id: leading
                anchors.verticalCenter: parent.verticalCenter
                visible: control.iconName !== ""
                name: control.iconName
                size: Theme.dims.iconSize - 2
                color: control.contentColor
            }
            AppText {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                x: parent.parent.leadWidth
                width: Math.max(0, parent.width - x)
                text: control.text
                textStyle: Theme.type.labelLarge
                color: control.contentColor
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: Theme.dims.controlHeight
        radius: height / 2
        color: control.containerColor
        border.width: control.kind !== "outlined" ? 0 : 1
        border.color: !control.enabled ? Theme.alpha(Theme.scheme.onSurface, 0.12)
            : Theme.scheme.outlineVariant

        // The state layer: the content colour over the container while hovered or pressed.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.contentColor
            opacity: !control.enabled ? 0 : control.pressed ? 0.12
                : control.visualFocus && control.kind !== "outlined" ? 0.12
                : control.hovered ? 0.08 : 0
        }
        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.radius
        }
    }
}
