// A check's message standing on its own under a group (chips, a choice of times): set in as
// far as the fields set theirs, so every message of a form starts on one line.
import QtQuick
import Tandrel

AppText {
    leftPadding: Theme.spacing.large
    rightPadding: Theme.spacing.large
    textStyle: Theme.type.bodySmall
    color: Theme.scheme.error
    wrapMode: Text.Wrap
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
}
