// Wrapping text for a value that may be an e-mail address: an address that does not fit on
// one line breaks after its "@" rather than wherever the line runs out (which can leave a
// letter or two alone on the next line). Other values wrap as any text does.
//
//     AddressText { Layout.fillWidth: true; value: screen.email }
import QtQuick
import Tandrel

AppText {
    id: label

    property string value
    readonly property bool address: /^[^\s@]+@[^\s@]+$/.test(value)

    text: address && metrics.advanceWidth > width ? value.replace("@", "@\u200B") : value
    wrapMode: Text.Wrap
    // Read out as written, whatever the break.
    Accessible.name: value

    TextMetrics {
        id: metrics
        font: label.font
        text: label.address ? label.value : ""
    }
}
