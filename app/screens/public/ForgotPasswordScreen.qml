// The forgotten-password page: the address to send a reset link to, then a confirmation that
// reads the same whether or not an account exists for it.
import QtQuick
import Tandrel

AuthFrame {
    id: page

    title: screenState.sent ? "Check your inbox" : "Reset your password"
    subtitle: screenState.sent ? screenState.confirmationText
                               : "Enter the email you registered with and we will send you a reset link."
    maxContentWidth: 460
    showBack: true

    ForgotPasswordScreenState {
        id: screenState
        objectName: "forgotPasswordState"
    }

    function send() {
        screenState.send()
        if (screenState.emailError !== "")
            emailField.field.forceActiveFocus(Qt.TabFocusReason)
    }

    Column {
        id: form
        objectName: "forgotForm"
        visible: !screenState.sent
        spacing: Theme.spacing.large

        InlineBanner {
            objectName: "forgotError"
            visible: screenState.errorText !== ""
            width: parent.width
            tone: "danger"
            message: screenState.errorText
        }

        Column {
            width: parent.width
            spacing: Theme.spacing.wide

            CredentialField {
                id: emailField
                objectName: "emailField"
                width: parent.width
                label: "Email"
                iconName: "mail"
                errorText: screenState.emailError
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                                  | Qt.ImhNoPredictiveText
                onTextChanged: screenState.email = text
                onAccepted: page.send()
            }

            Column {
                width: parent.width
                spacing: Theme.spacing.small

                BusyButton {
                    objectName: "sendButton"
                    width: parent.width
                    text: "Send reset link"
                    busy: screenState.actions.busy
                    onClicked: page.send()
                }
                AppButton {
                    objectName: "formBackToSignIn"
                    x: (parent.width - width) / 2
                    kind: "text"
                    text: "Back to sign in"
                    onClicked: screenState.backToSignIn()
                }
            }
        }
    }

    Column {
        id: confirmation
        objectName: "forgotConfirmation"
        visible: screenState.sent
        spacing: Theme.spacing.wide

        SurfaceCard {
            objectName: "inboxCard"
            width: parent.width
            color: Theme.scheme.secondaryContainer
            padding: Theme.isCompact ? Theme.spacing.large : 20

            Row {
                spacing: Theme.spacing.large

                Icon {
                    name: "mark_email_read"
                    size: 28
                    color: Theme.scheme.onSecondaryContainer
                }
                AppText {
                    width: confirmation.width - 2 * (Theme.isCompact ? 16 : 20) - 28 - 16
                    text: "Open the link in the email to choose a new password. Nothing arrived after a few minutes? Check your spam folder, or try again with the address you registered with."
                    textStyle: Theme.type.bodyMedium
                    color: Theme.scheme.onSecondaryContainer
                    wrapMode: Text.Wrap
                    verticalAlignment: Text.AlignTop
                }
            }
        }

        Column {
            width: parent.width
            spacing: Theme.spacing.small

            AppButton {
                objectName: "backToSignIn"
                width: parent.width
                text: "Back to sign in"
                onClicked: screenState.backToSignIn()
            }
            AppButton {
                objectName: "useDifferentEmail"
                x: (parent.width - width) / 2
                kind: "text"
                text: "Use a different email"
                onClicked: {
                    screenState.useDifferentEmail()
                    emailField.field.forceActiveFocus(Qt.TabFocusReason)
                }
            }
        }
    }
}
