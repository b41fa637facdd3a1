// The text cursor of every field: a 2-pixel bar in the primary colour, shown while its field
// has the focus. It blinks at the desktop's rate and stands still, shown, while the cursors
// rest (CursorBlink sets the rate to 0 after ten seconds without input); a move of the cursor
// shows it at once.
//
//     T.TextField { cursorDelegate: TextCursor { } }
import QtQuick
import Tandrel

Rectangle {
    id: cursor
    objectName: "textCursor"

    // A field makes its cursor as its own child.
    readonly property Item field: parent

    width: 2
    color: Theme.scheme.primary
    visible: field !== null && field.activeFocus && field.cursorVisible

    Timer {
        id: blink
        interval: Qt.styleHints.cursorFlashTime / 2
        running: cursor.visible && interval > 0
        repeat: true
        onTriggered: cursor.opacity = cursor.opacity > 0 ? 0 : 1
        onRunningChanged: cursor.opacity = 1
    }

    Connections {
        target: cursor.field
        function onCursorPositionChanged() {
            cursor.opacity = 1
            if (blink.running) blink.restart()
        }
    }
}
