// A fully rounded label on a tone: an optional icon, then the text in the tone's foreground,
// on one line, as narrow as its content.
import QtQuick
import Tandrel

Rectangle {
    id: pill

    property string text
    property var tone: Theme.palette.neutral
    property string iconName: ""
    property bool iconFilled: false

    readonly property real iconSize: 14
    readonly property real leadWidth: iconName !== "" ? iconSize + Theme.spacing.tight : 0

    implicitWidth: leadWidth + label.implicitWidth + 2 * Theme.chipPaddingX
    implicitHeight: Math.max(24, Math.max(iconName !== "" ? iconSize : 0, label.implicitHeight)
                                 + 2 * Theme.chipPaddingY)
    radius: height / 2
    color: tone.background
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    // The icon (PillIcon), made the first time the pill has one, then the text, each centred
    // on the pill's height.
    OnDemandDecoration {
        readonly property Item owner: pill
        shapeType: "PillIcon"
        needed: pill.iconName !== ""
    }
    AppText {
        id: label
        x: Theme.chipPaddingX + pill.leadWidth
        anchors.verticalCenter: parent.verticalCenter
        // Cut with an ellipsis when the pill is narrower than its content.
        width: Math.max(0, Math.min(implicitWidth,
                                    pill.width - 2 * Theme.chipPaddingX - pill.leadWidth))
        text: pill.text
        textStyle: Theme.type.labelMedium
        weight: 600
        color: pill.tone.foreground
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.ignored: true
    }
}
