// A group of a gallery section: a heading with a line under it, then its examples.
import QtQuick
import Tandrel

Column {
    id: group

    property string title
    default property alias content: body.data

    spacing: Theme.spacing.medium
    bottomPadding: 32

    AppText {
        width: group.width
        text: group.title
        textStyle: Theme.type.titleMedium
    }
    Rectangle {
        width: group.width
        height: 1
        color: Theme.palette.hairline
    }
    Item {
        width: 1
        height: 4
    }
    Column {
        id: body
        width: group.width
        spacing: Theme.spacing.large
    }
}
