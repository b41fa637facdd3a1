// Text in one of the theme's styles; always plain text, so names and messages from users or
// the backend are never read as markup.
import QtQuick
import Tandrel

Text {
    property var textStyle: Theme.type.bodyMedium
    property int weight: -1

    font: Theme.fontFor(textStyle, weight)
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.round(textStyle.lineHeightPx)
    verticalAlignment: Text.AlignVCenter
    color: Theme.scheme.onSurface
    textFormat: Text.PlainText
}
