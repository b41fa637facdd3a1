// A labelled value: a muted icon badge, then the label (small, muted) over the value.
import QtQuick
import QtQuick.Layouts
import Tandrel

RowLayout {
    id: row

    property string iconName
    property string label
    property string value

    spacing: 12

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
        AppText {
            id: valueText
            objectName: "infoRowValue"
            // An e-mail address that does not fit breaks after its "@" rather than wherever
            // the line runs out (which can leave a letter or two alone on the next line).
            readonly property bool address: /^[^\s@]+@[^\s@]+$/.test(row.value)
            Layout.fillWidth: true
            text: address && addressMetrics.advanceWidth > width
                ? row.value.replace("@", "@\u200B") : row.value
            textStyle: Theme.type.bodyLarge
            wrapMode: Text.Wrap
            Accessible.name: row.value

            TextMetrics {
                id: addressMetrics
                font: valueText.font
                text: valueText.address ? row.value : ""
            }
        }
    }
}
