// The "New programme" sheet: a programme's name and what it is for, the refusal of the last
// attempt, and "Create programme". Made by OrganisationDetailScreen for its organisation.
import QtQuick
import Tandrel

Item {
    id: content

    property string orgId
    readonly property NewProgrammeFormState form: formState

    // Closes the sheet this content stands in.
    function finish(result) {
        Sheet.close(result)
    }

    // A save that runs always reaches its end.
    Sheet.holdOpen: formState.actions.busy
    implicitWidth: 400
    implicitHeight: scroller.implicitHeight

    NewProgrammeFormState {
        id: formState
        orgId: content.orgId
        onCreated: cohortName => content.finish(cohortName)
    }

    SheetBody {
        id: scroller

        Column {
            id: column
            spacing: Theme.spacing.large

            AppText {
                width: parent.width
                text: "A mentorship programme or an incubation intake. You add members and match mentors once it exists."
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Column {
                width: parent.width
                spacing: Theme.spacing.tight
                FormTextArea {
                    id: nameField
                    objectName: "programmeNameField"
                    width: parent.width
                    label: "Programme name"
                    singleLine: true
                    errorText: formState.nameError
                    enabled: !formState.actions.busy
                    onTextChanged: formState.name = text
                    Component.onCompleted: field.forceActiveFocus()
                }
                AppText {
                    width: parent.width
                    leftPadding: Theme.spacing.large
                    text: "For example: Graduate mentoring 2027, or Incubation intake 3"
                    textStyle: Theme.type.bodySmall
                    color: Theme.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }
            FormTextArea {
                id: descriptionField
                objectName: "programmeDescriptionField"
                width: parent.width
                label: "What it is for (optional)"
                minLines: 2
                maxLines: 4
                errorText: formState.descriptionError
                enabled: !formState.actions.busy
                onTextChanged: formState.description = text
            }
            InlineBanner {
                objectName: "createProgrammeError"
                visible: formState.error !== ""
                width: parent.width
                tone: "danger"
                message: formState.error
            }
            AppButton {
                objectName: "createProgrammeButton"
                kind: "filled"
                iconName: "add"
                text: "Create programme"
                enabled: !formState.actions.busy
                onClicked: {
                    formState.create()
                    // A refused form hands the keyboard to the first field with a message.
                    if (formState.nameError !== "")
                        nameField.field.forceActiveFocus(Qt.TabFocusReason)
                    else if (formState.descriptionError !== "")
                        descriptionField.field.forceActiveFocus(Qt.TabFocusReason)
                }
            }
        }
    }
}
