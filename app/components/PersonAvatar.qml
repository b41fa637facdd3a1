// A person's initials on a circle in that person's avatar tone; hidden from screen readers.
// Give either `person` (a person summary map) or `personId` and `initials`.
import QtQuick
import Tandrel

Rectangle {
    id: avatar

    property var person
    property string personId: person && person.id !== undefined ? person.id : ""
    property string initials: person && person.initials !== undefined ? person.initials : ""
    property real size: Theme.dims.avatarSize

    readonly property var tone: Theme.avatarFor(personId)

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    radius: size / 2
    color: tone.background
    Accessible.ignored: true

    // The initials at 36 % of the size with an 8 % margin; a box too big for the circle's
    // square (long initials) is scaled down, keeping its proportions.
    Item {
        id: box
        anchors.centerIn: parent
        width: label.implicitWidth + 2 * avatar.size * 0.08
        height: label.implicitHeight + 2 * avatar.size * 0.08
        scale: width > 0 && height > 0 ? Math.min(1, avatar.size / width, avatar.size / height) : 1

        AppText {
            id: label
            anchors.centerIn: parent
            text: avatar.initials
            color: avatar.tone.foreground
            font: Theme.fontFor(Theme.type.titleMedium, 700, avatar.size * 0.36)
            lineHeightMode: Text.ProportionalHeight
            lineHeight: 1
        }
    }
}
