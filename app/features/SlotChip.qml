// One open time as a chip: in the sky tone, or the accent tone with a primary border when
// selected (a tick before the label); an extra time shows an outlined add-in-a-circle icon.
// A control's height, as narrow as its content, in a tap target at least 48 px tall.
//
//     SlotChip { day: "Tomorrow"; label: "09:00–10:00"; selected: false; extra: true
//                onClicked: pick() }
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.AbstractButton {
    id: chip
    ReturnKey.presses: true

    property string label
    property bool selected: false
    property bool extra: false
    // The day it is on, when the label does not say it ("Tomorrow, Thu 17 Dec"): a reader
    // hears it first, as the chip stands under or beside its day.
    property string day

    readonly property var tone: selected ? Theme.palette.accent : Theme.palette.sky
    readonly property int colorDuration: Theme.reducedMotion ? 0 : 200

    text: label
    // The chip is a control's height; the insets around it make the tap target 48 tall.
    implicitHeight: Math.max(48, Theme.dims.controlHeight)
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    topInset: (height - Theme.dims.controlHeight) / 2
    bottomInset: topInset
    leftPadding: leading.visible ? 10 : 14
    rightPadding: 14
    topPadding: topInset
    bottomPadding: bottomInset
    spacing: Theme.spacing.compact
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: (day !== "" ? day + ", " : "") + SlotPickerLayout.chipAccessibleLabel(label, extra)
    // Qt Quick's button puts its own checked state over these when accessibility comes on.
    Accessible.onCheckableChanged: if (Accessible.checkable !== true)
        Accessible.checkable = true
    Accessible.onCheckedChanged: if (Accessible.checked !== selected)
        Accessible.checked = Qt.binding(() => selected)
    Accessible.onPressAction: if (enabled) clicked()

    contentItem: Row {
        spacing: chip.spacing
        Icon {
            id: leading
            objectName: "slotChipIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.selected || chip.extra
            name: chip.selected ? "check" : "add_circle"
            filled: false
            size: 18
            color: chip.tone.foreground
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            textStyle: Theme.type.labelLarge
            color: chip.tone.foreground
            maximumLineCount: 1
            Accessible.ignored: true
            Behavior on color { ColorAnimation { duration: chip.colorDuration } }
        }
    }

    background: Rectangle {
        objectName: "slotChipBackground"
        radius: height / 2
        color: chip.tone.background
        border.width: chip.selected ? 1.5 : 0
        border.color: Theme.scheme.primary
        Behavior on color { ColorAnimation { duration: chip.colorDuration } }

        StateLayer {
            target: chip
            color: chip.tone.foreground
        }
        FocusRing {
            shown: chip.visualFocus
            shapeRadius: parent.height / 2
        }
    }
}
