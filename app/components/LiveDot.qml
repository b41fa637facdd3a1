// A "live" marker: a dot in full colour inside a halo of twice its size; decorative.
import QtQuick
import Tandrel

Item {
    id: dot

    property real size: 8
    property color color: Theme.palette.brand.background

    implicitWidth: size * 2
    implicitHeight: size * 2
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.alpha(dot.color, 0.22)
    }
    Rectangle {
        anchors.centerIn: parent
        width: dot.size
        height: dot.size
        radius: width / 2
        color: dot.color
    }
}
