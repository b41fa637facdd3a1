// A text set into a low surface with rounded corners (notes, quoted reasons).
import QtQuick
import Tandrel

Rectangle {
    id: panel

    property string text
    property real padding: Theme.spacing.large

    implicitWidth: label.implicitWidth + 2 * padding
    implicitHeight: label.implicitHeight + 2 * padding
    radius: 12
    color: Theme.scheme.surfaceContainerLow

    AppText {
        id: label
        x: panel.padding
        y: panel.padding
        width: panel.width - 2 * panel.padding
        text: panel.text
        textStyle: Theme.type.bodyMedium
        wrapMode: Text.Wrap
    }
}
