// The scrolling body of a sheet's form, filling the content it stands in: the form (its one
// child, a Column or a ColumnLayout) lies 24 pixels in from either side and `formTop` below
// the top with 24 pixels under it, and scrolls when the sheet is shorter, stopping at its ends.
// The content takes its height from the body.
//
//     Item {
//         id: content
//         implicitWidth: 400
//         implicitHeight: scroller.implicitHeight
//         SheetBody {
//             id: scroller
//             Column { id: form; spacing: Theme.spacing.large; ... }
//         }
//     }
import QtQuick

Flickable {
    id: body

    default property Item form
    property real formTop: 8

    anchors.fill: parent
    implicitHeight: formTop + (form ? form.implicitHeight : 0) + 24
    contentWidth: width
    contentHeight: implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    // The form is the scrolled content, placed here rather than by each sheet.
    data: [
        Binding { target: body.form; property: "parent"; value: body.contentItem },
        Binding { target: body.form; property: "x"; value: 24 },
        Binding { target: body.form; property: "y"; value: body.formTop },
        Binding { target: body.form; property: "width"; value: body.width - 48 }
    ]
}
