// The brand's pill button: the brand gradient with white text while it can act; a small
// "Working" indicator instead of the text while busy. Without an action (`actionGiven: false`)
// or while busy it is drawn disabled and ignores presses.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Controls.Material.impl as MaterialImpl
import Tandrel

T.Button {
    id: control
    ReturnKey.presses: true

    property string iconName: ""
    property bool busy: false
    // As wide as the layout allows instead of as wide as the content.
    property bool expand: false
    property bool actionGiven: true

    readonly property real pillHeight: Theme.dims.controlHeight + (Theme.isCompact ? 4 : 0)
    readonly property color contentColor: enabled ? Theme.palette.onGradient
                                                  : Theme.alpha(Theme.scheme.onSurface, 0.45)
    readonly property int colourDuration: Theme.reducedMotion ? 0 : 200

    enabled: actionGiven && !busy
    Layout.fillWidth: expand
    implicitWidth: Math.max(pillHeight, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(48, pillHeight)
    leftPadding: Theme.buttonPaddingX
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
        implicitWidth: control.busy ? indicator.implicitWidth
                                    : labelRow.leadWidth + label.implicitWidth
        implicitHeight: control.pillHeight

        BusyIndicator {
            id: indicator
            objectName: "brandButtonWorking"
            anchors.centerIn: parent
            visible: control.busy
            running: control.busy && control.visible
            implicitWidth: 22
            implicitHeight: 22
            padding: 0
            Material.accent: Theme.alpha(Theme.scheme.onSurface, 0.45)
            Accessible.name: "Working"
        }

        Row {
            id: labelRow
            readonly property real leadWidth: control.iconName !== "" ? leading.width + spacing : 0
            anchors.centerIn: parent
            visible: !control.busy
            spacing: control.spacing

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
                // Cut with an ellipsis when the button is narrower than its content.
                width: Math.max(0, Math.min(implicitWidth, labelRow.parent.width - labelRow.leadWidth))
                text: control.text
                textStyle: Theme.type.labelLarge
                color: control.contentColor
                elide: Text.ElideRight
                maximumLineCount: 1
                Behavior on color { ColorAnimation { duration: control.colourDuration } }
            }
        }
    }

    background: Item {
        implicitHeight: control.pillHeight

        Rectangle {
            id: pill
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: control.pillHeight
            radius: height / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop {
                    position: 0
                    color: control.enabled ? Theme.palette.brandGradient.start
                                           : Theme.alpha(Theme.scheme.onSurface, 0.10)
                    Behavior on color { ColorAnimation { duration: control.colourDuration } }
                }
                GradientStop {
                    position: 1
                    color: control.enabled ? Theme.palette.brandGradient.end
                                           : Theme.alpha(Theme.scheme.onSurface, 0.10)
                    Behavior on color { ColorAnimation { duration: control.colourDuration } }
                }
            }

            // Hover and focus layer, then the ink ripple of a press, both inside the pill. The
            // ripple stays out of keyboard focus: over the focus layer its wash would leave the
            // white label on a pale pill, and the ring already marks the focus.
            StateLayer {
                target: control
                color: Theme.palette.onGradient
                // The ripple shows the press.
                pressed: false
            }
            MaterialImpl.Ripple {
                anchors.fill: parent
                clipRadius: parent.radius
                pressed: control.pressed
                anchor: control
                active: control.enabled && control.down
                color: Theme.alpha(Theme.palette.onGradient, 0.18)
            }
        }
        FocusRing {
            anchors.fill: pill
            shown: control.visualFocus
            shapeRadius: pill.radius
        }
    }
}
