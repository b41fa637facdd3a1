// The card at the head of a session's page: the status pill, the headline, then the day and
// the time when the session has a start. A page adds its own rows below (they go into the
// card's column) and may put one item at the far end of the pill's row.
import QtQuick
import QtQuick.Layouts
import Tandrel

SurfaceCard {
    id: card

    default property alias rows: facts.data
    // The status by its declared name ("pending", "inProgress", ...).
    property string status
    property string headline
    // Both empty without a scheduled start; then neither is shown.
    property string dateLine
    property string timeLine
    // Items at the far end of the pill's row (the other person's avatar, say).
    property alias besidePill: pillRow.data

    ColumnLayout {
        id: facts
        spacing: Theme.spacing.medium

        RowLayout {
            id: pillRow
            Layout.fillWidth: true
            spacing: Theme.spacing.medium

            SessionStatusPill {
                objectName: "statusPill"
                Layout.alignment: Qt.AlignVCenter
                status: card.status
            }
            Item { Layout.fillWidth: true }
        }
        AppText {
            objectName: "headline"
            Layout.fillWidth: true
            text: card.headline
            textStyle: Theme.isCompact ? Theme.type.titleLarge : Theme.type.headlineSmall
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        ColumnLayout {
            Layout.fillWidth: true
            visible: card.dateLine !== ""
            spacing: Theme.spacing.hairline

            AppText {
                objectName: "dateLine"
                Layout.fillWidth: true
                text: card.dateLine
                textStyle: Theme.type.titleMedium
                wrapMode: Text.Wrap
            }
            AppText {
                objectName: "timeLine"
                Layout.fillWidth: true
                text: card.timeLine
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
    }
}
