// The logo, optionally with the word mark "Tandrel" and the byline "by Quorvane"; one
// accessible node labelled "Tandrel by Quorvane".
import QtQuick
import Tandrel

Row {
    id: mark

    property real size: 36
    property bool wordMark: false
    property bool byline: false

    spacing: Theme.spacing.small
    Accessible.role: Accessible.StaticText
    Accessible.name: "Tandrel by Quorvane"

    Image {
        anchors.verticalCenter: parent.verticalCenter
        width: mark.size
        height: mark.size
        sourceSize.width: Math.round(3 * mark.size)
        sourceSize.height: Math.round(3 * mark.size)
        source: "image://assets/logo"
        smooth: true
        Accessible.ignored: true
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter
        visible: mark.wordMark
        Accessible.ignored: true

        AppText {
            text: "Tandrel"
            textStyle: Theme.type.titleMedium
            weight: 700
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppText {
            visible: mark.byline
            text: "by Quorvane"
            textStyle: Theme.type.labelSmall
            color: Theme.scheme.onSurfaceVariant
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
