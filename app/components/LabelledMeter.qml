// A label with its value at the end of the line, and under them a meter of the fraction;
// read out as one node, "<label>: <value>".
import QtQuick
import Tandrel

Column {
    id: meter

    property string label
    property string value
    property real fraction: 0
    property color color: Theme.scheme.primary

    spacing: Theme.spacing.compact
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    Item {
        width: meter.width
        // A narrow line wraps the label rather than cutting it short.
        implicitHeight: Math.max(labelText.height, valueText.implicitHeight)
        implicitWidth: Math.ceil(labelMetrics.advanceWidth) + 8 + valueText.implicitWidth

        AppText {
            id: labelText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, parent.width - valueText.width - 8)
            text: meter.label
            textStyle: Theme.type.bodyMedium
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        // The label's one-line width, apart from the wrapped text's own implicit width, which
        // follows the width it is given.
        TextMetrics {
            id: labelMetrics
            font: labelText.font
            text: meter.label
        }
        AppText {
            id: valueText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: meter.value
            textStyle: Theme.type.titleSmall
            Accessible.ignored: true
        }
    }
    MeterBar {
        width: meter.width
        height: 10
        fraction: meter.fraction
        color: meter.color
    }
}
