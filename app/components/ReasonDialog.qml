// The reason that goes with a refusal: the message, 16 px, and an outlined 3-to-5-line field
// that takes the focus at once, with its character counter; "Go back" (none) and the confirm
// button in the error colours, which validates and, when valid, closes with the trimmed text.
import QtQuick
import Tandrel

DialogFrame {
    id: dialog

    readonly property int maxLength: host ? host.reasonMaxLength : 300
    readonly property string errorText: host ? host.reasonError : ""

    objectName: "reasonDialog"
    kind: "reason"
    title: host ? host.title : ""
    preferredWidth: 440
    dismissLabel: "Go back"
    confirmLabel: host ? host.confirmLabel : ""
    confirmDestructive: true

    onAboutToShow: reason.field.clear()
    onOpened: reason.field.forceActiveFocus()
    onDismissClicked: host.dismissDialog()
    onConfirmClicked: host.submitReason(reason.text)

    AppText {
        objectName: "dialogMessage"
        width: parent.width
        visible: text !== ""
        text: dialog.host ? dialog.host.message : ""
        textStyle: Theme.type.bodyMedium
        color: Theme.scheme.onSurfaceVariant
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignTop
    }

    Item {
        width: 1
        height: 16
    }

    FormTextArea {
        id: reason
        width: parent.width
        field.objectName: "reasonField"
        counterObjectName: "reasonCounter"
        label: dialog.host ? dialog.host.fieldLabel : ""
        maxLength: dialog.maxLength
        minLines: 3
        maxLines: 5
        counterText: reason.field.length + "/" + dialog.maxLength
        errorText: dialog.errorText
    }
    Connections {
        target: reason.field
        function onTextChanged() { if (dialog.host) dialog.host.reasonEdited(reason.field.text) }
    }
}
