// A tinted note inside a page: the tone's icon, an optional title, the message and an
// optional action. A danger banner is announced to screen readers when it is shown.
import QtQuick
import Tandrel

Rectangle {
    id: banner

    property string message
    property string title
    // "info", "success", "warning" or "danger".
    property string tone: "info"
    property Component action: null

    readonly property tonePair colors: StateViews.toneColors(tone, Theme.palette)

    implicitWidth: 360
    implicitHeight: Math.max(icon.height, texts.implicitHeight) + 32
    radius: 16
    color: colors.background

    Accessible.role: tone === "danger" ? Accessible.AlertMessage : Accessible.StaticText
    Accessible.name: title !== "" ? title + ". " + message : message

    Icon {
        id: icon
        objectName: "bannerIcon"
        x: 16
        y: 16
        name: StateViews.toneIcon(banner.tone)
        color: banner.colors.foreground
    }
    Column {
        id: texts
        x: icon.x + icon.width + 12
        y: 16
        width: Math.max(0, banner.width - x - 16)

        AppText {
            objectName: "bannerTitle"
            visible: banner.title !== ""
            width: parent.width
            bottomPadding: Theme.spacing.hairline
            text: banner.title
            textStyle: Theme.type.titleSmall
            color: banner.colors.foreground
            wrapMode: Text.Wrap
        }
        AppText {
            objectName: "bannerMessage"
            width: parent.width
            // The action's room above it.
            bottomPadding: actionLoader.active ? Theme.spacing.small : 0
            text: banner.message
            textStyle: Theme.type.bodyMedium
            color: banner.colors.foreground
            wrapMode: Text.Wrap
        }
        Loader {
            id: actionLoader
            objectName: "bannerAction"
            active: banner.action !== null
            sourceComponent: banner.action
        }
    }
}
