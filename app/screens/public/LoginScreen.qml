// The sign-in page: e-mail and password, the way to a new password or a new account. A
// successful sign-in needs nothing more from the page: the router moves the user on.
import QtQuick
import QtQuick.Layouts
import Tandrel

AuthFrame {
    id: page

    // The route's parameter (see PageStack): where the user is taken once signed in, which
    // the router reads from the location itself.
    required property string from

    title: "Welcome back"
    subtitle: "Sign in to see your sessions and messages."
    maxContentWidth: 460
    showBack: true
    panelHeadline: "Mentorship that fits around your studies and your work."
    panelText: "Students and young innovators in Velmar meet technology and business professionals for one-on-one video sessions."
    messageHeight: loginError.visible ? loginError.height + form.spacing : 0

    LoginScreenState {
        id: screenState
        objectName: "loginState"
    }

    // The form is checked before the first await, so its messages stand when this returns;
    // a refused form hands the keyboard to the first field with a message.
    function signIn() {
        screenState.signIn()
        if (screenState.emailError !== "")
            emailField.field.forceActiveFocus(Qt.TabFocusReason)
        else if (screenState.passwordError !== "")
            passwordField.field.forceActiveFocus(Qt.TabFocusReason)
    }

    Column {
        id: form
        objectName: "loginForm"
        spacing: Theme.spacing.large

        InlineBanner {
            id: loginError
            objectName: "loginError"
            visible: screenState.errorText !== ""
            width: parent.width
            tone: "danger"
            message: screenState.errorText
        }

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
            onAccepted: passwordField.field.forceActiveFocus()
        }

        Column {
            width: parent.width

            CredentialField {
                id: passwordField
                objectName: "passwordField"
                width: parent.width
                label: "Password"
                iconName: "lock"
                errorText: screenState.passwordError
                echoMode: screenState.passwords.obscured ? TextInput.Password : TextInput.Normal
                inputMethodHints: Qt.ImhHiddenText | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onTextChanged: screenState.password = text
                onAccepted: page.signIn()
                trailing: Component {
                    PasswordToggle {
                        passwords: screenState.passwords
                    }
                }
            }
            // The link 4 under the field; the form's spacing after this group puts the sign-in
            // button 12 under the link.
            Item {
                width: parent.width
                height: forgot.implicitHeight

                AppButton {
                    id: forgot
                    objectName: "forgotPassword"
                    anchors.right: parent.right
                    anchors.rightMargin: -Theme.textButtonPaddingX
                    y: 4
                    kind: "text"
                    text: "Forgot password?"
                    onClicked: screenState.forgotPassword()
                }
            }
        }

        BusyButton {
            objectName: "signInButton"
            width: parent.width
            text: "Sign in"
            busy: screenState.actions.busy
            onClicked: page.signIn()
        }

        Flow {
            id: newLine
            objectName: "registerLine"
            width: parent.width
            // Centred while the line fits; on narrow windows the button moves under the text.
            leftPadding: Math.max(0, (width - implicitLineWidth) / 2)
            // Room for the button's focus ring, which stands outside it.
            spacing: Theme.spacing.small

            readonly property real implicitLineWidth: newText.implicitWidth + spacing
                                                      + register.implicitWidth

            AppText {
                id: newText
                height: register.height
                text: "New to Tandrel?"
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
            }
            AppButton {
                id: register
                objectName: "createAccount"
                kind: "text"
                text: "Create an account"
                onClicked: screenState.createAccount()
            }
        }
    }
}
