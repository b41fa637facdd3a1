// A small label on the violet tone with rounded corners (an interest area, a skill).
import QtQuick
import Tandrel

Rectangle {
    id: tag

    property string text

    implicitWidth: label.implicitWidth + 2 * Theme.chipPaddingX
    implicitHeight: label.implicitHeight + 2 * Theme.chipPaddingY
    radius: 8
    color: Theme.palette.violet.background
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    AppText {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, tag.width - 2 * Theme.chipPaddingX)
        text: tag.text
        textStyle: Theme.type.labelMedium
        color: Theme.palette.violet.foreground
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.ignored: true
    }
}
