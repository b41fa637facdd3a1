// A programme's outcomes: a card with one row per outcome (archived ones muted, with their
// restore button) or the empty state, and "Add outcome" under it. Changes started from a row
// show a thin progress bar above everything and disable every button until they answer.
//
//     CohortOutcomesSection { cohortId: cohort.id }
import QtQuick
import Tandrel

Item {
    id: section

    property string cohortId
    readonly property CohortOutcomesSectionState outcomesState: sectionState

    implicitWidth: view.implicitWidth
    implicitHeight: view.implicitHeight

    CohortOutcomesSectionState {
        id: sectionState
        cohortId: section.cohortId
        editor.component: editorSheet
    }

    Component {
        id: editorSheet
        OutcomeEditor {
            input: sectionState.editor.input
        }
    }

    // One outcome: its texts, then its buttons beside them from 520 px, under them below.
    component OutcomeRowView: Item {
        id: row

        required property int index
        required property string outcomeId
        required property string title
        required property string description
        required property bool archived
        required property bool upEnabled
        required property bool downEnabled
        required property bool editEnabled
        required property bool archiveEnabled
        required property bool restoreEnabled
        required property string upTooltip
        required property string downTooltip
        required property string editTooltip
        required property string archiveTooltip
        required property string restoreTooltip
        // Inline components do not see the file's ids: the list's state comes in here.
        property CohortOutcomesSectionState outcomes
        readonly property bool wide: width >= 520
        readonly property real actionsWidth: row.archived
            ? archivedPill.implicitWidth + 4 + Theme.iconButtonSize
            : 4 * Theme.iconButtonSize

        implicitHeight: 24 + (wide ? Math.max(texts.implicitHeight, actions.height)
                                   : texts.implicitHeight + 4 + actions.height)

        Rectangle {
            visible: row.index > 0
            width: parent.width
            height: 1
            color: Theme.palette.hairline
        }

        Column {
            id: texts
            y: row.wide ? Math.max(12, (row.height - implicitHeight) / 2) : 12
            width: row.wide ? Math.max(0, row.width - row.actionsWidth - 12) : row.width
            spacing: Theme.spacing.hairline

            AppText {
                objectName: "outcomeTitle"
                width: parent.width
                text: row.title
                textStyle: Theme.type.titleSmall
                color: row.archived ? Theme.scheme.onSurfaceVariant : Theme.scheme.onSurface
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignTop
            }
            AppText {
                visible: text !== ""
                width: parent.width
                text: row.description
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignTop
            }
        }

        Flow {
            id: actions
            width: Math.min(row.width, row.actionsWidth)
            x: row.width - width
            y: row.wide ? (row.height - height) / 2 : texts.y + texts.implicitHeight + 4
            spacing: 0

            // The pill, centred on the buttons' height.
            Item {
                visible: row.archived
                width: archivedPill.implicitWidth + 4
                height: Theme.iconButtonSize

                Pill {
                    id: archivedPill
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.outcomes ? row.outcomes.archivedLabel : ""
                    tone: Theme.palette.neutral
                }
            }
            AppIconButton {
                objectName: "restoreButton"
                visible: row.archived
                iconName: "unarchive"
                tooltip: row.restoreTooltip
                enabled: row.restoreEnabled
                onClicked: row.outcomes.setActive(row.outcomeId, true)
            }
            AppIconButton {
                objectName: "moveUpButton"
                visible: !row.archived
                iconName: "arrow_upward"
                tooltip: row.upTooltip
                enabled: row.upEnabled
                onClicked: row.outcomes.move(row.outcomeId, -1)
            }
            AppIconButton {
                objectName: "moveDownButton"
                visible: !row.archived
                iconName: "arrow_downward"
                tooltip: row.downTooltip
                enabled: row.downEnabled
                onClicked: row.outcomes.move(row.outcomeId, 1)
            }
            AppIconButton {
                objectName: "editButton"
                visible: !row.archived
                iconName: "edit"
                tooltip: row.editTooltip
                enabled: row.editEnabled
                onClicked: row.outcomes.edit(row.outcomeId)
            }
            AppIconButton {
                objectName: "archiveButton"
                visible: !row.archived
                iconName: "archive"
                tooltip: row.archiveTooltip
                enabled: row.archiveEnabled
                onClicked: row.outcomes.setActive(row.outcomeId, false)
            }
        }
    }

    AsyncView {
        id: view
        width: parent.width
        compact: true
        state: sectionState.view
        reloadKey: section.cohortId

        Column {
            spacing: Theme.spacing.medium

            // The list's own progress while a row's change is in flight.
            LinearProgress {
                id: progress
                objectName: "outcomesProgress"
                visible: sectionState.actions.busy
                width: parent.width
                trackColor: Theme.scheme.surfaceContainerHighest
                Accessible.name: StateViews.loadingLabel
            }

            SurfaceCard {
                objectName: "outcomesCard"
                width: parent.width
                topPadding: sectionState.isEmpty ? Theme.dims.cardPadding : Theme.spacing.tight
                bottomPadding: topPadding

                Column {
                    EmptyState {
                        visible: sectionState.isEmpty
                        width: parent.width
                        compact: true
                        icon: "flag"
                        title: sectionState.emptyTitle
                        message: sectionState.emptyMessage
                    }
                    Repeater {
                        model: sectionState.rows
                        delegate: OutcomeRowView {
                            width: parent.width
                            outcomes: sectionState
                        }
                    }
                }
            }

            AppButton {
                objectName: "addOutcomeButton"
                kind: "tonal"
                iconName: "add"
                text: sectionState.addLabel
                enabled: !sectionState.actions.busy
                onClicked: sectionState.edit("")
            }
        }
    }
}
