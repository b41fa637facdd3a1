// A person's initials on a circle in that person's avatar tone; hidden from screen readers.
import QtQuick
import Tandrel

Rectangle {
    id: avatar

    property string personId
    property string initials
    property real size: Theme.dims.avatarSize

    readonly property var tone: Theme.avatarFor(personId)

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    radius: size / 2
    color: tone.background
    Accessible.ignored: true

    AppText {
        anchors.centerIn: parent
        width: avatar.size * 0.84
        horizontalAlignment: Text.AlignHCenter
        text: avatar.initials
        color: avatar.tone.foreground
        font: Theme.fontFor(Theme.type.titleMedium, 700, avatar.size * 0.36)
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 6
    }
}
