// "Add a weekly time": a modal dialog with the day and the two times, their checks under the
// fields, a refusal in a banner, "Cancel" and "Add time". It cannot be closed while its save
// runs (neither by Escape, a press outside nor "Cancel"), so a time the backend stored is
// always followed by the page's message and reload. Made afresh each time it opens.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tandrel

T.Popup {
    id: dialog

    // A WeeklySlotEditorInput from the page.
    property var input
    readonly property WeeklySlotEditorState editor: editorState
    property bool result: false

    // Closes with this result; the page hears it once the dialog has gone.
    signal done(bool added)

    // Named for assistive tools by its title: they read the popup's own item, which QML
    // reaches only as its content's parent.
    Binding {
        target: dialog.contentItem ? dialog.contentItem.parent : null
        property: "Accessible.name"
        value: "Add a weekly time"
    }

    function finish(added) {
        if (editorState.actions.busy) return
        result = added
        close()
    }

    objectName: "weeklySlotDialog"
    parent: T.Overlay.overlay
    z: 2
    modal: true
    focus: true
    // Closed, it gives the keyboard back to the day's add button that opened it.
    FocusReturn.enabled: true
    // A press while it closes, or a double click's second press, lands nowhere.
    ClosingPress.enabled: true
    closePolicy: editorState.actions.busy ? T.Popup.NoAutoClose
                                  : T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    anchors.centerIn: parent
    padding: Theme.spacing.wide
    width: parent ? Math.min(420 + leftPadding + rightPadding, parent.width - 32) : 468
    height: parent ? Math.min(implicitHeight, parent.height - 48) : implicitHeight
    implicitHeight: form.implicitHeight + topPadding + bottomPadding
    onClosed: done(result)
    // Open, the keyboard is on the day, with its ring when the keyboard opened the dialog.
    property bool openedByKeyboard: false
    onAboutToShow: {
        const opener = parent ? parent.Window.activeFocusItem : null
        openedByKeyboard = !!opener && opener.visualFocus === true
    }
    onOpened: dayField.field.forceActiveFocus(openedByKeyboard ? Qt.TabFocusReason
                                                               : Qt.OtherFocusReason)

    WeeklySlotEditorState {
        id: editorState
        objectName: "weeklySlotEditor"
        input: dialog.input
        onFinished: added => dialog.finish(added)
    }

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
    }

    background: Rectangle {
        radius: 28
        color: Theme.palette.card
    }

    contentItem: Flickable {
        id: scroller
        contentWidth: width
        contentHeight: form.implicitHeight
        clip: contentHeight > height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: form
            width: scroller.width
            spacing: Theme.spacing.large

            AppText {
                objectName: "dialogTitle"
                Layout.fillWidth: true
                text: "Add a weekly time"
                textStyle: Theme.type.titleLarge
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            AppText {
                Layout.fillWidth: true
                text: "Repeats every week. Times are in SAST."
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            AppDropDown {
                id: dayField
                objectName: "dayField"
                Layout.fillWidth: true
                label: "Day"
                model: editorState.dayOptions
                currentIndex: editorState.dayIndex
                errorText: editorState.dayError
                enabled: !editorState.actions.busy
                onActivated: index => editorState.dayIndex = index
            }
            TimeRangeFields {
                form: editorState
            }
            InlineBanner {
                objectName: "saveError"
                Layout.fillWidth: true
                visible: editorState.error !== ""
                tone: "danger"
                message: editorState.error
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: Theme.spacing.small

                AppButton {
                    objectName: "cancelButton"
                    kind: "text"
                    text: "Cancel"
                    enabled: !editorState.actions.busy
                    onClicked: dialog.finish(false)
                }
                BusyButton {
                    objectName: "addTimeButton"
                    Layout.preferredWidth: 140
                    Layout.fillWidth: false
                    text: "Add time"
                    busy: editorState.actions.busy
                    onClicked: editorState.save()
                }
            }
        }
    }
}
