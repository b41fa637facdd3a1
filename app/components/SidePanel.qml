// The titled card of a page's side column: an icon badge, the title, an optional trailing
// button, then the content.
import QtQuick
import QtQuick.Layouts
import Tandrel

Item {
    id: panel

    property string title
    property string iconName
    property Item trailing: null
    default property alias content: contentHolder.data

    implicitHeight: card.implicitHeight + Theme.dims.gap

    onTrailingChanged: adoptTrailing()
    Component.onCompleted: adoptTrailing()

    function adoptTrailing() {
        if (!trailing) return
        trailing.parent = trailingHolder
        trailing.anchors.verticalCenter = trailingHolder.verticalCenter
    }

    SurfaceCard {
        id: card
        width: panel.width
        padding: Theme.dims.cardPadding

        ColumnLayout {
            spacing: Theme.spacing.large

            // Anchored rather than laid out: the row follows its width and the trailing button
            // even while the page is hidden (a kept page resized while away).
            Item {
                Layout.fillWidth: true
                implicitHeight: Math.max(badge.implicitHeight, heading.implicitHeight)

                IconBadge {
                    id: badge
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: panel.iconName
                    size: 32
                }
                AppText {
                    id: heading
                    anchors.left: badge.right
                    anchors.leftMargin: Theme.spacing.medium
                    anchors.right: trailingHolder.visible ? trailingHolder.left : parent.right
                    anchors.rightMargin: trailingHolder.visible ? Theme.spacing.medium : 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.title
                    textStyle: Theme.type.titleMedium
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.role: Accessible.Heading
                    Accessible.name: panel.title
                }
                Item {
                    id: trailingHolder
                    anchors.right: parent.right
                    // A text button's label, not its padded press area, ends with the content.
                    anchors.rightMargin: panel.trailing && panel.trailing.isText === true
                        ? -Theme.textButtonPaddingX : 0
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: panel.trailing ? panel.trailing.implicitWidth : 0
                    // The button stands centred on the title row without making it taller,
                    // so the panel does not move when the button comes and goes.
                    visible: panel.trailing !== null
                }
            }
            Item {
                id: contentHolder
                Layout.fillWidth: true
                implicitHeight: children.length > 0 ? children[0].implicitHeight : 0
            }
        }
    }
}
