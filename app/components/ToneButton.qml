// A pill button in colours its user chooses (on a brand tone or a gradient, where the theme's
// AppButton kinds do not fit), with the same shape, sizes and state layers as AppButton.
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.Button {
    id: control
    ReturnKey.presses: true

    property string iconName: ""
    property color containerColor: Theme.palette.brand.background
    property color contentColor: Theme.palette.brand.foreground
    // Transparent for none.
    property color borderColor: "transparent"

    implicitHeight: Theme.dims.controlHeight
    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: Theme.buttonPaddingX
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
        readonly property real leadWidth: leading.visible ? leading.width + control.spacing : 0
        implicitWidth: leadWidth + label.implicitWidth
        implicitHeight: Math.max(leading.visible ? leading.height : 0, label.implicitHeight)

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
        border.width: control.borderColor.a > 0 ? (control.visualFocus ? 2 : 1) : 0
        border.color: control.borderColor

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.contentColor
            opacity: !control.enabled ? 0 : control.pressed ? 0.12
                : control.visualFocus ? 0.12 : control.hovered ? 0.08 : 0
        }
        FocusRing {
            shown: control.visualFocus
            shapeRadius: parent.radius
        }
    }
}
