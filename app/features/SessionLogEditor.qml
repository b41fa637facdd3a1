// The session record's editor inside its sheet: what was covered with its counter, a chip
// per outcome the session may have moved, the failure of the last save, and "Cancel" /
// "Save log". Made by SessionLogSection, which hands it what the form starts from.
import QtQuick
import Tandrel

Item {
    id: content

    // A SessionLogEditorInput from the section.
    property var input
    readonly property SessionLogEditorState editor: editorState
    // No closing while the save runs.
    Sheet.holdOpen: editorState.actions.busy

    // Closes the sheet this content stands in.
    function finish(result) {
        Sheet.close(result)
    }

    implicitWidth: 400
    implicitHeight: scroller.implicitHeight

    SessionLogEditorState {
        id: editorState
        input: content.input
        onFinished: result => content.finish(result)
    }

    SheetBody {
        id: scroller

        Column {
            id: form
            spacing: Theme.spacing.large

            FormTextArea {
                id: summaryField
                objectName: "summaryField"
                width: parent.width
                label: editorState.fieldLabel
                maxLength: editorState.maxLength
                minLines: 4
                maxLines: 8
                counterText: editorState.counterText
                errorText: editorState.summaryError
                enabled: !editorState.actions.busy
                onTextChanged: editorState.summary = text
                // The keyboard starts in the summary, as the sheet opens.
                Component.onCompleted: {
                    text = editorState.summary
                    field.forceActiveFocus(Qt.TabFocusReason)
                }
            }

            AppText {
                width: parent.width
                text: editorState.outcomesHeading
                textStyle: Theme.type.titleSmall
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Flow {
                objectName: "outcomeChoices"
                visible: editorState.hasChoices
                width: parent.width
                spacing: Theme.spacing.small

                Repeater {
                    model: editorState.choices
                    delegate: AppChip {
                        required property string outcomeId
                        required property string label
                        required selected
                        objectName: "outcomeChip"
                        text: label
                        enabled: !editorState.actions.busy
                        onClicked: editorState.setPicked(outcomeId, !selected)
                    }
                }
            }

            AppText {
                visible: !editorState.hasChoices
                width: parent.width
                text: editorState.noChoicesText
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }

            SheetFormFoot {
                form: editorState
                saveButtonName: "saveLogButton"
                onCancelled: content.finish(false)
            }
        }
    }
}
