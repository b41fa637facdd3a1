// The reason that goes with a refusal: the message, 16 px, and an outlined 3-to-5-line field
// that takes the focus at once, with its character counter; "Go back" (none) and the confirm
// button in the error colours, which validates and, when valid, closes with the trimmed text.
import QtQuick
import QtQuick.Templates as T
import Tandrel

DialogFrame {
    id: dialog

    readonly property int maxLength: host ? host.reasonMaxLength : 300
    readonly property string errorText: host ? host.reasonError : ""

    objectName: "reasonDialog"
    kind: "reason"
    title: host ? host.title : ""
    preferredWidth: 440
    dismissLabel: "Go back"
    confirmLabel: host ? host.confirmLabel : ""
    confirmDestructive: true

    onAboutToShow: field.clear()
    onOpened: field.forceActiveFocus()
    onDismissClicked: host.dismissDialog()
    onConfirmClicked: host.submitReason(field.text)

    AppText {
        objectName: "dialogMessage"
        width: parent.width
        visible: text !== ""
        text: dialog.host ? dialog.host.message : ""
        textStyle: Theme.type.bodyMedium
        color: Theme.scheme.onSurfaceVariant
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignTop
    }

    Item {
        width: 1
        height: 16
    }

    // The outlined field; its label sits in the first line while the field is empty and
    // unfocused, and on the top border otherwise.
    Item {
        id: box

        readonly property bool hasError: dialog.errorText !== ""
        readonly property bool floated: field.activeFocus || field.length > 0
        readonly property real padX: 16
        readonly property real padY: Math.max(8, (Theme.dims.controlHeight - 20) / 2)
        readonly property real lineHeight: field.font.pixelSize * 1.5

        width: parent.width
        height: Math.min(5, Math.max(3, field.lineCount)) * lineHeight + 2 * padY

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.palette.card
            border.width: field.activeFocus ? 2 : box.hasError ? 1.5 : 1
            border.color: box.hasError ? Theme.scheme.error
                : field.activeFocus ? Theme.scheme.primary : Theme.scheme.outlineVariant
        }

        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.leftMargin: box.padX
            anchors.rightMargin: box.padX - 8
            anchors.topMargin: box.padY
            anchors.bottomMargin: box.padY
            contentWidth: width
            contentHeight: field.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            T.TextArea.flickable: T.TextArea {
                id: field
                objectName: "reasonField"
                rightPadding: 8
                leftPadding: 0
                topPadding: 0
                bottomPadding: 0
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                selectByMouse: true
                font: Theme.fontFor(Theme.type.bodyLarge)
                color: Theme.scheme.onSurface
                selectionColor: Theme.alpha(Theme.scheme.primary, 0.24)
                selectedTextColor: Theme.scheme.onSurface
                cursorDelegate: Rectangle {
                    width: 2
                    color: Theme.scheme.primary
                    visible: field.activeFocus && field.cursorVisible
                }
                Accessible.name: dialog.host ? dialog.host.fieldLabel : ""
                // Tab moves on to the buttons instead of typing a tab.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)

                // The field takes no more than its limit: input into a full field is refused,
                // and a longer paste keeps its first characters, never half a surrogate pair.
                property string accepted
                onTextChanged: {
                    if (length <= dialog.maxLength) {
                        accepted = text
                        return
                    }
                    if (accepted.length >= dialog.maxLength) {
                        const cursor = cursorPosition - (length - accepted.length)
                        text = accepted
                        cursorPosition = Math.max(0, Math.min(cursor, length))
                        return
                    }
                    let cut = dialog.maxLength
                    const code = text.charCodeAt(cut - 1)
                    if (code >= 0xD800 && code <= 0xDBFF) cut -= 1
                    remove(cut, length)
                }
            }

            T.ScrollBar.vertical: AppScrollBar { }
        }

        Rectangle {
            // The label's notch in the border.
            visible: box.floated
            x: box.padX - 4
            y: -height / 2
            width: labelText.implicitWidth + 8
            height: labelText.implicitHeight
            color: Theme.palette.card
        }
        AppText {
            id: labelText
            objectName: "reasonFieldLabel"
            x: box.padX
            y: box.floated ? -implicitHeight / 2 : box.padY
            width: Math.min(implicitWidth, box.width - 2 * box.padX)
            elide: Text.ElideRight
            text: dialog.host ? dialog.host.fieldLabel : ""
            textStyle: box.floated ? Theme.type.bodySmall : Theme.type.bodyMedium
            color: box.hasError ? Theme.scheme.error
                : field.activeFocus ? Theme.scheme.primary : Theme.scheme.onSurfaceVariant
            Accessible.ignored: true
        }
    }

    // The validator's message at the start and the counter at the end, under the field.
    Item {
        width: parent.width
        height: Math.max(errorLine.implicitHeight, counter.implicitHeight) + 4

        AppText {
            id: errorLine
            objectName: "reasonError"
            x: 16
            y: 4
            width: parent.width - 16 - counter.width - 16
            visible: text !== ""
            text: dialog.errorText
            textStyle: Theme.type.bodySmall
            color: Theme.scheme.error
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            verticalAlignment: Text.AlignTop
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        AppText {
            id: counter
            objectName: "reasonCounter"
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 4
            text: field.length + "/" + dialog.maxLength
            textStyle: Theme.type.bodySmall
            color: box.hasError ? Theme.scheme.error : Theme.scheme.onSurfaceVariant
        }
    }
}
