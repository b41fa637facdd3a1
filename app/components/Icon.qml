// A Material Symbols icon drawn in one colour; decorative, so screen readers skip it. A hidden
// icon (or one in a hidden item) loads nothing until it is shown.
import QtQuick
import Tandrel

Image {
    id: icon

    property string name
    property bool filled: false
    property color color: Theme.scheme.onSurfaceVariant
    property real size: Theme.dims.iconSize

    readonly property string colorHex: String(icon.color).substring(1)

    width: size
    height: size
    sourceSize.width: Math.ceil(size * Screen.devicePixelRatio)
    sourceSize.height: Math.ceil(size * Screen.devicePixelRatio)
    source: name === "" || !visible ? "" : "image://icons/" + name + (filled ? "-fill" : "") + "/" + colorHex
    smooth: true
    cache: true
    Accessible.ignored: true
}
