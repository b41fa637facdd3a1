// Text in one of the theme's styles; always plain text, so names and messages from users or
// the backend are never read as markup. Screen readers read it as a static text, unless it is
// decorative (it then stays out of the accessibility tree) or a composite that holds it reads
// it as part of its own name (it then sets Accessible.ignored).
import QtQuick
import Tandrel

Text {
    property var textStyle: Theme.type.bodyMedium
    property int weight: -1
    // Says nothing a reader needs (an ornament, a glyph that repeats what its neighbour says).
    property bool decorative: false

    font: Theme.fontFor(textStyle, weight)
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.round(textStyle.lineHeightPx)
    verticalAlignment: Text.AlignVCenter
    color: Theme.scheme.onSurface
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.ignored: decorative
}
