// The discovery search box: a search icon, the field and, while it holds text, a button that
// empties it.
import QtQuick
import QtQuick.Templates as T
import Tandrel

Item {
    id: box

    property alias text: field.text
    readonly property alias field: field
    // What the empty field says and what screen readers call it.
    property string hint: "Search by name or what they do"
    property string accessibleName: "Search mentors by name or bio"
    property string fieldName: "mentorSearchField"

    // The user typed or cleared: the new text.
    signal edited(string text)

    implicitWidth: 320
    implicitHeight: Theme.dims.controlHeight + 4

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.palette.card
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.scheme.primary : Theme.scheme.outline
    }

    // A click on the lens or the margins also puts the cursor in the field.
    TapHandler {
        onTapped: field.forceActiveFocus(Qt.MouseFocusReason)
    }

    Icon {
        id: lens
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 22
        color: Theme.scheme.onSurfaceVariant
    }

    T.TextField {
        id: field
        objectName: box.fieldName
        anchors.left: lens.right
        anchors.leftMargin: Theme.spacing.medium
        anchors.right: clearButton.visible ? clearButton.left : parent.right
        anchors.rightMargin: clearButton.visible ? 0 : Theme.spacing.large
        // The whole height of the box, so a click anywhere on it reaches the field.
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        verticalAlignment: TextInput.AlignVCenter
        leftPadding: 0
        rightPadding: 0
        topPadding: Theme.spacing.small
        bottomPadding: Theme.spacing.small
        font: Theme.fontFor(Theme.type.bodyLarge)
        color: Theme.scheme.onSurface
        selectByMouse: true
        selectionColor: Theme.alpha(Theme.scheme.primary, 0.24)
        selectedTextColor: Theme.scheme.onSurface
        inputMethodHints: Qt.ImhNoPredictiveText
        EnterKey.type: Qt.EnterKeySearch
        Accessible.name: box.accessibleName
        Accessible.description: box.hint
        Accessible.role: Accessible.EditableText
        onTextEdited: box.edited(text)

        AppText {
            objectName: "searchHint"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            visible: field.text === "" && field.preeditText === ""
            text: box.hint
            textStyle: Theme.type.bodyLarge
            color: Theme.scheme.onSurfaceVariant
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.ignored: true
        }

        cursorDelegate: TextCursor { }
    }

    AppIconButton {
        id: clearButton
        objectName: "clearSearchButton"
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing.hairline
        anchors.verticalCenter: parent.verticalCenter
        visible: field.text !== ""
        iconName: "close"
        tooltip: "Clear search"
        onClicked: {
            field.clear()
            box.edited("")
            // The button goes with the text: the keyboard stays with the field.
            field.forceActiveFocus()
        }
    }
}
