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

        implicitHeight: Math.max(48, Theme.dims.controlHeight)
        leftPadding: 16
        background: Rectangle {
            radius: 12
            color: Theme.palette.card
            border.width: box.activeFocus ? 2 : 1
            border.color: !box.enabled ? Theme.alpha(Theme.scheme.onSurface, 0.12)
                : box.activeFocus ? Theme.scheme.primary : Theme.scheme.outlineVariant
        }
        contentItem: AppText {
            leftPadding: 0
            rightPadding: box.indicator ? box.indicator.width : 0
            text: box.displayText
            textStyle: Theme.type.bodyLarge
            color: !box.enabled ? Theme.alpha(Theme.scheme.onSurface, 0.38)
                : box.currentIndex < 0 ? Theme.scheme.onSurfaceVariant : Theme.scheme.onSurface
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }

        // Entries are names from the backend: shown as plain text.
        delegate: C.ItemDelegate {
            id: entry
            required property int index
            required property var model
            width: box.width
            highlighted: box.highlightedIndex === index
            contentItem: AppText {
                text: box.textRole ? (Array.isArray(box.model) ? entry.model.modelData[box.textRole]
                                                               : entry.model[box.textRole])
                                   : entry.model.modelData
                textStyle: Theme.type.bodyLarge
                elide: Text.ElideRight
            }
        }

        FocusRing {
            shown: box.visualFocus
            shapeRadius: 12
        }
    }
}
