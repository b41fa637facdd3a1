// The show/hide button at the end of a password field, for the form's PasswordVisibility.
import QtQuick
import Tandrel

AppIconButton {
    required property PasswordVisibility passwords

    objectName: "passwordToggle"
    iconName: passwords.toggleIcon
    tooltip: passwords.toggleTooltip
    onClicked: passwords.toggle()
}
