// The host's sheet: on compact windows a modal bottom sheet (at most 88 % of the height, drag
// handle, dragged down or pressed outside to close); otherwise a 400 px side sheet against the
// right edge over a 32 % scrim, with its title and a "Close" button, sliding in from 15 % of
// the window's width to the right. Either way a dismissal answers none.
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.Popup {
    id: sheet

    property DialogHost host
    // Chosen when the sheet opens, from the window's class at that moment.
    property bool bottom: false
    property string shownTitle
    property Component shownContent
    // 0 while entering from off its place, 1 in place.
    property real slide: 1
    // How far the bottom sheet has been dragged down.
    property real dragOffset: 0

    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property real keyboardHeight: Qt.inputMethod.visible
        ? Qt.inputMethod.keyboardRectangle.height : 0

    objectName: "adaptiveSheet"
    parent: T.Overlay.overlay
    z: 1
    modal: true
    focus: true
    // Closed, it gives the keyboard back to the control that opened it.
    FocusReturn.enabled: true
    // A press while it closes, or a double click's second press, lands nowhere.
    ClosingPress.enabled: true
    // Open, it holds the keyboard on a control of its own: its content's choice (a field),
    // else its first control (the close button).
    onOpened: {
        const own = sheet.contentItem ? sheet.contentItem.parent : null
        if (!own) return
        let active = own.Window.activeFocusItem
        const control = active && active.activeFocusOnTab
        for (; active; active = active.parent)
            if (active === own && control) return
        const first = own.nextItemInFocusChain(true)
        if (first) first.forceActiveFocus(Qt.OtherFocusReason)
    }
    // A content that saves sets `Sheet.holdOpen` while its save runs: the sheet then cannot
    // be closed (Escape, a press outside, a drag or "Close"), so a stored change is always
    // followed by what its page does next.
    readonly property bool held: host !== null && host.sheetHeld
    closePolicy: held ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    padding: 0
    // Named for assistive tools by its title: they read the popup's own item, which QML
    // reaches only as its content's parent.
    Binding {
        target: sheet.contentItem ? sheet.contentItem.parent : null
        property: "Accessible.name"
        value: sheet.shownTitle
    }

    margins: -1

    width: bottom ? windowWidth : Math.min(400, windowWidth)
    height: bottom ? Math.min(implicitHeight, windowHeight * 0.88) : windowHeight
    implicitHeight: bottom ? bottomLayout.implicitHeight : windowHeight
    x: bottom ? 0 : windowWidth - width + (1 - slide) * windowWidth * 0.15
    y: bottom ? windowHeight - keyboardHeight - height * slide + dragOffset : 0

    function follow() {
        if (!host) return
        if (host.sheetOpen) {
            bottom = Theme.windowClassFor(windowWidth) === "compact"
            shownTitle = host.sheetTitle
            shownContent = host.sheetContent
            dragOffset = 0
            open()
        } else if (opened || visible) {
            close()
        }
    }
    Connections {
        target: sheet.host
        function onSheetChanged() { sheet.follow() }
    }
    // A window resized while the sheet shows takes the sheet of its new class along.
    onWindowWidthChanged: if (visible) {
        const compact = Theme.windowClassFor(windowWidth) === "compact"
        if (compact !== bottom) {
            dragOffset = 0
            bottom = compact
        }
    }
    // Made on first use, after the host already asked for it.
    Component.onCompleted: follow()
    onClosed: {
        if (host && host.sheetOpen) host.dismissSheet()
        shownContent = null
    }

    enter: Transition {
        enabled: !Theme.reducedMotion
        NumberAnimation { property: "slide"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
        NumberAnimation {
            property: "opacity"; from: sheet.bottom ? 1 : 0; to: 1; duration: 250
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        enabled: !Theme.reducedMotion
        NumberAnimation { property: "slide"; to: 0; duration: 200; easing.type: Easing.InCubic }
        NumberAnimation { property: "opacity"; to: sheet.bottom ? 1 : 0; duration: 200 }
    }

    T.Overlay.modal: Rectangle {
        color: sheet.bottom ? Qt.rgba(0, 0, 0, 0.54) : Theme.alpha(Theme.scheme.scrim, 0.32)
        Accessible.role: Accessible.Button
        Accessible.name: "Close " + sheet.shownTitle
    }

    // The card: top corners rounded at the bottom of the window, left corners at its side.
    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 28
            color: Theme.palette.raisedCard
        }
        Rectangle {
            color: Theme.palette.raisedCard
            x: sheet.bottom ? 0 : parent.width - 28
            y: sheet.bottom ? parent.height - 28 : 0
            width: sheet.bottom ? parent.width : 28
            height: sheet.bottom ? 28 : parent.height
        }
    }

    contentItem: Item {
        // Bottom sheet: drag handle, title, then the content, which may shrink to fit.
        Item {
            id: bottomLayout

            readonly property real headerHeight: handleArea.height
            implicitHeight: headerHeight + (contentLoader.item ? contentLoader.item.implicitHeight : 0)

            visible: sheet.bottom
            anchors.fill: parent

            // The handle and the title: dragging here pulls the sheet down.
            Item {
                id: handleArea
                width: parent.width
                height: 48 + bottomTitle.implicitHeight + 12

                Rectangle {
                    objectName: "sheetDragHandle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 22
                    width: 32
                    height: 4
                    radius: 2
                    color: Theme.scheme.outline
                }

                DragHandler {
                    target: null
                    enabled: !sheet.held
                    xAxis.enabled: false
                    onTranslationChanged: sheet.dragOffset = Math.max(0, translation.y)
                    onActiveChanged: {
                        if (active) return
                        if (sheet.dragOffset > sheet.height / 4 && !sheet.held) sheet.close()
                        else sheet.dragOffset = 0
                    }
                }
            }

            AppText {
                id: bottomTitle
                objectName: "sheetTitle"
                visible: sheet.bottom
                x: 24
                y: 48
                width: parent.width - 48
                text: sheet.shownTitle
                textStyle: Theme.type.titleLarge
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignTop
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        // Side sheet: the title row with its close button, then the content filling the rest.
        Item {
            id: sideHeader

            visible: !sheet.bottom
            width: parent.width
            height: sheet.bottom ? 0 : Math.max(sideTitle.implicitHeight + 24, 48 + 16)

            AppText {
                id: sideTitle
                objectName: "sheetTitle"
                visible: !sheet.bottom
                x: 24
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: 4
                width: parent.width - 24 - 8 - closeButton.width
                text: sheet.shownTitle
                textStyle: Theme.type.titleLarge
                elide: Text.ElideRight
                maximumLineCount: 2
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            AppIconButton {
                id: closeButton
                objectName: "sheetCloseButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: 4
                iconName: "close"
                tooltip: "Close"
                // A sheet's own closing button, if it has one, does the same.
                property string sameActionAs: "close sheet"
                enabled: !sheet.held
                onClicked: sheet.close()
            }
        }

        Loader {
            id: contentLoader
            objectName: "sheetContent"
            y: sheet.bottom ? bottomLayout.headerHeight : sideHeader.height
            width: parent.width
            height: Math.max(0, parent.height - y)
            clip: true
            sourceComponent: sheet.shownContent
            onLoaded: sheet.host.adoptSheetContent(item)
        }
    }
}
