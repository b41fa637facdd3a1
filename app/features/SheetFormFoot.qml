// The foot of an editor in its sheet: the failure of the form's last save in a banner, then
// the form's cancel and save buttons at the right, both disabled while the save runs. Cancel
// is the editor's to handle (`onCancelled`); the save button calls the form's save().
import QtQuick
import Tandrel

Column {
    id: foot

    required property QtObject form
    // The save button's object name, by which the editor's tests find it.
    property string saveButtonName

    signal cancelled

    width: parent.width
    spacing: Theme.spacing.large

    InlineBanner {
        objectName: "saveError"
        visible: foot.form.error !== ""
        width: parent.width
        tone: "danger"
        message: foot.form.error
    }

    Row {
        anchors.right: parent.right
        spacing: Theme.spacing.small

        AppButton {
            kind: "text"
            text: foot.form.cancelLabel
            enabled: !foot.form.actions.busy
            onClicked: foot.cancelled()
        }
        AppButton {
            objectName: foot.saveButtonName
            kind: "filled"
            text: foot.form.saveLabel
            enabled: !foot.form.actions.busy
            onClicked: foot.form.save()
        }
    }
}
