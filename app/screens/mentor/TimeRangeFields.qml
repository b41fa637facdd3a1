// The start and end of a time as two drop-downs side by side, each with its check's message
// under it, for a form that offers `timeOptions` and holds `startIndex` / `endIndex` with
// `startError` / `endError`; disabled while the form's save runs.
import QtQuick
import QtQuick.Layouts
import Tandrel

RowLayout {
    id: fields

    required property QtObject form
    // For handing the keyboard to a field whose check spoke.
    readonly property alias startField: startDrop
    readonly property alias endField: endDrop

    Layout.fillWidth: true
    spacing: Theme.spacing.medium

    AppDropDown {
        id: startDrop
        objectName: "startField"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.alignment: Qt.AlignTop
        label: "Start"
        model: fields.form.timeOptions
        currentIndex: fields.form.startIndex
        errorText: fields.form.startError
        enabled: !fields.form.actions.busy
        onActivated: index => fields.form.startIndex = index
    }
    AppDropDown {
        id: endDrop
        objectName: "endField"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.alignment: Qt.AlignTop
        label: "End"
        model: fields.form.timeOptions
        currentIndex: fields.form.endIndex
        errorText: fields.form.endError
        enabled: !fields.form.actions.busy
        onActivated: index => fields.form.endIndex = index
    }
}
