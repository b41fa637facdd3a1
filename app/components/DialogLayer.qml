// The window's dialog host and the views it drives: the confirmation, the reason dialog, the
// privacy notice and the adaptive sheet. Dialogs stand above an open sheet. Each view is
// loaded from its file and made the first time its host asks for it, and kept from then on, so
// none of them costs start-up.
import QtQuick
import Tandrel

Item {
    id: layer

    readonly property DialogHost host: dialogHost
    // The views made so far, by the host's dialog kind ("sheet" for the sheet).
    property var made: ({})

    function ensure(kind, file) {
        if (made[kind] || !file) return
        const component = Qt.createComponent(file)
        if (component.status !== Component.Ready) {
            console.warn("Cannot load", file + ":", component.errorString())
            return
        }
        // The new view opens itself when it finds its kind already asked for.
        made[kind] = component.createObject(layer, { host: dialogHost })
    }

    DialogHost {
        id: dialogHost
        objectName: "dialogHost"
    }
    Connections {
        target: dialogHost
        function onDialogChanged() {
            const files = { confirm: "ConfirmDialog.qml", reason: "ReasonDialog.qml",
                            privacyNotice: "../features/PrivacyNoticeDialog.qml" }
            layer.ensure(dialogHost.dialog, files[dialogHost.dialog])
        }
        function onSheetChanged() {
            if (dialogHost.sheetOpen) layer.ensure("sheet", "AdaptiveSheet.qml")
        }
    }
}
