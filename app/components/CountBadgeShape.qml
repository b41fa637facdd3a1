// What a CountBadge draws once it first has a count.
import QtQuick
import Tandrel

Rectangle {
    id: badge

    required property CountBadge decoration

    x: decoration.icon ? decoration.icon.x + decoration.icon.width - width / 2 - 2 : 0
    y: decoration.icon ? decoration.icon.y - 4 : 0
    visible: decoration.count > 0
    implicitHeight: 16
    implicitWidth: Math.max(16, label.implicitWidth + 8)
    radius: height / 2
    color: Theme.scheme.error
    Accessible.ignored: true

    AppText {
        id: label
        anchors.centerIn: parent
        text: String(badge.decoration.count)
        textStyle: Theme.type.labelSmall
        color: Theme.scheme.onError
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1
    }
}
