// An outlined text field of the sheet forms: its label in the first line while the field is
// empty and unfocused and on the top border otherwise, a limit on what it takes, a line range
// it grows within, and under it the check's message at the start and a counter at the end.
//
//     FormTextArea {
//         label: "What did you cover?"
//         maxLength: 1000; minLines: 4; maxLines: 8
//         counterText: editor.counterText
//         errorText: editor.summaryError
//         onTextChanged: editor.summary = text
//     }
import QtQuick
import QtQuick.Templates as T
import Tandrel

Item {
    id: control

    property string label
    property alias text: area.text
    // The most characters (UTF-16 units) it takes; -1 for no limit.
    property int maxLength: -1
    property int minLines: 1
    property int maxLines: 1
    // Return and Enter do not start a new line (the text still wraps within the lines).
    property bool singleLine: false
    property string counterText
    // The counter in the error colour without a message (near the limit).
    property bool counterWarning: false
    // The counter's colour says only how near the limit the text is (`counterWarning`), also
    // while the field shows a message.
    property bool counterByLength: false
    property string counterObjectName: "formTextAreaCounter"
    property string errorText
    // A muted example shown in the empty field once the label has moved up.
    property string hint
    // A field that takes pasted files: a paste or drop that would make its text too large to
    // take is refused (`pasteRefused`), one too large to lay out without a pause is handed to
    // the form whole (`pasteHeld`) and not taken, and long lines wrap anywhere (breaking a line
    // of a million characters at words takes over a minute).
    property bool takesFiles: false
    readonly property alias field: area

    signal pasteRefused()
    // The field's text with a paste or drop in place, too large for the field to lay out.
    signal pasteHeld(string text)

    readonly property bool hasError: errorText !== ""
    readonly property bool floated: area.activeFocus || area.length > 0
    readonly property real padX: 16
    readonly property real padY: Math.max(8, (Theme.dims.controlHeight - 20) / 2)
    // The field's own line height (a text edit keeps the font's spacing), so the box holds
    // exactly minLines to maxLines lines.
    readonly property real lineHeight: area.lineCount > 0 ? area.contentHeight / area.lineCount
                                                          : metrics.lineSpacing
    readonly property color disabledColor: Theme.alpha(Theme.scheme.onSurface, 0.38)

    implicitWidth: 280
    // The line under the field: its message or the counter's line, which stands while it is empty.
    implicitHeight: box.height + Math.max(errorLine.height, counter.implicitHeight) + 4

    Item {
        id: box
        width: parent.width
        height: Math.ceil(Math.min(control.maxLines, Math.max(control.minLines, area.lineCount))
                          * control.lineHeight) + 2 * control.padY

        FontMetrics {
            id: metrics
            font: area.font
        }

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.palette.card
            border.width: area.activeFocus ? 2 : control.hasError ? 1.5 : 1
            border.color: !control.enabled ? Theme.alpha(Theme.scheme.onSurface, 0.12)
                : control.hasError ? Theme.scheme.error
                : area.activeFocus ? Theme.scheme.primary : Theme.scheme.outline
        }

        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.leftMargin: control.padX
            anchors.rightMargin: control.padX - 8
            anchors.topMargin: control.padY
            anchors.bottomMargin: control.padY
            contentWidth: width
            contentHeight: area.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            T.TextArea.flickable: T.TextArea {
                id: area
                objectName: "formTextArea"
                rightPadding: Theme.spacing.small
                leftPadding: 0
                topPadding: 0
                bottomPadding: 0
                wrapMode: control.takesFiles ? TextEdit.WrapAnywhere : TextEdit.Wrap
                textFormat: TextEdit.PlainText
                selectByMouse: true
                font: Theme.fontFor(Theme.type.bodyLarge)
                // A file's text is dimmed as a whole while disabled: recolouring it redraws
                // every line, which takes seconds for a large file.
                color: control.enabled || control.takesFiles ? Theme.scheme.onSurface
                                                             : control.disabledColor
                opacity: control.takesFiles && !control.enabled ? 0.38 : 1
                selectionColor: Theme.alpha(Theme.scheme.primary, 0.24)
                selectedTextColor: Theme.scheme.onSurface
                cursorDelegate: TextCursor { }
                Accessible.name: control.label
                // Tab and Shift+Tab move on instead of typing a tab.
                // Tab with Shift goes back, as Qt Quick takes it elsewhere.
                Keys.onTabPressed: event => {
                    const back = (event.modifiers & Qt.ShiftModifier) !== 0
                    nextItemInFocusChain(!back).forceActiveFocus(back ? Qt.BacktabFocusReason : Qt.TabFocusReason)
                }
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                Keys.onReturnPressed: event => event.accepted = control.singleLine
                Keys.onEnterPressed: event => event.accepted = control.singleLine

                // Typed and pasted text alike stops at the limit; a paste or drop is cut (or,
                // for a file, refused) before it reaches the field, and one into a field
                // without a limit to what it lays out at once.
                TextLimit.maxLength: control.takesFiles && control.maxLength < 0
                                     ? PasteLimit.limit : control.maxLength
                // What it stores has no control characters; a one-line field no line breaks.
                TextLimit.singleLine: control.singleLine
                PasteLimit.enabled: true
                PasteLimit.maxLength: control.maxLength
                PasteLimit.whole: control.takesFiles
                PasteLimit.onRefused: control.pasteRefused()
                PasteLimit.onHeld: text => control.pasteHeld(text)
            }

            T.ScrollBar.vertical: AppScrollBar { }
        }

        AppText {
            objectName: "formTextAreaHint"
            x: control.padX
            y: control.padY
            width: box.width - 2 * control.padX
            visible: control.hint !== "" && control.floated && area.length === 0
            text: control.hint
            textStyle: Theme.type.bodyLarge
            color: Theme.scheme.onSurfaceVariant
            // A long hint takes the box's empty lines before it is cut.
            wrapMode: Text.Wrap
            maximumLineCount: Math.max(1, control.minLines)
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Rectangle {
            // The label's notch: it hides only the border line (2 px at most), in the field's
            // own colour, so that the page behind shows around the label's top half. It reaches
            // a pixel further each way: a box off the pixel grid draws its smoothed border
            // across a third row, which would show through the label as a faint stroke.
            visible: control.floated
            x: control.padX - 4
            y: -1
            width: labelText.width + 8
            height: 4
            color: Theme.palette.card
        }
        AppText {
            id: labelText
            objectName: "formTextAreaLabel"
            x: control.padX
            y: control.floated ? -implicitHeight / 2 : control.padY
            width: Math.min(implicitWidth, box.width - 2 * control.padX)
            elide: Text.ElideRight
            text: control.label
            textStyle: control.floated ? Theme.type.bodySmall : Theme.type.bodyMedium
            color: !control.enabled ? control.disabledColor
                : control.hasError ? Theme.scheme.error
                : area.activeFocus ? Theme.scheme.primary : Theme.scheme.onSurfaceVariant
            Accessible.ignored: true
        }
    }

    // The check's message at the start and the counter at the end, on one line under the field.
    // The line is kept while both are empty, so the form does not move when a check speaks; the
    // message is made only while there is one.
    Loader {
        id: errorLine
        x: 16
        y: box.height + 4
        width: Math.max(0, parent.width - 16 - (counter.text !== "" ? counter.width + 16 : 0) - 16)
        active: control.hasError
        sourceComponent: AppText {
            objectName: "formTextAreaError"
            text: control.errorText
            textStyle: Theme.type.bodySmall
            color: Theme.scheme.error
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            verticalAlignment: Text.AlignTop
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
    AppText {
        id: counter
        objectName: control.counterObjectName
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing.large
        y: box.height + 4
        visible: text !== ""
        text: control.counterText
        textStyle: Theme.type.bodySmall
        color: control.counterWarning || (control.hasError && !control.counterByLength)
            ? Theme.scheme.error : Theme.scheme.onSurfaceVariant
    }
}
