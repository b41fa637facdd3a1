// The chooser of an open time: the house-time caption, then one row per house day with its
// header and a chip per open time. From 440 px on the header stands in a 168 px column
// beside the chips, below that above them.
//
//     SlotPicker {
//         openSlots: state.openSlots     // maps {startsAt, endsAt, isExtra, ...}
//         selected: state.chosenSlot     // one of them, or null
//         onPicked: openSlot => state.chosenSlot = openSlot
//     }
import QtQuick
import Tandrel

Column {
    id: picker

    property var openSlots: []
    property var selected: null
    readonly property bool wide: SlotPickerLayout.isWide(width)

    signal picked(var openSlot)

    spacing: 16

    component DayRow: Item {
        id: row

        property string header
        property var chips: []
        property bool wide: false

        implicitHeight: wide ? Math.max(headerText.height, flow.implicitHeight)
                             : headerText.height + 8 + flow.implicitHeight

        DayLabel {
            id: headerText
            objectName: "slotDayHeader"
            width: row.wide ? SlotPickerLayout.headerWidth - 12 : row.width
            height: row.wide ? Math.max(implicitHeight, Theme.dims.controlHeight) : implicitHeight
            day: row.header
            textStyle: Theme.type.titleSmall
            Accessible.role: Accessible.Heading
        }
        Flow {
            id: flow
            objectName: "slotDayChips"
            x: row.wide ? SlotPickerLayout.headerWidth : 0
            y: row.wide ? 0 : headerText.height + 8
            width: row.width - x
            spacing: 8

            Repeater {
                model: row.chips
                delegate: SlotChip {
                    required property var modelData
                    objectName: "slotChip"
                    label: modelData.label
                    selected: modelData.selected
                    extra: modelData.extra
                    onClicked: picker.picked(picker.openSlots[modelData.index])
                }
            }
        }
    }

    AppText {
        width: picker.width
        text: SlotPickerLayout.caption
        textStyle: Theme.type.bodySmall
        color: Theme.scheme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    Repeater {
        model: SlotPickerLayout.days(picker.openSlots || [], picker.selected)
        delegate: DayRow {
            required property var modelData
            objectName: "slotDayRow"
            width: picker.width
            header: modelData.header
            chips: modelData.chips
            wide: picker.wide
        }
    }
}
