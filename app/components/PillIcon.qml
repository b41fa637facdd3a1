// The icon in front of a Pill's text, made the first time the pill has one.
import QtQuick
import Tandrel

Icon {
    required property QtObject decoration
    readonly property Item pill: decoration.owner

    x: Theme.chipPaddingX
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    visible: pill.iconName !== ""
    name: pill.iconName
    filled: pill.iconFilled
    size: pill.iconSize
    color: pill.tone.foreground
}
