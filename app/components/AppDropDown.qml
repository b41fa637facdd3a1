// An outlined drop-down field of the forms: its label on the top border, the chosen entry
// (or the prompt while none is), a list of the entries that opens under it, and under it the
// check's message. The message's line is kept while there is none, so the form does not move
// when a check speaks. It holds no choice of its own: `currentIndex` follows the owner, and a
// pick is handed back (activated, picked) for the owner to take or refuse.
//
//     AppDropDown { label: "Start"; model: editor.timeOptions; currentIndex: editor.startIndex
//                   errorText: editor.startError; onActivated: index => editor.startIndex = index }
//
// Entries are texts, or rows (a list model or objects) whose `textRole` is shown and whose
// `valueRole` is handed to picked(value).
import QtQuick
import QtQuick.Templates as T
import Tandrel

Item {
    id: control

    property string label
    // A list of texts, or of rows with textRole and valueRole.
    property alias model: box.model
    property alias textRole: box.textRole
    property alias valueRole: box.valueRole
    property int currentIndex: -1
    // Shown while nothing is chosen.
    property string prompt
    property string errorText
    // The message's line is kept while there is none; a form whose fields keep none (their
    // messages push the form down as they come) sets false, so its gaps stay even.
    property bool keepErrorLine: true
    readonly property alias field: box
    readonly property bool hasError: errorText !== ""
    readonly property color disabledColor: Theme.alpha(Theme.scheme.onSurface, 0.38)

    // A choice the user made (not a change of currentIndex from outside): its index, and the
    // entry's value (the entry itself without a valueRole).
    signal activated(int index)
    signal picked(var value)

    implicitWidth: 200
    implicitHeight: box.height + footer.height

    T.ComboBox {
        id: box
        // A Return or Enter went down on the closed list, which opens as it comes up.
        property bool opening: false

        objectName: "dropDownBox"
        width: parent.width
        height: Math.max(56, Theme.dims.controlHeight + 8)
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        font: Theme.fontFor(Theme.type.bodyLarge)
        leftPadding: Theme.spacing.large
        rightPadding: 44
        currentIndex: control.currentIndex
        displayText: currentIndex < 0 ? control.prompt : currentText
        Accessible.name: control.label
        // Its value is the entry it shows; a press opens the list, as Space does.
        Accessible.onPressAction: if (control.enabled && !popup.visible) popup.open()
        onActivated: index => {
            // Return on an open list with no entry highlighted chooses nothing.
            if (index >= 0) {
                control.activated(index)
                control.picked(box.valueAt(index))
            }
            // The owner's choice decides what shows, also when it refused the pick.
            box.currentIndex = Qt.binding(() => control.currentIndex)
        }
        // Return and Enter open the closed list as Space does, when the key comes up (opened
        // on the press, the list would take its entry as the key is released); while the
        // list is open they take its highlighted entry.
        // A key hands the list's highlight to the keyboard until the pointer moves again.
        property bool pointerMoved: false
        Keys.onPressed: event => {
            pointerMoved = false
            const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
            event.accepted = enter && !popup.visible
            if (event.accepted) opening = true
        }
        Keys.onReleased: event => {
            const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
            event.accepted = enter && opening && !event.isAutoRepeat
            if (!event.accepted) return
            opening = false
            popup.open()
        }
        // A key that went down here and comes up elsewhere opens nothing. The keyboard may
        // leave and come back within one key press (a page laying its columns out anew
        // moves its items), which does not undo the press.
        onActiveFocusChanged: if (!activeFocus) Qt.callLater(() => { if (box && !box.activeFocus) box.opening = false })

        contentItem: AppText {
            text: box.displayText
            textStyle: Theme.type.bodyLarge
            color: !control.enabled ? control.disabledColor
                : box.currentIndex < 0 ? Theme.scheme.onSurfaceVariant : Theme.scheme.onSurface
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        indicator: Icon {
            x: box.width - width - 14
            anchors.verticalCenter: box.verticalCenter
            name: box.popup.visible ? "arrow_upward" : "arrow_downward"
            size: 18
            color: control.enabled ? Theme.scheme.onSurfaceVariant : control.disabledColor
        }
        background: Rectangle {
            radius: 12
            color: Theme.palette.card
            border.width: box.activeFocus ? 2 : control.hasError ? 1.5 : 1
            border.color: !control.enabled ? Theme.alpha(Theme.scheme.onSurface, 0.12)
                : control.hasError ? Theme.scheme.error
                : box.activeFocus ? Theme.scheme.primary : Theme.scheme.outline

            // Focus shows as the text fields show it: the 2 px border and label in the
            // primary colour (a ring outside would cross the label on the border).
            StateLayer {
                target: box
                radius: parent.radius
            }
            Rectangle {
                // The label's notch: it hides only the border line, in the field's own colour,
                // so that whatever lies behind the field still shows around the label's top half.
                // It reaches a pixel further each way: a box off the pixel grid draws its
                // smoothed border across a third row, which would show through the label.
                x: labelText.x - 4
                y: -1
                width: labelText.width + 8
                height: Math.max(2, parent.border.width) + 2
                color: parent.color
            }
            AppText {
                id: labelText
                x: 12
                y: -implicitHeight / 2
                text: control.label
                textStyle: Theme.type.bodySmall
                color: !control.enabled ? control.disabledColor
                    : control.hasError ? Theme.scheme.error
                    : box.activeFocus ? Theme.scheme.primary : Theme.scheme.onSurfaceVariant
                Accessible.ignored: true
            }
        }

        delegate: T.ItemDelegate {
            id: entry
            required property int index
            width: ListView.view ? ListView.view.width : 0
            implicitHeight: 44
            leftPadding: Theme.spacing.large
            rightPadding: Theme.spacing.large
            // A list the keys scroll under a still pointer keeps the keyboard's highlight:
            // the entry under it is hovered only once the pointer moves.
            hoverEnabled: box.pointerMoved
            // A press on an entry leaves the keyboard on the field.
            focusPolicy: Qt.NoFocus
            highlighted: box.highlightedIndex === index
            text: box.textAt(index)
            Accessible.name: text
            Accessible.selectable: true
            Accessible.selected: index === box.currentIndex
            // A press takes the entry: the box takes its clicks.
            Accessible.onPressAction: entry.clicked()
            contentItem: AppText {
                text: entry.text
                textStyle: Theme.type.bodyLarge
                color: Theme.scheme.onSurface
                elide: Text.ElideRight
            }
            background: Rectangle {
                color: entry.index === box.currentIndex ? Theme.palette.accent.background
                    : entry.highlighted || entry.hovered ? Theme.alpha(Theme.scheme.onSurface, 0.08)
                    : "transparent"
            }
        }

        // The list never takes the keyboard: the field keeps it while the list is open
        // (Up, Down, Home, End, Return and Escape work the list) and after it closes.
        popup: AppPopup {
            accessibleName: control.label
            y: box.height + 4
            width: box.width
            // Up to nine entries at once, kept inside the window.
            height: Math.min(contentItem.implicitHeight + 16, 44 * 9 + 16)
            margins: Theme.spacing.small
            padding: Theme.spacing.small
            closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
            contentItem: ListView {
                id: entries
                property point pointerAt: Qt.point(-1, -1)
                clip: true
                // Where the pointer stands over the list itself, not its scrolled content.
                HoverHandler {
                    onPointChanged: {
                        const at = point.position
                        if (at.x === entries.pointerAt.x && at.y === entries.pointerAt.y) return
                        if (entries.pointerAt.x >= 0) box.pointerMoved = true
                        entries.pointerAt = at
                    }
                    onHoveredChanged: if (!hovered) entries.pointerAt = Qt.point(-1, -1)
                }
                implicitHeight: contentHeight
                model: box.popup.visible ? box.delegateModel : null
                currentIndex: box.highlightedIndex
                boundsBehavior: Flickable.StopAtBounds
                highlightMoveDuration: 0
                T.ScrollBar.vertical: AppScrollBar { }
            }
        }
    }

    Item {
        id: footer
        y: box.height
        width: parent.width
        height: control.hasError ? Math.max(errorLine.implicitHeight, Math.round(Theme.type.bodySmall.lineHeightPx)) + 4
              : control.keepErrorLine ? Math.round(Theme.type.bodySmall.lineHeightPx) + 4 : 0

        AppText {
            id: errorLine
            objectName: "dropDownError"
            x: 16
            y: 4
            width: Math.max(0, parent.width - 32)
            visible: text !== ""
            text: control.errorText
            textStyle: Theme.type.bodySmall
            color: Theme.scheme.error
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignTop
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
}
