// What a FocusRing draws once it is first shown.
import QtQuick
import Tandrel

Rectangle {
    required property FocusRing decoration

    objectName: decoration.objectName
    anchors.fill: decoration.anchors.fill
    anchors.centerIn: decoration.anchors.centerIn
    anchors.margins: -decoration.gap
    width: decoration.width + 2 * decoration.gap
    height: decoration.height + 2 * decoration.gap
    radius: decoration.shapeRadius > 0 ? decoration.shapeRadius + decoration.gap : 0
    color: "transparent"
    visible: decoration.shown
    border.width: 2
    border.color: decoration.color.a > 0 ? decoration.color : Theme.palette.focusRing
}
