// A person's avatar, then their name and an optional muted subtitle; an optional trailing
// item after them.
import QtQuick
import QtQuick.Layouts
import Tandrel

RowLayout {
    id: header

    // A personItem (or a person map): its id, name and initials are shown.
    property var person
    property string subtitle
    property real avatarSize: Theme.dims.avatarSize
    property var nameStyle: Theme.type.bodyMedium
    default property alias trailing: trailingSlot.data

    spacing: Theme.spacing.medium

    PersonAvatar {
        person: header.person
        size: header.avatarSize
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: Theme.spacing.hairline

        AppText {
            Layout.fillWidth: true
            text: header.person && header.person.name !== undefined ? header.person.name : ""
            textStyle: header.nameStyle
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AddressText {
            objectName: "personHeaderSubtitle"
            Layout.fillWidth: true
            visible: header.subtitle !== ""
            value: header.subtitle
            textStyle: Theme.type.bodySmall
            color: Theme.scheme.onSurfaceVariant
            // A narrow window breaks a long line (a date with its time range, an address)
            // rather than cut it.
            elide: Text.ElideRight
            maximumLineCount: 2
        }
    }
    Item {
        id: trailingSlot
        visible: children.length > 0
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
