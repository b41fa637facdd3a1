// An outlined drop-down field of the forms: its label inside the box while nothing is chosen
// and on the top border once something is, a list of texts to choose from, and the form's
// message under it. It holds no choice of its own: `value` comes from the form's state and a
// choice is handed back through chosen(text).
//
//     FormDropdown {
//         label: "Province"
//         options: state.provinces
//         value: state.province
//         errorText: state.provinceError
//         onChosen: text => state.province = text
//     }
import QtQuick
import QtQuick.Templates as T
import Tandrel

Item {
    id: control

    property string label
    property var options: []
    // The chosen text; empty while none is chosen.
    property string value
    property string errorText
    readonly property alias field: box

    signal chosen(string text)

    readonly property bool hasError: errorText !== ""
    readonly property bool floated: value !== ""
    readonly property real boxHeight: Math.max(56, Theme.dims.controlHeight + 8)
    readonly property color disabledColor: Theme.alpha(Theme.scheme.onSurface, 0.38)
    readonly property color accentColor: !enabled ? disabledColor
        : hasError ? Theme.scheme.error
        : box.activeFocus || box.popup.visible ? Theme.scheme.primary : Theme.scheme.onSurfaceVariant

    implicitWidth: 320
    implicitHeight: box.height + footer.height

    T.ComboBox {
        id: box
        objectName: "dropdownBox"
        width: parent.width
        height: control.boxHeight
        model: control.options
        currentIndex: control.options.indexOf(control.value)
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        leftPadding: 16
        rightPadding: 48
        font: Theme.fontFor(Theme.type.bodyLarge)

        onActivated: index => control.chosen(control.options[index])

        Accessible.role: Accessible.ComboBox
        Accessible.name: control.label
        Accessible.description: control.errorText

        background: Rectangle {
            radius: 12
            color: Theme.palette.card
            border.width: box.activeFocus ? 2 : control.hasError ? 1.5 : 1
            border.color: !control.enabled ? Theme.alpha(Theme.scheme.onSurface, 0.12)
                : control.hasError ? Theme.scheme.error
                : box.activeFocus ? Theme.scheme.primary : Theme.scheme.outlineVariant

            StateLayer {
                target: box
                radius: parent.radius
            }
            FocusRing {
                shown: box.visualFocus
                shapeRadius: parent.radius
            }
        }

        contentItem: AppText {
            leftPadding: 0
            verticalAlignment: Text.AlignVCenter
            text: control.value
            textStyle: Theme.type.bodyLarge
            color: control.enabled ? Theme.scheme.onSurface : control.disabledColor
            elide: Text.ElideRight
            Accessible.ignored: true
        }

        indicator: Icon {
            x: box.width - width - 14
            y: (box.height - height) / 2
            name: "chevron_right"
            rotation: box.popup.visible ? -90 : 90
            size: 22
            color: control.accentColor
        }

        delegate: T.ItemDelegate {
            id: option
            required property int index
            required property string modelData
            objectName: "dropdownOption"
            width: ListView.view ? ListView.view.width : implicitWidth
            implicitHeight: 48
            leftPadding: 16
            rightPadding: 16
            hoverEnabled: true
            highlighted: box.highlightedIndex === index
            text: modelData

            Accessible.role: Accessible.ListItem
            Accessible.name: modelData
            Accessible.selected: modelData === control.value

            background: Rectangle {
                color: option.modelData === control.value
                       ? Theme.alpha(Theme.scheme.primary, 0.12)
                       : option.highlighted || option.hovered
                         ? Theme.alpha(Theme.scheme.onSurface, 0.08) : "transparent"
            }
            contentItem: AppText {
                text: option.modelData
                textStyle: Theme.type.bodyLarge
                color: Theme.scheme.onSurface
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }

        popup: T.Popup {
            y: box.height + 4
            width: box.width
            implicitHeight: Math.min(list.contentHeight + 16, 360)
            padding: 8
            closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent

            background: Rectangle {
                radius: 12
                color: Theme.scheme.surfaceContainer
                border.width: 1
                border.color: Theme.scheme.outlineVariant
            }
            contentItem: ListView {
                id: list
                clip: true
                implicitHeight: contentHeight
                model: box.popup.visible ? box.delegateModel : null
                currentIndex: box.highlightedIndex
                boundsBehavior: Flickable.StopAtBounds
            }
        }
    }

    Rectangle {
        // The label's notch in the border.
        visible: control.floated
        x: labelText.x - 4
        y: -height / 2
        width: labelText.width + 8
        height: labelText.implicitHeight
        color: Theme.palette.card
    }
    AppText {
        id: labelText
        objectName: "dropdownLabel"
        x: control.floated ? 12 : 16
        y: control.floated ? -implicitHeight / 2 : (box.height - implicitHeight) / 2
        width: Math.min(implicitWidth, box.width - x - 48)
        visible: control.floated || box.currentIndex < 0
        elide: Text.ElideRight
        text: control.label
        textStyle: control.floated ? Theme.type.bodySmall : Theme.type.bodyLarge
        color: control.accentColor
        Accessible.ignored: true
    }

    Item {
        id: footer
        y: box.height
        width: parent.width
        height: errorLine.visible ? errorLine.implicitHeight + 4 : 0

        AppText {
            id: errorLine
            objectName: "dropdownError"
            x: 16
            y: 4
            width: Math.max(0, parent.width - 32)
            visible: text !== ""
            text: control.errorText
            textStyle: Theme.type.bodySmall
            color: Theme.scheme.error
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignTop
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
}
