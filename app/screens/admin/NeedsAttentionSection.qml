// A programme's mentees who need attention: the header with their number, then one row per
// mentee with the reasons as warning pills, the last session and the mentor, and "Evidence";
// or the empty state. Its loading and failure stay inside the section.
//
//     NeedsAttentionSection { cohortId: screen.cohortId }
import QtQuick
import QtQuick.Layouts
import Tandrel

Item {
    id: section

    property string cohortId
    readonly property NeedsAttentionSectionState attentionState: sectionState

    implicitWidth: view.implicitWidth
    implicitHeight: view.implicitHeight

    NeedsAttentionSectionState {
        id: sectionState
        cohortId: section.cohortId
    }

    AsyncView {
        id: view
        width: parent.width
        compact: true
        state: sectionState.view
        reloadKey: section.cohortId

        Column {
            spacing: Theme.spacing.small

            SectionHeader {
                width: parent.width
                title: "Needs attention"
                count: sectionState.count
            }
            SurfaceCard {
                objectName: "needsAttentionCard"
                width: parent.width
                topPadding: sectionState.count === 0 ? Theme.dims.cardPadding : Theme.spacing.tight
                bottomPadding: topPadding

                Column {
                    EmptyState {
                        visible: sectionState.count === 0
                        width: parent.width
                        compact: true
                        icon: "task_alt"
                        tone: Theme.palette.success
                        title: "Nobody needs attention"
                        message: "Every mentee has met a mentor recently and confirmed a session record."
                    }
                    Repeater {
                        model: sectionState.mentees
                        delegate: Item {
                            id: row
                            required property int index
                            required property string menteeId
                            required property string name
                            required property var reasons
                            required property string lastSessionText
                            required property string mentorText

                            objectName: "atRiskRow"
                            width: parent.width
                            implicitHeight: rowColumn.implicitHeight + 24

                            Rectangle {
                                visible: row.index > 0
                                width: parent.width
                                height: 1
                                color: Theme.palette.hairline
                            }
                            Column {
                                id: rowColumn
                                y: 12
                                width: parent.width
                                spacing: Theme.spacing.compact

                                RowLayout {
                                    width: parent.width
                                    AppText {
                                        Layout.fillWidth: true
                                        text: row.name
                                        textStyle: Theme.type.titleSmall
                                        wrapMode: Text.Wrap
                                    }
                                    AppButton {
                                        objectName: "atRiskEvidenceButton"
                                        kind: "text"
                                        text: "Evidence"
                                        Accessible.name: "Evidence for " + row.name
                                        // The roster's button opens the same evidence.
                                        property string sameActionAs: "evidence " + row.menteeId
                                        onClicked: sectionState.openEvidence(row.menteeId)
                                    }
                                }
                                Flow {
                                    width: parent.width
                                    spacing: Theme.spacing.compact
                                    Repeater {
                                        model: row.reasons
                                        delegate: Pill {
                                            required property string modelData
                                            text: modelData
                                            tone: Theme.palette.warning
                                        }
                                    }
                                }
                                AppText {
                                    width: parent.width
                                    text: row.lastSessionText
                                    textStyle: Theme.type.bodySmall
                                    color: Theme.scheme.onSurfaceVariant
                                    wrapMode: Text.Wrap
                                }
                                AppText {
                                    width: parent.width
                                    text: row.mentorText
                                    textStyle: Theme.type.bodySmall
                                    color: Theme.scheme.onSurfaceVariant
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
