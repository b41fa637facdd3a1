// The frame the window's dialogs share: a modal card (radius 28) over a scrim with the title,
// the content (scrolling when the window is too short) and the actions at its end. It opens
// while its host shows a dialog of its kind; Escape and a press outside dismiss it.
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.Popup {
    id: frame

    property DialogHost host
    // The host's dialog kind this frame shows.
    property string kind
    property string title
    // The content's width; the frame keeps 40 px from the window's sides.
    property real preferredWidth: 312
    // The text button before the filled one; none when empty.
    property string dismissLabel
    property string confirmLabel
    property bool confirmDestructive: false
    default property alias body: bodyColumn.data

    // Named for assistive tools by its title: they read the popup's own item, which QML
    // reaches only as its content's parent.
    Binding {
        target: frame.contentItem ? frame.contentItem.parent : null
        property: "Accessible.name"
        value: frame.title
    }

    signal dismissClicked()
    signal confirmClicked()

    parent: T.Overlay.overlay
    z: 2
    modal: true
    focus: true
    // Closed, it gives the keyboard back to the control that opened it.
    FocusReturn.enabled: true
    // A press while it closes, or a double click's second press, lands nowhere.
    ClosingPress.enabled: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    anchors.centerIn: parent
    padding: Theme.spacing.wide
    width: parent ? Math.max(Math.min(280, parent.width - 16),
                             Math.min(preferredWidth + leftPadding + rightPadding, parent.width - 80))
                  : preferredWidth + leftPadding + rightPadding
    height: parent ? Math.min(implicitHeight, parent.height - 48) : implicitHeight
    implicitHeight: layout.implicitHeight + topPadding + bottomPadding

    // Open, it holds the keyboard on a control of its own: its content's choice (a field, the
    // text button), else its first control, with its ring when the keyboard opened it.
    property bool openedByKeyboard: false
    onAboutToShow: {
        const opener = parent ? parent.Window.activeFocusItem : null
        openedByKeyboard = !!opener && opener.visualFocus === true
    }
    // After the content's own choice, made as it opens.
    onOpened: Qt.callLater(holdFocus)
    function holdFocus() {
        const own = contentItem ? contentItem.parent : null
        if (!own || !opened) return
        const holds = item => {
            for (let up = item; up; up = up.parent)
                if (up === own) return true
            return false
        }
        const active = own.Window.activeFocusItem
        if (active && active.activeFocusOnTab && holds(active)) return
        const first = own.nextItemInFocusChain(true)
        if (first && first.activeFocusOnTab && holds(first))
            first.forceActiveFocus(openedByKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }

    // Gives the keyboard, with its ring, to the text button: the answer that changes nothing.
    function focusDismiss() {
        dismissButton.forceActiveFocus(Qt.TabFocusReason)
    }

    function follow() {
        if (!host) return
        if (host.dialog === kind) open()
        else if (opened || visible) close()
    }
    Connections {
        target: frame.host
        function onDialogChanged() { frame.follow() }
    }
    // Made on first use, after the host already asked for it.
    Component.onCompleted: follow()
    // Closed by Escape or a press outside while the host still waits: that is a dismissal.
    onClosed: if (host && host.dialog === kind) host.dismissDialog()

    enter: Transition {
        enabled: !Theme.reducedMotion
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: 150; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        enabled: !Theme.reducedMotion
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.54)
        Behavior on opacity { enabled: !Theme.reducedMotion; NumberAnimation { duration: 150 } }
    }

    background: Rectangle {
        radius: 28
        color: Theme.palette.raisedCard
        border.width: 1
        border.color: Theme.palette.raisedEdge
    }

    contentItem: Item {
        id: layout

        readonly property real actionsHeight: actions.height
        implicitHeight: titleText.implicitHeight + 16 + bodyColumn.implicitHeight + 24
                        + actions.height

        AppText {
            id: titleText
            objectName: "dialogTitle"
            width: parent.width
            text: frame.title
            textStyle: Theme.type.titleLarge
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignTop
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Flickable {
            id: bodyArea
            objectName: "dialogBody"
            y: titleText.height + 16
            width: parent.width
            height: Math.max(0, parent.height - y - 24 - actions.height)
            contentWidth: width
            contentHeight: bodyColumn.implicitHeight
            clip: contentHeight > height
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: bodyColumn
                width: bodyArea.width
            }

            T.ScrollBar.vertical: AppScrollBar { }
        }
        FocusInView { flickable: bodyArea }

        // The actions in one row at the end, or one above the other (each at the end) when
        // the row would not fit.
        Item {
            id: actions

            readonly property bool stacked: dismissButton.visible
                && dismissButton.implicitWidth + 8 + confirmButton.implicitWidth > width

            y: parent.height - height
            width: parent.width
            height: stacked ? dismissButton.height + 8 + confirmButton.height : confirmButton.height

            AppButton {
                id: dismissButton
                objectName: "dialogDismissButton"
                kind: "text"
                visible: frame.dismissLabel !== ""
                text: frame.dismissLabel
                width: Math.min(implicitWidth, actions.width)
                x: actions.stacked ? actions.width - width : confirmButton.x - 8 - width
                y: 0
                onClicked: frame.dismissClicked()
            }
            AppButton {
                id: confirmButton
                objectName: "dialogConfirmButton"
                kind: "filled"
                destructive: frame.confirmDestructive
                text: frame.confirmLabel
                width: Math.min(implicitWidth, actions.width)
                x: actions.width - width
                y: actions.stacked ? dismissButton.height + 8 : 0
                onClicked: frame.confirmClicked()
            }
        }
    }
}
