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
        editorSheet: editorSheet
    }

    Component {
        id: editorSheet
        OutcomeEditor {
            input: sectionState.editorInput
        }
    }

    // One outcome: its texts, then its buttons beside them from 520 px, under them below.
    component OutcomeRowView: Item {
        id: row

        required property var modelData
        required property int index
        // Inline components do not see the file's ids: the list's state comes in here.
        property CohortOutcomesSectionState outcomes
        readonly property bool wide: width >= 520
        readonly property real actionsWidth: modelData.archived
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
            spacing: 2

            AppText {
                objectName: "outcomeTitle"
                width: parent.width
                text: row.modelData.title
                textStyle: Theme.type.titleSmall
                color: row.modelData.archived ? Theme.scheme.onSurfaceVariant : Theme.scheme.onSurface
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignTop
            }
            AppText {
                visible: text !== ""
                width: parent.width
                text: row.modelData.description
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
                visible: row.modelData.archived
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
                visible: row.modelData.archived
                iconName: "unarchive"
                tooltip: row.modelData.restoreTooltip
                enabled: row.modelData.restoreEnabled
                onClicked: row.outcomes.setActive(row.modelData.id, true)
            }
            AppIconButton {
                objectName: "moveUpButton"
                visible: !row.modelData.archived
                iconName: "arrow_upward"
                tooltip: row.modelData.upTooltip
                enabled: row.modelData.upEnabled
                onClicked: row.outcomes.move(row.modelData.id, -1)
            }
            AppIconButton {
                objectName: "moveDownButton"
                visible: !row.modelData.archived
                iconName: "arrow_downward"
                tooltip: row.modelData.downTooltip
                enabled: row.modelData.downEnabled
                onClicked: row.outcomes.move(row.modelData.id, 1)
            }
            AppIconButton {
                objectName: "editButton"
                visible: !row.modelData.archived
                iconName: "edit"
                tooltip: row.modelData.editTooltip
                enabled: row.modelData.editEnabled
                onClicked: row.outcomes.edit(row.modelData.id)
            }
            AppIconButton {
                objectName: "archiveButton"
                visible: !row.modelData.archived
                iconName: "archive"
                tooltip: row.modelData.archiveTooltip
                enabled: row.modelData.archiveEnabled
                onClicked: row.outcomes.setActive(row.modelData.id, false)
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
            spacing: 12

            // The list's own progress while a row's change is in flight.
            Rectangle {
                id: progress
                objectName: "outcomesProgress"
                visible: sectionState.busy
                width: parent.width
                height: 4
                radius: 2
                clip: true
                color: Theme.scheme.surfaceContainerHighest
                Accessible.role: Accessible.ProgressBar
                Accessible.name: StateViews.loadingLabel

                Rectangle {
                    id: bar
                    height: parent.height
                    width: Math.max(24, progress.width * 0.4)
                    radius: 2
                    color: Theme.scheme.primary
                    x: Theme.reducedMotion ? 0 : -width
                }
                NumberAnimation {
                    target: bar
                    property: "x"
                    from: -bar.width
                    to: progress.width
                    duration: 1200
                    loops: Animation.Infinite
                    easing.type: Easing.InOutQuad
                    running: progress.visible && !Theme.reducedMotion
                }
            }

            SurfaceCard {
                objectName: "outcomesCard"
                width: parent.width
                topPadding: sectionState.isEmpty ? Theme.dims.cardPadding : 4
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
                enabled: sectionState.addEnabled
                onClicked: sectionState.edit("")
            }
        }
    }
}
