// Centres its content at the top within a maximum width (plus the page padding on both
// sides); padded, it also insets the content by the page padding.
import QtQuick
import Tandrel

Item {
    id: frame

    property real maxWidth: 1440
    property bool padded: false
    default property alias content: inner.data
    readonly property alias contentWidth: inner.width

    implicitHeight: inner.children.length > 0 ? inner.children[0].implicitHeight : 0

    Item {
        id: inner
        readonly property real frameWidth: Math.min(frame.width, frame.maxWidth + 2 * Theme.dims.pagePadding)
        readonly property real inset: frame.padded ? Theme.dims.pagePadding : 0
        x: Math.max(0, (frame.width - frameWidth) / 2) + inset
        width: Math.max(0, frameWidth - 2 * inset)
        height: frame.height
    }
}
