// The date-exception form inside its sheet: the date (from a month picker), then in block
// mode the weekly time of that date to block, otherwise the start and end of an extra time,
// the checks under each field, a refusal in a banner and the save button. While its save runs
// the sheet holds open (`Sheet.holdOpen`).
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tandrel

Item {
    id: content

    // A DateExceptionEditorInput from the page.
    property var input
    readonly property DateExceptionEditorState editor: editorState
    // No closing while the save runs.
    Sheet.holdOpen: editorState.actions.busy

    implicitWidth: 400
    implicitHeight: scroller.implicitHeight

    DateExceptionEditorState {
        id: editorState
        objectName: "dateExceptionEditor"
        input: content.input
        onFinished: result => Sheet.close(result)
    }

    SheetBody {
        id: scroller
        formTop: 0

        ColumnLayout {
            id: form
            spacing: Theme.spacing.medium

            AppText {
                Layout.fillWidth: true
                text: editorState.introText
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }

            AppButton {
                id: dateButton
                objectName: "dateButton"
                kind: "outlined"
                iconName: "calendar_month"
                text: editorState.dateText
                enabled: !editorState.actions.busy
                // The keyboard starts at the date, with its ring: the sheet takes the focus
                // itself as it opens, after its content is made, so this waits for that.
                Component.onCompleted: Qt.callLater(dateButton.forceActiveFocus, Qt.TabFocusReason)
                onClicked: {
                    editorState.openPicker()
                    picker.open()
                }
            }
            FieldMessage {
                objectName: "dateError"
                text: editorState.dateError
            }

            // Block mode: which weekly time.
            AppText {
                visible: editorState.block
                Layout.fillWidth: true
                text: "Which time?"
                textStyle: Theme.type.titleSmall
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            AppText {
                objectName: "slotNote"
                visible: editorState.block && editorState.slotNote !== ""
                Layout.fillWidth: true
                text: editorState.slotNote
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Flow {
                visible: editorState.block && editorState.slotNote === ""
                Layout.fillWidth: true
                spacing: Theme.spacing.small

                Repeater {
                    id: slotChips
                    model: editorState.slotChoices
                    delegate: AppChip {
                        required property string slotId
                        required property string rangeText
                        required property bool selected
                        objectName: "slotChoice"
                        kind: "choice"
                        text: rangeText
                        selected: selected
                        enabled: !editorState.actions.busy
                        onClicked: editorState.chooseSlot(slotId)
                    }
                }
            }
            FieldMessage {
                objectName: "slotError"
                visible: editorState.block
                text: editorState.slotError
            }

            // Extra mode: the two times.
            TimeRangeFields {
                id: times
                visible: !editorState.block
                form: editorState
            }

            AppText {
                Layout.fillWidth: true
                text: "Times are in SAST."
                textStyle: Theme.type.bodySmall
                color: Theme.scheme.onSurfaceVariant
            }
            InlineBanner {
                objectName: "saveError"
                Layout.fillWidth: true
                visible: editorState.error !== ""
                tone: "danger"
                message: editorState.error
            }
            BusyButton {
                objectName: "saveExceptionButton"
                Layout.fillWidth: true
                text: editorState.saveLabel
                busy: editorState.actions.busy
                onClicked: content.save()
            }
        }
    }

    // The form is checked before the save's first await: a refused form hands the keyboard
    // to the first control with a message.
    function save() {
        editorState.save()
        if (editorState.dateError !== "") {
            dateButton.forceActiveFocus(Qt.TabFocusReason)
        } else if (editorState.block && editorState.slotError !== "") {
            const chip = slotChips.count > 0 ? slotChips.itemAt(0) : null
            if (chip) chip.forceActiveFocus(Qt.TabFocusReason)
        } else if (!editorState.block && editorState.startError !== "") {
            times.startField.forceActiveFocus(Qt.TabFocusReason)
        } else if (!editorState.block && editorState.endError !== "") {
            times.endField.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    // A check's message under a field in the error colour; its line stays while empty, so the
    // form does not move when the check speaks.
    component FieldMessage: ErrorLine {
        Layout.fillWidth: true
        Layout.topMargin: -8
        Layout.minimumHeight: Math.round(Theme.type.bodySmall.lineHeightPx)
    }

    // The month picker: the help text, the month with its arrows, the weekday row and the days.
    // Days outside the offered dates (and, when blocking, on weekdays without weekly times)
    // cannot be picked; a pick closes it. It opens in the window's middle, above the sheet.
    AppPopup {
        accessibleName: "Choose a date"
        id: picker
        objectName: "datePicker"
        modal: true
        focus: true
        // Closed, it gives the keyboard back to the date button.
        FocusReturn.enabled: true
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
        anchors.centerIn: T.Overlay.overlay
        // Open, the keyboard starts at the chosen day (else the first that can be picked),
        // with its ring when the keyboard opened the picker.
        property bool openedByKeyboard: false
        onAboutToShow: openedByKeyboard = dateButton.visualFocus
        onOpened: {
            let start = null
            for (let i = 0; i < pickerDays.count; ++i) {
                const day = pickerDays.itemAt(i)
                if (!day || !day.enabled) continue
                if (day.selected) {
                    start = day
                    break
                }
                if (!start) start = day
            }
            if (start)
                start.forceActiveFocus(openedByKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
        }
        padding: Theme.spacing.large
        width: 7 * 44 + 2 * padding
        radius: 28
        raised: true

        T.Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.32)
        }

        contentItem: ColumnLayout {
            spacing: Theme.spacing.small

            AppText {
                objectName: "pickerHelp"
                Layout.fillWidth: true
                text: editorState.pickerHelpText
                textStyle: Theme.type.labelLarge
                color: Theme.scheme.onSurfaceVariant
            }
            RowLayout {
                Layout.fillWidth: true

                AppText {
                    objectName: "pickerMonth"
                    Layout.fillWidth: true
                    text: editorState.pickerMonthText
                    textStyle: Theme.type.titleMedium
                }
                AppIconButton {
                    objectName: "previousMonth"
                    iconName: "chevron_left"
                    tooltip: "Previous month"
                    enabled: editorState.canShowPreviousMonth
                    onClicked: editorState.showPreviousMonth()
                }
                AppIconButton {
                    objectName: "nextMonth"
                    iconName: "chevron_right"
                    tooltip: "Next month"
                    enabled: editorState.canShowNextMonth
                    onClicked: editorState.showNextMonth()
                }
            }
            Grid {
                id: dayGrid
                columns: 7

                // The arrow keys move the focus as a date picker does: a day to the left or
                // right, a week up or down, over the days that cannot be picked.
                function moveFrom(index, step) {
                    for (let i = index + step; i >= 0 && i < pickerDays.count; i += step) {
                        const target = pickerDays.itemAt(i)
                        if (target && target.enabled) {
                            target.forceActiveFocus(Qt.TabFocusReason)
                            return
                        }
                    }
                }

                Repeater {
                    model: editorState.pickerWeekdays
                    delegate: AppText {
                        required property string modelData
                        width: 44
                        height: 32
                        text: modelData
                        textStyle: Theme.type.bodySmall
                        color: Theme.scheme.onSurfaceVariant
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
                Repeater {
                    id: pickerDays
                    model: editorState.pickerDays
                    delegate: T.AbstractButton {
                        id: day
                        ReturnKey.presses: true

                        required property int index
                        required property string isoDate
                        required property string dayText
                        required property bool inMonth
                        required property bool allowed
                        required property bool selected
                        required property string accessibleName

                        objectName: "pickerDay"
                        width: 44
                        height: 44
                        opacity: inMonth ? 1 : 0
                        enabled: inMonth && allowed
                        hoverEnabled: true
                        focusPolicy: Qt.StrongFocus
                        text: dayText
                        Accessible.role: Accessible.Button
                        Accessible.name: accessibleName
                        Accessible.onPressAction: if (enabled) clicked()
                        onClicked: if (editorState.pickDate(isoDate)) picker.close()
                        Keys.onPressed: event => {
                            const step = event.key === Qt.Key_Left ? -1
                                : event.key === Qt.Key_Right ? 1
                                : event.key === Qt.Key_Up ? -7
                                : event.key === Qt.Key_Down ? 7 : 0
                            if (step === 0) return
                            event.accepted = true
                            dayGrid.moveFrom(index, step)
                        }

                        contentItem: AppText {
                            text: day.dayText
                            textStyle: Theme.type.bodyMedium
                            horizontalAlignment: Text.AlignHCenter
                            color: day.selected ? Theme.scheme.onPrimary
                                : day.enabled ? Theme.scheme.onSurface
                                : Theme.alpha(Theme.scheme.onSurface, 0.38)
                        }
                        background: Rectangle {
                            anchors.centerIn: parent
                            width: 40
                            height: 40
                            radius: 20
                            color: day.selected ? Theme.scheme.primary : "transparent"

                            StateLayer {
                                target: day
                                radius: 20
                            }
                            FocusRing {
                                shown: day.visualFocus
                                shapeRadius: 20
                            }
                        }
                    }
                }
            }
            AppButton {
                objectName: "pickerCancel"
                Layout.alignment: Qt.AlignRight
                kind: "text"
                text: "Cancel"
                onClicked: picker.close()
            }
        }
    }
}
