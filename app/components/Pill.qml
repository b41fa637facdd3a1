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

    // Not `leading.visible`: that turns false whenever an ancestor is hidden.
    readonly property real leadWidth: iconName !== "" ? leading.width + Theme.spacing.tight : 0

    implicitWidth: leadWidth + label.implicitWidth + 2 * Theme.chipPaddingX
    implicitHeight: Math.max(24, Math.max(iconName !== "" ? leading.height : 0, label.implicitHeight)
                                 + 2 * Theme.chipPaddingY)
    radius: height / 2
    color: tone.background
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    // The icon, then the text, each centred on the pill's height.
    Icon {
        id: leading
        x: Theme.chipPaddingX
        anchors.verticalCenter: parent.verticalCenter
        visible: pill.iconName !== ""
        name: pill.iconName
        filled: pill.iconFilled
        size: 14
        color: pill.tone.foreground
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
