// A rounded square holding an icon in a tone (the accent tone unless given).
import QtQuick
import Tandrel

Rectangle {
    id: badge

    property string iconName
    property real size: 40
    property var tone: Theme.palette.accent

    implicitWidth: size
    implicitHeight: size
    radius: size * 0.3
    color: tone.background
    Accessible.ignored: true

    Icon {
        anchors.centerIn: parent
        name: badge.iconName
        size: badge.size * 0.55
        color: badge.tone.foreground
    }
}
