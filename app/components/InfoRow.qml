// A labelled value: a muted icon badge, then the label (small, muted) over the value.
//
// The texts stand in a Column, not a layout: a value that wraps takes its height from the
// width it is given at once, where a layout would keep the height it asked for before it knew
// the width, and the rows below it would be drawn over it.
import QtQuick
import Tandrel

Item {
    id: row

    property string iconName
    property string label
    property string value

    readonly property real spacing: Theme.spacing.medium

    implicitWidth: badge.width + spacing + Math.max(labelText.implicitWidth, valueText.implicitWidth)
    implicitHeight: Math.max(badge.height, texts.height)

    IconBadge {
        id: badge
        anchors.verticalCenter: parent.verticalCenter
        iconName: row.iconName
        size: Theme.isCompact ? 36 : 40
        tone: Theme.palette.neutral
    }
    Column {
        id: texts
        x: badge.width + row.spacing
        width: Math.max(0, row.width - x)
        anchors.verticalCenter: parent.verticalCenter

        AppText {
            id: labelText
            width: parent.width
            text: row.label
            textStyle: Theme.type.labelMedium
            color: Theme.scheme.onSurfaceVariant
            elide: Text.ElideRight
        }
        AddressText {
            id: valueText
            objectName: "infoRowValue"
            width: parent.width
            value: row.value
            textStyle: Theme.type.bodyLarge
        }
    }
}
