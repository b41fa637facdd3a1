// The interest-area chooser of the registration and profile forms: one filter chip per area,
// selected by the set the parent gives. A tap hands the parent a changed copy (changed(ids))
// and becomes the field's value; the parent keeps the set and passes it back. Validation is
// run by the form (validate()) on the set the parent gave; its message stands under the chips.
//
//     DomainPicker {
//         domains: state.domains               // a DomainListModel, in the order shown
//         selectedIds: state.domainIds
//         validator: ids => state.domainsError(ids)
//         onChanged: ids => state.domainIds = ids
//     }
import QtQuick
import QtQuick.Templates as T
import Tandrel

Column {
    id: picker

    // A DomainListModel, or any list model with `domainId` and `name` roles.
    property QtObject domains: null
    property var selectedIds: []
    // (ids) -> the message to show, or null/"" when the set is acceptable.
    property var validator: null
    readonly property var value: pickerState.value
    readonly property string errorText: pickerState.errorText

    signal changed(var ids)

    function validate() {
        return pickerState.validate()
    }

    DomainPickerState {
        id: pickerState
        domains: picker.domains
        selectedIds: picker.selectedIds || []
        validator: picker.validator
        onChanged: ids => picker.changed(ids)
    }

    component FilterChip: T.AbstractButton {
        id: chip
        ReturnKey.presses: true

        property bool selected: false
        readonly property var tone: Theme.palette.accent

        implicitHeight: Theme.dims.controlHeight
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        leftPadding: (selected ? 8 : 12) + Theme.chipPaddingX
        rightPadding: 12 + Theme.chipPaddingX
        topPadding: Theme.chipPaddingY
        bottomPadding: Theme.chipPaddingY
        spacing: 8
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.CheckBox
        Accessible.checkable: true
        Accessible.checked: selected
        Accessible.name: text

        contentItem: Row {
            spacing: chip.spacing
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.selected
                name: "check"
                size: 18
                color: chip.tone.foreground
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                textStyle: Theme.type.labelLarge
                color: chip.selected ? chip.tone.foreground : Theme.scheme.onSurface
                maximumLineCount: 1
                Accessible.ignored: true
            }
        }

        background: Rectangle {
            radius: height / 2
            color: chip.selected ? chip.tone.background : Theme.palette.card
            border.width: 1
            border.color: chip.selected ? chip.tone.background : Theme.scheme.outlineVariant

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: chip.selected ? chip.tone.foreground : Theme.scheme.onSurface
                opacity: chip.pressed ? 0.12 : chip.visualFocus ? 0.12 : chip.hovered ? 0.08 : 0
            }
            FocusRing {
                shown: chip.visualFocus
                shapeRadius: parent.radius
            }
        }
    }

    Flow {
        width: picker.width
        spacing: 8

        Repeater {
            model: pickerState.chips
            delegate: FilterChip {
                required property string domainId
                required property string name
                required property bool isSelected
                objectName: "domainChip"
                text: name
                selected: isSelected
                onClicked: pickerState.toggle(domainId, !isSelected)
            }
        }
    }

    AppText {
        objectName: "domainPickerError"
        width: picker.width
        visible: text !== ""
        leftPadding: 4
        topPadding: 8
        text: pickerState.errorText
        textStyle: Theme.type.bodySmall
        color: Theme.scheme.error
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignTop
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
