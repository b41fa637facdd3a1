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

    // The initials at 36 % of the size with an 8 % margin; initials too big for the circle's
    // square with that margin (long initials) are scaled down, keeping their proportions.
    AppText {
        id: label
        readonly property real margin: 2 * avatar.size * 0.08
        anchors.centerIn: parent
        scale: implicitWidth + margin > 0 && implicitHeight + margin > 0
            ? Math.min(1, avatar.size / (implicitWidth + margin),
                       avatar.size / (implicitHeight + margin))
            : 1
        text: avatar.initials
        color: avatar.tone.foreground
        font: Theme.fontFor(Theme.type.titleMedium, 700, avatar.size * 0.36)
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1
        // The person's name stands beside the avatar.
        decorative: true
    }
}
