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

        AppText {
            id: headerText
            objectName: "slotDayHeader"
            width: row.wide ? SlotPickerLayout.headerWidth - 12 : row.width
            height: row.wide ? Math.max(implicitHeight, Theme.dims.controlHeight) : implicitHeight
            // A near day's header too long for its line breaks after the day's name, never
            // inside the date.
            readonly property bool fits: oneLine.advanceWidth <= width
            text: fits ? row.header : row.header.replace(", ", ",\n")
            textStyle: Theme.type.titleSmall
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: row.header
        }
        TextMetrics {
            id: oneLine
            font: headerText.font
            text: row.header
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
