// The yes-or-no question before an action: the title, the message, "Keep it" (false) and the
// filled confirm button (true), in the error colours when the action is destructive.
import QtQuick
import Tandrel

DialogFrame {
    id: dialog

    objectName: "confirmDialog"
    kind: "confirm"
    title: host ? host.title : ""
    dismissLabel: "Keep it"
    confirmLabel: host ? host.confirmLabel : ""
    confirmDestructive: host ? host.destructive : false

    // Return at once keeps things as they are.
    onOpened: focusDismiss()
    onDismissClicked: host.answerConfirm(false)
    onConfirmClicked: host.answerConfirm(true)

    AppText {
        objectName: "dialogMessage"
        width: parent.width
        text: dialog.host ? dialog.host.message : ""
        textStyle: Theme.type.bodyMedium
        color: Theme.scheme.onSurfaceVariant
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignTop
    }
}
