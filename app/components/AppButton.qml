// The theme's pill buttons: filled, tonal, outlined and text, optionally with a leading icon.
// On a brand tone or a gradient, where the kinds' colours do not fit, its user sets
// containerColor, contentColor and borderColor instead (the shape and states stay).
//
//     AppButton { text: "Join"; containerColor: tone.background; contentColor: tone.foreground }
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
    property color containerColor: {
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
    property color contentColor: {
        if (!enabled) return Theme.alpha(Theme.scheme.onSurface, 0.38)
        switch (kind) {
        case "filled": return destructive ? Theme.scheme.onError : Theme.scheme.onPrimary
        case "tonal": return destructive ? Theme.scheme.onErrorContainer : Theme.scheme.onSecondaryContainer
        default: return destructive ? Theme.scheme.error : Theme.scheme.primary
        }
    }
    // Transparent for none.
    // The focus ring's colour, for a button on a tone or a gradient the theme's ring does not
    // stand out on; transparent: the theme's.
    property color ringColor: "transparent"
    property color borderColor: kind !== "outlined" ? "transparent"
        : enabled ? Theme.scheme.outline : Theme.alpha(Theme.scheme.onSurface, 0.12)

    implicitHeight: Theme.dims.controlHeight
    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: isText ? Theme.textButtonPaddingX : Theme.buttonPaddingX
    rightPadding: leftPadding
    topPadding: 0
    bottomPadding: 0
    spacing: Theme.spacing.small
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font: Theme.fontFor(Theme.type.labelLarge)

    Accessible.role: Accessible.Button
    Accessible.name: text
    // Qt Quick's button does nothing on the accessible press: this does what a click does.
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Item {
        readonly property real leadWidth: control.iconName !== "" ? leading.width + control.spacing : 0
        // The icon and the label stand together, centred, as wide as they fit; placed as
        // anchors.centerIn would place a box of them (an odd width's centre half a pixel on),
        // so the text stays on the same pixels.
        readonly property real groupWidth: Math.min(implicitWidth, width)
        readonly property real groupX: centre(width) - centre(groupWidth)
        function centre(w) { return Math.trunc(w) % 2 ? (w + 1) / 2 : w / 2 }
        implicitWidth: leadWidth + label.implicitWidth
        implicitHeight: Math.max(control.iconName !== "" ? leading.height : 0, label.implicitHeight)

        Icon {
            id: leading
            x: parent.groupX
            anchors.verticalCenter: parent.verticalCenter
            visible: control.iconName !== ""
            name: control.iconName
            size: Theme.dims.iconSize - 2
            color: control.contentColor
        }
        AppText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            x: parent.groupX + parent.leadWidth
            width: Math.max(0, parent.groupWidth - parent.leadWidth)
            text: control.text
            textStyle: Theme.type.labelLarge
            color: control.contentColor
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: Theme.dims.controlHeight
        radius: height / 2
        color: control.containerColor
        border.width: control.borderColor.a > 0 ? 1 : 0
        border.color: control.borderColor

        StateLayer {
            target: control
            color: control.contentColor
            // An outlined button shows its focus by the ring alone.
            focused: control.visualFocus && control.kind !== "outlined"
        }
        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.radius
            color: control.ringColor
        }
    }
}
