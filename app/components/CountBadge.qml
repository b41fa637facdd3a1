// A small count badge in the error colours, as on an icon button; the count in full.
import QtQuick
import Tandrel

Rectangle {
    id: badge

    property int count: 0

    visible: count > 0
    implicitHeight: 16
    implicitWidth: Math.max(16, label.implicitWidth + 8)
    radius: height / 2
    color: Theme.scheme.error
    Accessible.ignored: true

    AppText {
        id: label
        anchors.centerIn: parent
        text: String(badge.count)
        textStyle: Theme.type.labelSmall
        color: Theme.scheme.onError
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1
    }
}
