// A figure with its label in a card: an icon badge, the value large, the label and an
// optional caption. With a tone, the card takes the tone's fill and everything its
// foreground. Read out as one node, "<label>: <value>" and ". <caption>" when there is one.
// A clickable tile is that one button, with a forward arrow opposite its icon.
import QtQuick
import Tandrel

SurfaceCard {
    id: tile

    property string label
    property string value
    property string iconName
    // A tonePair, or undefined for the card's usual colours.
    property var tone: undefined
    property string caption: ""

    readonly property bool toned: tone !== undefined && tone !== null
    readonly property color textColor: toned ? tone.foreground : Theme.scheme.onSurface

    color: toned ? tone.background : Theme.palette.card
    padding: Theme.isCompact ? Theme.spacing.large : Theme.dims.cardPadding - 4
    accessibleLabel: label + ": " + value + (caption !== "" ? ". " + caption : "")
    Accessible.role: clickable ? Accessible.Button : Accessible.StaticText
    Accessible.name: accessibleLabel

    Column {
        spacing: 0

        // As wide as the badge, so the tile's width never follows its own content; the
        // arrow stands at the far end of the card.
        Item {
            width: badge.width
            height: badge.height

            IconBadge {
                id: badge
                objectName: "metricIcon"
                iconName: tile.iconName
                size: Theme.isCompact ? 32 : 36
                tone: tile.toned ? { background: Theme.alpha(tile.tone.foreground, 0.12),
                                     foreground: tile.tone.foreground }
                                 : Theme.palette.accent
            }
            Icon {
                objectName: "metricArrow"
                x: tile.availableWidth - width
                anchors.verticalCenter: parent.verticalCenter
                visible: tile.clickable
                name: "chevron_right"
                size: 20
                color: tile.toned ? tile.tone.foreground : Theme.scheme.onSurfaceVariant
            }
        }
        Item { width: 1; height: 12 }
        AppText {
            objectName: "metricValue"
            width: Math.min(implicitWidth, tile.availableWidth)
            text: tile.value
            textStyle: Theme.type.headlineMedium
            color: tile.textColor
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.ignored: true
        }
        Item { width: 1; height: 2 }
        // Wrapping texts take their one-line width from metrics: their own implicit width
        // changes as they wrap, which would feed back into their width.
        AppText {
            id: labelText
            // Its natural width from the metrics: a wrapping text's own implicit width follows
            // its width, which would loop while the tile is being laid out.
            width: Math.min(Math.ceil(labelMetrics.advanceWidth) + 1, tile.availableWidth)
            text: tile.label
            textStyle: Theme.type.bodyMedium
            color: tile.textColor
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        Item { width: 1; height: 4; visible: tile.caption !== "" }
        AppText {
            id: captionText
            width: Math.min(Math.ceil(captionMetrics.advanceWidth) + 1, tile.availableWidth)
            visible: tile.caption !== ""
            text: tile.caption
            textStyle: Theme.type.bodySmall
            color: tile.textColor
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        TextMetrics {
            id: labelMetrics
            font: labelText.font
            text: tile.label
        }
        TextMetrics {
            id: captionMetrics
            font: captionText.font
            text: tile.caption
        }
    }
}
