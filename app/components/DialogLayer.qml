// The window's dialog host and the views it drives: the confirmation, the reason dialog, the
// privacy notice and the adaptive sheet. Dialogs stand above an open sheet. Each view is made
// the first time its host asks for it and kept from then on, so none of them costs start-up.
import QtQuick
import Tandrel

Item {
    id: layer

    readonly property DialogHost host: dialogHost
    // The views made so far, by the host's dialog kind ("sheet" for the sheet).
    property var made: ({})

    function ensure(kind, component) {
        if (made[kind] || !component) return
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
            const kinds = { confirm: confirmView, reason: reasonView,
                            privacyNotice: privacyNoticeView }
            layer.ensure(dialogHost.dialog, kinds[dialogHost.dialog])
        }
        function onSheetChanged() {
            if (dialogHost.sheetOpen) layer.ensure("sheet", sheetView)
        }
    }

    Component {
        id: sheetView
        AdaptiveSheet {}
    }
    Component {
        id: confirmView
        ConfirmDialog {}
    }
    Component {
        id: reasonView
        ReasonDialog {}
    }
    Component {
        id: privacyNoticeView
        PrivacyNoticeDialog {}
    }
}
