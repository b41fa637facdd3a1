// A one-line outlined field of the sign-in style forms: an icon in front, the label inside
// the field while it is empty and unfocused and on the top border otherwise, an optional
// control at the end (the password's show/hide button) and the form's message under it.
import QtQuick
import QtQuick.Templates as T
import Tandrel

Item {
    id: control

    property string label
    property string iconName
    property alias text: input.text
    property alias echoMode: input.echoMode
    property alias inputMethodHints: input.inputMethodHints
    property string errorText
    // A line under the field while it has no message ("At least 8 characters.").
    property string helperText
    // Shown in the empty field once the label has moved up (an example of what to type).
    property string hint
    // Shown at the field's end, inside the border.
    property Component trailing: null
    // Keeps the message's line under the field while there is none, so that the form below
    // does not move when a check speaks.
    property bool keepErrorLine: false
    readonly property alias field: input

    // Return or Enter in the field.
    signal accepted()

    readonly property bool hasError: errorText !== ""
    readonly property real footerHeight: footer.item ? footer.item.implicitHeight + 4
        : keepErrorLine ? Math.round(Theme.type.bodySmall.lineHeightPx) + 4 : 0
    readonly property bool floated: input.activeFocus || input.length > 0
    readonly property real boxHeight: Math.max(56, Theme.dims.controlHeight + 8)
    readonly property color disabledColor: Theme.alpha(Theme.scheme.onSurface, 0.38)
    readonly property color accentColor: !enabled ? disabledColor
        : hasError ? Theme.scheme.error
        : input.activeFocus ? Theme.scheme.primary : Theme.scheme.onSurfaceVariant

    implicitWidth: 320
    implicitHeight: box.height + footerHeight

    // The outline; what stands inside the field is drawn over it.
    Rectangle {
        id: box
        width: parent.width
        height: control.boxHeight
        radius: 12
        color: Theme.palette.card
        border.width: input.activeFocus ? 2 : control.hasError ? 1.5 : 1
        border.color: !control.enabled ? Theme.alpha(Theme.scheme.onSurface, 0.12)
            : control.hasError ? Theme.scheme.error
            : input.activeFocus ? Theme.scheme.primary : Theme.scheme.outline

        Icon {
            id: leadingIcon
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: control.iconName
            size: 22
            color: control.accentColor
        }

        T.TextField {
            id: input
            objectName: "credentialInput"
            x: leadingIcon.x + leadingIcon.width + 12
            width: Math.max(0, (trailingLoader.active ? trailingLoader.x : box.width - 12) - x)
            height: parent.height
            leftPadding: 0
            rightPadding: 0
            topPadding: 0
            bottomPadding: 0
            verticalAlignment: TextInput.AlignVCenter
            selectByMouse: true
            font: Theme.fontFor(Theme.type.bodyLarge)
            color: control.enabled ? Theme.scheme.onSurface : control.disabledColor
            selectionColor: Theme.alpha(Theme.scheme.primary, 0.24)
            selectedTextColor: Theme.scheme.onSurface
            passwordCharacter: "\u2022"
            cursorDelegate: TextCursor { }
            Accessible.name: control.label
            Accessible.description: control.errorText !== "" ? control.errorText : control.helperText
            // With a screen reader on, Qt Quick marks a password field as a password edit on its
            // Accessible object, and an object so marked gives no name at all. The mark is taken
            // off again to keep the label as its name: the field's accessible object
            // (TextInputAccessible) announces it as a password field and masks its text itself.
            Accessible.onPasswordEditChanged: if (Accessible.passwordEdit) Accessible.passwordEdit = false
            onAccepted: control.accepted()
            // What it stores is one line without control characters, also after a paste.
            TextLimit.singleLine: true
        }

        AppText {
            objectName: "credentialHint"
            x: input.x
            width: input.width
            anchors.verticalCenter: parent.verticalCenter
            visible: control.hint !== "" && input.activeFocus && input.length === 0
            text: control.hint
            textStyle: Theme.type.bodyLarge
            color: Theme.alpha(Theme.scheme.onSurfaceVariant, 0.7)
            elide: Text.ElideRight
            Accessible.ignored: true
        }

        Loader {
            id: trailingLoader
            objectName: "credentialTrailing"
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing.tight
            anchors.verticalCenter: parent.verticalCenter
            active: control.trailing !== null
            sourceComponent: control.trailing
        }

        Rectangle {
            // The label's notch: it hides only the border line (2 px at most), in the field's
            // own colour, so that the page behind shows around the label's top half. It reaches
            // a pixel further each way: a box off the pixel grid draws its smoothed border
            // across a third row, which would show through the label as a faint stroke.
            visible: control.floated
            x: labelText.x - 4
            y: -1
            width: labelText.width + 8
            height: 4
            color: Theme.palette.card
        }
        AppText {
            id: labelText
            objectName: "credentialLabel"
            x: control.floated ? 12 : input.x
            y: control.floated ? -implicitHeight / 2 : (box.height - implicitHeight) / 2
            width: Math.min(implicitWidth, box.width - x - 12)
            elide: Text.ElideRight
            text: control.label
            textStyle: control.floated ? Theme.type.bodySmall : Theme.type.bodyLarge
            color: control.accentColor
            Accessible.ignored: true
        }
    }

    // The line under the field, made only while it has something to say: the message, or else
    // the helper text.
    Loader {
        id: footer
        y: box.height + 4
        x: 16
        width: Math.max(0, parent.width - 32)
        active: control.hasError || control.helperText !== ""
        sourceComponent: control.hasError ? errorLine : helperLine
    }

    Component {
        id: errorLine

        AppText {
            objectName: "credentialError"
            text: control.errorText
            textStyle: Theme.type.bodySmall
            color: Theme.scheme.error
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignTop
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
    Component {
        id: helperLine

        AppText {
            objectName: "credentialHelper"
            text: control.helperText
            textStyle: Theme.type.bodySmall
            color: Theme.scheme.onSurfaceVariant
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignTop
        }
    }
}
