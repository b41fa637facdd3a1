// The add/edit outcome form inside its sheet: the short name and what it means, each with its
// counter, the failure of the last save, and "Cancel" / "Save outcome". Made by
// CohortOutcomesSection, which hands it what the form starts from.
import QtQuick
import Tandrel

Item {
    id: content

    // An OutcomeEditorInput from the section.
    property var input
    readonly property OutcomeEditorState editor: editorState
    // No closing while the save runs.
    Sheet.holdOpen: editorState.actions.busy

    // Closes the sheet this content stands in.
    function finish(result) {
        Sheet.close(result)
    }

    implicitWidth: 400
    implicitHeight: scroller.implicitHeight

    OutcomeEditorState {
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
                objectName: "outcomeTitleField"
                width: parent.width
                label: editorState.titleLabel
                maxLength: editorState.titleMaxLength
                minLines: 1
                maxLines: 3
                singleLine: true
                counterText: editorState.titleCounter
                errorText: editorState.titleError
                enabled: !editorState.actions.busy
                onTextChanged: editorState.title = text
                Component.onCompleted: text = editorState.title
            }

            FormTextArea {
                objectName: "outcomeDescriptionField"
                width: parent.width
                label: editorState.descriptionLabel
                maxLength: editorState.descriptionMaxLength
                minLines: 2
                maxLines: 4
                counterText: editorState.descriptionCounter
                enabled: !editorState.actions.busy
                onTextChanged: editorState.description = text
                Component.onCompleted: text = editorState.description
            }

            SheetFormFoot {
                form: editorState
                saveButtonName: "saveOutcomeButton"
                onCancelled: content.finish(false)
            }
        }
    }
}
