// The reset-password page: with a password-recovery session, the new password and its
// confirmation; without one, the expired-link view and the way to a new link.
import QtQuick
import Tandrel

AuthFrame {
    id: page

    title: screenState.hasRecoverySession ? "Choose a password" : "This link has expired"
    subtitle: screenState.hasRecoverySession
              ? "Use at least 8 characters. You will use it to sign in from now on."
              : "Links to choose a password work once and for a short time."
    maxContentWidth: 460
    showBack: true

    ResetPasswordScreenState {
        id: screenState
        objectName: "resetPasswordState"
    }

    function save() {
        screenState.save()
        if (screenState.passwordError !== "")
            passwordField.field.forceActiveFocus(Qt.TabFocusReason)
        else if (screenState.confirmationError !== "")
            confirmationField.field.forceActiveFocus(Qt.TabFocusReason)
    }

    Column {
        objectName: "expiredView"
        visible: !screenState.hasRecoverySession
        spacing: Theme.spacing.wide

        InlineBanner {
            objectName: "expiredBanner"
            width: parent.width
            tone: "warning"
            message: "Ask for a new link and use it soon after it arrives."
        }
        Column {
            width: parent.width
            spacing: Theme.spacing.small

            AppButton {
                objectName: "forgotPasswordButton"
                width: parent.width
                text: "Forgot password"
                onClicked: screenState.forgotPassword()
            }
            AppButton {
                objectName: "backToSignIn"
                x: (parent.width - width) / 2
                kind: "text"
                text: "Back to sign in"
                onClicked: screenState.backToSignIn()
            }
        }
    }

    Column {
        objectName: "resetForm"
        visible: screenState.hasRecoverySession
        spacing: Theme.spacing.wide

        Column {
            width: parent.width
            spacing: Theme.spacing.large

            InlineBanner {
                objectName: "resetError"
                visible: screenState.errorText !== ""
                width: parent.width
                tone: "danger"
                message: screenState.errorText
            }
            CredentialField {
                id: passwordField
                objectName: "newPasswordField"
                width: parent.width
                label: "New password"
                iconName: "lock"
                errorText: screenState.passwordError
                echoMode: screenState.passwords.obscured ? TextInput.Password : TextInput.Normal
                inputMethodHints: Qt.ImhHiddenText | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onTextChanged: screenState.password = text
                onAccepted: confirmationField.field.forceActiveFocus(Qt.TabFocusReason)
                trailing: Component {
                    PasswordToggle {
                        passwords: screenState.passwords
                    }
                }
            }
            CredentialField {
                id: confirmationField
                objectName: "confirmPasswordField"
                width: parent.width
                label: "Confirm password"
                iconName: "lock"
                errorText: screenState.confirmationError
                echoMode: screenState.passwords.obscured ? TextInput.Password : TextInput.Normal
                inputMethodHints: Qt.ImhHiddenText | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onTextChanged: screenState.confirmation = text
                onAccepted: page.save()
            }
        }

        BusyButton {
            objectName: "savePasswordButton"
            width: parent.width
            text: "Save password"
            busy: screenState.actions.busy
            onClicked: page.save()
        }
    }
}
