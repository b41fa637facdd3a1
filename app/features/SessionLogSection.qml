// The session record card of a completed session: loads the record and shows what the
// viewer's role and the record's state call for. The mentor records or edits it in a sheet,
// the mentee confirms it, an administrator reads it.
//
//     SessionLogSection {
//         sessionId: session.id
//         cohortId: session.cohortId          // null for a session outside any programme
//         viewer: "mentor"                    // "mentor", "mentee" or "admin"
//         mentorName: "Thandi"; menteeName: "Lerato"
//     }
import QtQuick
import Tandrel

Item {
    id: section

    property string sessionId
    property var cohortId: null
    property string viewer: "mentee"
    // First names.
    property string mentorName
    property string menteeName
    readonly property SessionLogSectionState logState: sectionState

    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    SessionLogSectionState {
        id: sectionState
        sessionId: section.sessionId
        cohortId: section.cohortId
        viewer: section.viewer
        mentorName: section.mentorName
        menteeName: section.menteeName
        editor.component: editorSheet
    }

    Component {
        id: editorSheet
        SessionLogEditor {
            input: sectionState.editor.input
        }
    }

    AsyncView {
        id: loader
        width: parent.width
        compact: true
        state: sectionState.view
        reloadKey: [section.sessionId, section.cohortId, section.viewer]

        SurfaceCard {
            objectName: "sessionLogCard"

            Item {
                implicitHeight: sectionState.hasLog ? record.implicitHeight : empty.implicitHeight

                // No record yet: the sentence, with the mentor's button beside or under it.
                Flow {
                    id: empty
                    visible: !sectionState.hasLog
                    width: parent.width
                    spacing: Theme.spacing.large

                    AppText {
                        id: intro
                        objectName: "sessionLogIntro"
                        // The unwrapped width comes from the metrics: a wrapped text's
                        // implicit width follows its own width.
                        width: Math.min(460, Math.ceil(introMetrics.advanceWidth), parent.width)
                        height: Math.max(implicitHeight, recordButton.visible ? recordButton.height : 0)
                        text: sectionState.introText
                        textStyle: Theme.type.bodyMedium
                        color: Theme.scheme.onSurfaceVariant
                        wrapMode: Text.Wrap

                        TextMetrics {
                            id: introMetrics
                            font: intro.font
                            text: intro.text
                        }
                    }
                    AppButton {
                        id: recordButton
                        visible: sectionState.canRecord
                        kind: "filled"
                        iconName: "edit_note"
                        text: sectionState.recordLabel
                        onClicked: sectionState.edit()
                    }
                }

                Column {
                    id: record
                    visible: sectionState.hasLog
                    width: parent.width
                    spacing: Theme.spacing.medium

                    AppText {
                        objectName: "sessionLogSummary"
                        width: parent.width
                        text: sectionState.summary
                        textStyle: Theme.type.bodyLarge
                        wrapMode: Text.Wrap
                        verticalAlignment: Text.AlignTop
                    }
                    Flow {
                        visible: sectionState.outcomeTitles.length > 0
                        width: parent.width
                        spacing: Theme.spacing.small
                        Repeater {
                            model: sectionState.outcomeTitles
                            delegate: Pill {
                                required property string modelData
                                text: modelData
                                tone: Theme.palette.accent
                            }
                        }
                    }
                    Row {
                        width: parent.width
                        spacing: Theme.spacing.small

                        Icon {
                            id: statusIcon
                            objectName: "sessionLogStatusIcon"
                            y: Math.max(0, (statusLine.lineHeight - height) / 2)
                            name: sectionState.confirmed ? "verified" : "hourglass"
                            filled: sectionState.confirmed
                            size: 18
                            color: sectionState.confirmed ? Theme.palette.success.foreground
                                                          : Theme.scheme.onSurfaceVariant
                        }
                        AppText {
                            id: statusLine
                            objectName: "sessionLogStatus"
                            width: parent.width - statusIcon.width - parent.spacing
                            text: sectionState.statusText
                            textStyle: Theme.type.bodyMedium
                            color: Theme.scheme.onSurfaceVariant
                            wrapMode: Text.Wrap
                            verticalAlignment: Text.AlignTop
                        }
                    }
                    AppButton {
                        visible: sectionState.canEdit
                        kind: "outlined"
                        iconName: "edit"
                        text: sectionState.editLabel
                        onClicked: sectionState.edit()
                    }
                    AppButton {
                        visible: sectionState.canConfirm
                        enabled: !sectionState.actions.busy
                        kind: "filled"
                        iconName: "check"
                        text: sectionState.confirmLabel
                        onClicked: sectionState.confirm()
                    }
                    AppText {
                        visible: sectionState.lockText !== ""
                        width: parent.width
                        text: sectionState.lockText
                        textStyle: Theme.type.bodySmall
                        color: Theme.scheme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
