// The privacy notice as a dialog: "Privacy notice", the notice scrolling in a 520 px box, and
// one filled "Close"; a press outside closes it too.
import QtQuick
import Tandrel

DialogFrame {
    id: dialog

    objectName: "privacyNoticeDialog"
    kind: "privacyNotice"
    title: "Privacy notice"
    preferredWidth: 520
    confirmLabel: "Close"

    onConfirmClicked: host.dismissDialog()

    PrivacyNoticeBody {
        width: parent.width
    }
}
