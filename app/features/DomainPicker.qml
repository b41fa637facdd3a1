// The interest-area chooser of the registration and profile forms: one filter chip per area,
// selected by the set the parent gives. A tap hands the parent a changed copy (changed(ids))
// and becomes the field's value; the parent keeps the set and passes it back. Validation is
// run by the form (validate()) on the set the parent gave; its message stands under the chips.
//
//     DomainPicker {
//         domains: state.domains               // a DomainModel, in the order shown
//         selectedIds: state.domainIds
//         validator: ids => state.domainsError(ids)
//         onChanged: ids => state.domainIds = ids
//     }
import QtQuick
import Tandrel

Column {
    id: picker

    // A DomainModel, or any list model with `domainId` and `name` roles.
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
    // Hands the keyboard to the first chip (a refused form points at the picker this way).
    function focusFirstChip() {
        const chip = chips.count > 0 ? chips.itemAt(0) : null
        if (chip) chip.forceActiveFocus(Qt.TabFocusReason)
    }

    DomainPickerState {
        id: pickerState
        domains: picker.domains
        selectedIds: picker.selectedIds || []
        validator: picker.validator
        onChanged: ids => picker.changed(ids)
    }

    Flow {
        width: picker.width
        spacing: Theme.spacing.small

        Repeater {
            id: chips
            model: pickerState.chips
            delegate: AppChip {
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

    ErrorLine {
        objectName: "domainPickerError"
        width: picker.width
        visible: text !== ""
        topPadding: Theme.spacing.small
        text: pickerState.errorText
        verticalAlignment: Text.AlignTop
    }
}
