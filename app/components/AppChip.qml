// The application's chip, fully rounded, in four kinds:
// - "filter": one of several that may be on; the accent fill and a tick while selected;
// - "choice": one of a set of which exactly one is on; looks like a filter chip;
// - "action": opens something, with an optional leading icon;
// - "input": a value the user chose, with a trailing cross that removes it (removed()).
// The chip only says it was clicked; its user keeps what is selected. Space and Return
// press it, and the keyboard focus shows as a ring.
//
//     AppChip { kind: "filter"; text: "Data"; selected: state.has("data"); onClicked: ... }
//     AppChip { kind: "input"; text: "Data"; removeTip: "Remove Data filter"; onRemoved: ... }
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.AbstractButton {
    id: chip
    ReturnKey.presses: true

    // "filter", "choice", "action" or "input".
    property string kind: "filter"
    property bool selected: false
    // The leading icon of an action chip.
    property string iconName: ""
    // The tooltip and accessible name of an input chip's cross.
    property string removeTip: ""
    // The height of the tap target; the chip stands centred in it when it is taller.
    property real tapHeight: Theme.dims.controlHeight

    signal removed()

    // The tone of a selected chip, and of a tinted one.
    property var tone: Theme.palette.accent
    // Stands on its tone's background whether or not it is selected (a value shown in a
    // colour of its meaning).
    property bool tinted: false
    readonly property bool toggles: kind === "filter" || kind === "choice"
    readonly property bool lit: toggles && selected
    readonly property bool showsIcon: lit || (kind === "action" && iconName !== "")
    readonly property color labelColor: !enabled ? Theme.alpha(Theme.scheme.onSurface, 0.38)
        : lit || tinted ? tone.foreground : Theme.scheme.onSurface

    implicitHeight: Math.max(tapHeight, Theme.dims.controlHeight)
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    topInset: (height - Theme.dims.controlHeight) / 2
    bottomInset: topInset
    leftPadding: (showsIcon ? Theme.spacing.small : Theme.spacing.medium) + Theme.chipPaddingX
    rightPadding: (kind === "input" ? Theme.spacing.tight : Theme.spacing.medium) + Theme.chipPaddingX
    topPadding: topInset + Theme.chipPaddingY
    bottomPadding: bottomInset + Theme.chipPaddingY
    spacing: Theme.spacing.small
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    // What assistive tools are told. Qt Quick tells a button's role by its own type and
    // checkable flag (a choice chip cannot be told as a radio button), so a chip that can be
    // on is a checkable button, told as a check box; and it puts the button's own checked
    // state over the chip's when accessibility comes on or the button toggles itself on a
    // click: the handler puts the chip's back. Its press and toggle do what a click does.
    checkable: toggles
    checked: lit
    Accessible.role: toggles ? Accessible.CheckBox : Accessible.Button
    Accessible.checkable: toggles
    Accessible.checked: lit
    Accessible.name: text
    Accessible.onCheckedChanged: if (Accessible.checked !== lit)
        Accessible.checked = Qt.binding(() => lit)
    Accessible.onPressAction: if (enabled) clicked()
    Accessible.onToggleAction: if (enabled && toggles) clicked()

    contentItem: Row {
        spacing: chip.spacing
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.showsIcon
            name: chip.lit ? "check" : chip.iconName
            size: 18
            color: chip.lit || !chip.enabled ? chip.labelColor : Theme.scheme.primary
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textStyle: Theme.type.labelLarge
            color: chip.labelColor
            maximumLineCount: 1
            Accessible.ignored: true
        }
        // The cross of an input chip (ChipRemoveButton), made for input chips alone.
        OnDemandDecoration {
            readonly property Item owner: chip
            shapeType: "ChipRemoveButton"
            needed: chip.kind === "input"
        }
    }

    background: Rectangle {
        radius: height / 2
        color: chip.lit || chip.tinted ? chip.tone.background : Theme.palette.card
        border.width: 1
        border.color: chip.lit || chip.tinted ? chip.tone.background : Theme.scheme.outline
        opacity: chip.enabled ? 1 : 0.6

        // An input chip's cross has the state layer; the chip itself does nothing on a tap.
        StateLayer {
            target: chip
            visible: chip.kind !== "input"
            color: chip.labelColor
        }
        FocusRing {
            shown: chip.visualFocus
            shapeRadius: parent.radius
        }
    }
}
