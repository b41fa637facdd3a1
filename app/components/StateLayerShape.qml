// What a StateLayer draws once its control was first hovered, pressed or focused.
import QtQuick
import Tandrel

Rectangle {
    required property StateLayer decoration
    readonly property var levels: decoration.quiet ? Theme.quietStates : Theme.states

    objectName: decoration.objectName
    anchors.fill: decoration.anchors.fill
    anchors.centerIn: decoration.anchors.centerIn
    width: decoration.width
    height: decoration.height
    radius: decoration.radius
    color: decoration.color
    visible: decoration.visible
    opacity: !decoration.target || !decoration.target.enabled ? 0
        : decoration.pressed ? levels.press : decoration.focused ? levels.focus
        : decoration.hovered ? levels.hover : 0
}
