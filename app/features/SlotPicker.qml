// The chooser of an open time: the SAST caption, then one row per SAST day with its
// header and a chip per open time. From 440 px on the header stands in a 168 px column
// beside the chips, below that above them.
//
//     SlotPicker {
//         days: state.slotDays                     // a SlotDayModel
//         onPicked: startsAt => state.chooseAt(startsAt)
//     }
import QtQuick
import Tandrel

Column {
    id: picker

    // The days to show, each with its times (a SlotDayModel, or any model with its
    // roles); the state that fills it marks the chosen time.
    property QtObject days: null
    readonly property bool wide: SlotPickerLayout.isWide(width)

    // A time was tapped: its start as ISO-8601 text.
    signal picked(string startsAt)

    spacing: Theme.spacing.large

    component DayRow: Item {
        id: row

        property string header
        property QtObject chips: null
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
            spacing: Theme.spacing.small

            Repeater {
                model: row.chips
                delegate: SlotChip {
                    required property string startsAt
                    required property string timeText
                    required property bool isSelected
                    required property bool isExtra
                    objectName: "slotChip"
                    day: row.header
                    label: timeText
                    selected: isSelected
                    extra: isExtra
                    onClicked: picker.picked(startsAt)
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
        model: picker.days
        delegate: DayRow {
            required header
            required chips
            objectName: "slotDayRow"
            width: picker.width
            wide: picker.wide
        }
    }
}
