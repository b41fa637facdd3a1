// A section's heading: the title (read out as a header) with an optional count after two
// blanks in a lighter colour, an optional muted subtitle below, and an optional trailing
// item (a button) at the right end.
import QtQuick
import QtQuick.Layouts
import Tandrel

Item {
    id: header

    property string title
    property string subtitle
    // -1 shows no count; 0 and above are shown.
    property int count: -1
    property real topPadding: Theme.dims.sectionGap
    default property alias trailing: trailingSlot.data
    // The narrowest the title and subtitle are given beside the trailing item; on a header
    // narrower than that the item goes under them instead of squeezing them into a column.
    property real minimumTextWidth: 220
    readonly property bool stacked: trailingSlot.visible
        && width - trailingSlot.implicitWidth - Theme.dims.gap < minimumTextWidth

    implicitWidth: row.implicitWidth
    implicitHeight: topPadding + row.implicitHeight

    GridLayout {
        id: row
        y: header.topPadding
        width: header.width
        columns: header.stacked ? 1 : 2
        columnSpacing: Theme.dims.gap
        rowSpacing: Theme.spacing.small

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: Theme.spacing.hairline

            Item {
                id: titleRow
                Layout.fillWidth: true
                implicitWidth: titleText.implicitWidth + (countText.visible ? countText.implicitWidth : 0)
                implicitHeight: titleText.implicitHeight
                Accessible.role: Accessible.Heading
                Accessible.name: header.count >= 0 ? header.title + "  " + header.count : header.title

                AppText {
                    id: titleText
                    width: Math.max(0, Math.min(implicitWidth, titleRow.width
                                                - (countText.visible ? countText.implicitWidth : 0)))
                    text: header.title
                    textStyle: Theme.type.titleLarge
                    weight: 700
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.ignored: true
                }
                AppText {
                    id: countText
                    objectName: "sectionHeaderCount"
                    x: titleText.width
                    visible: header.count >= 0
                    text: "  " + header.count
                    textStyle: Theme.type.titleLarge
                    weight: 500
                    color: Theme.scheme.onSurfaceVariant
                    Accessible.ignored: true
                }
            }
            AppText {
                Layout.fillWidth: true
                visible: header.subtitle !== ""
                text: header.subtitle
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
        Item {
            id: trailingSlot
            objectName: "sectionHeaderTrailing"
            // A text button's label, not its padded press area, lines up with the header's
            // edge: the right one beside the title, the left one under it.
            readonly property real textInset: children.length === 1 && children[0].isText === true
                ? Theme.textButtonPaddingX : 0
            Layout.alignment: header.stacked ? Qt.AlignLeft : Qt.AlignVCenter
            Layout.leftMargin: header.stacked ? -textInset : 0
            Layout.rightMargin: header.stacked ? 0 : -textInset
            visible: children.length > 0
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
}
