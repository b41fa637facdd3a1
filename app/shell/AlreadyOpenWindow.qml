// The small window of a later start that found the running copy busy: the sentence it also
// writes to the terminal, so that a user who followed a link sees why nothing opened, and a
// button that closes it (and so ends the start).
import QtQuick
import QtQuick.Layouts
import Tandrel

Window {
    id: window

    property string text

    title: "Tandrel by Quorvane"
    readonly property int pad: 24
    width: 400
    height: column.implicitHeight + 2 * pad
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    flags: Qt.Dialog
    visible: true
    color: Theme.scheme.surface

    ColumnLayout {
        id: column
        x: window.pad
        y: window.pad
        width: window.width - 2 * window.pad
        spacing: Theme.spacing.large

        AppText {
            objectName: "alreadyOpenText"
            Layout.fillWidth: true
            text: window.text
            textStyle: Theme.type.bodyLarge
            wrapMode: Text.Wrap
        }
        AppButton {
            objectName: "alreadyOpenClose"
            Layout.alignment: Qt.AlignRight
            text: "Close"
            focus: true
            onClicked: window.close()
        }
    }
}
