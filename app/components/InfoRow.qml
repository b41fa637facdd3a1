// A labelled value: a muted icon badge, then the label (small, muted) over the value.
import QtQuick
import QtQuick.Layouts
import Tandrel

RowLayout {
    id: row

    property string iconName
    property string label
    property string value

    spacing: Theme.spacing.medium

    IconBadge {
        iconName: row.iconName
        size: Theme.isCompact ? 36 : 40
        tone: Theme.palette.neutral
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0

        AppText {
            Layout.fillWidth: true
            text: row.label
            textStyle: Theme.type.labelMedium
            color: Theme.scheme.onSurfaceVariant
            elide: Text.ElideRight
        }
        AddressText {
            objectName: "infoRowValue"
            Layout.fillWidth: true
            value: row.value
            textStyle: Theme.type.bodyLarge
        }
    }
}
