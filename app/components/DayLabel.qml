// A day's label ("Tomorrow, Thu 17 Dec"), wrapped in its width: a label too long for one line
// breaks after the near day's name, never inside the date.
//
//     DayLabel { width: 156; text: "Tomorrow, Thu 17 Dec"; textStyle: Theme.type.titleSmall }
import QtQuick
import Tandrel

AppText {
    id: label

    property string day

    readonly property bool fits: oneLine.advanceWidth <= width
    text: fits ? day : day.replace(", ", ",\n")
    wrapMode: Text.Wrap
    Accessible.name: day

    TextMetrics {
        id: oneLine
        font: label.font
        text: label.day
    }
}
