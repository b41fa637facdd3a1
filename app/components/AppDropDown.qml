// A labelled drop-down of the forms: the label above, then an outlined field showing the
// chosen entry (or the prompt while nothing is chosen) that opens the list of entries.
// `currentIndex` follows the owner's choice; a pick is reported through `picked`.
//
//     AppDropDown {
//         label: "Mentor"
//         model: screen.mentorChoices; textRole: "name"; valueRole: "memberId"
//         currentIndex: screen.mentorIndex
//         onPicked: value => screen.chooseMentor(value)
//     }
import QtQuick
import QtQuick.Controls as C
import Tandrel

Column {
    id: control

    property string label
    property alias model: box.model
    property alias textRole: box.textRole
    property alias valueRole: box.valueRole
    property int currentIndex: -1
    property string prompt: "Choose"
    readonly property alias box: box

    signal picked(var value)

    spacing: 6

    AppText {
        width: parent.width
        text: control.label
        textStyle: Theme.type.labelLarge
        color: control.enabled ? Theme.scheme.onSurfaceVariant
                               : Theme.alpha(Theme.scheme.onSurface, 0.38)
        Accessible.ignored: true
    }

    C.ComboBox {
        id: box
        objectName: "dropDownBox"
        width: parent.width
        currentIndex: control.currentIndex
        displayText: currentIndex < 0 ? control.prompt : currentText
        Accessible.name: control.label
        onActivated: index => {
            control.picked(box.valueAt(index))
            // The owner's choice decides what shows, also when it refused the pick.
            box.currentIndex = Qt.binding(() => control.currentIndex)
        }

        FocusRing {
            shown: box.visualFocus
            shapeRadius: 4
        }
    }
}
