// The window's dialog host and the views it drives: the confirmation, the reason dialog, the
// privacy notice and the adaptive sheet. Dialogs stand above an open sheet.
import QtQuick
import Tandrel

Item {
    id: layer

    readonly property DialogHost host: dialogHost

    DialogHost {
        id: dialogHost
        objectName: "dialogHost"
    }
    AdaptiveSheet {
        host: dialogHost
    }
    ConfirmDialog {
        host: dialogHost
    }
    ReasonDialog {
        host: dialogHost
    }
    PrivacyNoticeDialog {
        host: dialogHost
    }
}
