// A popup that a control opens over the window: a drop-down's list, a date picker, a menu.
// It stands above whatever holds the item it is declared in (a page, a dialog, a sheet or
// another popup) and draws its own opaque panel, so nothing under it shows through or
// covers it; the wheel and the touchpad scroll it also over a modal dialog or sheet.
//
//     AppPopup { y: field.height + 4; width: field.width; contentItem: ListView { ... } }
//
// Its size follows its content and padding (the templates' popup has none of its own).
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.Popup {
    id: popup

    property real radius: 12
    // A panel raised like a dialog's (a picker) rather than a list's surface.
    property bool raised: false
    // What assistive tools call it.
    property string accessibleName

    // They read the popup's own item, which QML reaches only as its content's parent. It is
    // named once it is open: a Binding on that item's attached property breaks the layout of
    // the popup's content (an open drop-down's list came out 0 px high).
    onOpened: if (accessibleName !== "" && contentItem && contentItem.parent)
                  contentItem.parent.Accessible.name = accessibleName

    // Every popup lies on the window's overlay, ordered by z: the window's dialogs and sheets
    // carry their own layers there, so this stands one above the layer its parent lies on
    // (the page's, 0, when none). Read through the parents, so it follows where it is placed.
    z: {
        const overlay = T.Overlay.overlay
        for (let item = parent; overlay && item; item = item.parent)
            if (item.parent === overlay) return item.z + 1
        return 0
    }
    // Over a modal dialog or sheet, the wheel still reaches the popup's list.
    PopupWheel.enabled: true
    // A press while it closes, or a double click's second press, lands nowhere.
    ClosingPress.enabled: true
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    background: Rectangle {
        objectName: "popupPanel"
        radius: popup.radius
        color: popup.raised ? Theme.palette.raisedCard : Theme.scheme.surfaceContainer
        border.width: 1
        border.color: popup.raised ? Theme.palette.raisedEdge : Theme.scheme.outlineVariant
    }
}
