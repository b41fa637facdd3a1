// One mentee's progress for their mentor or an administrator: who they are and whether they
// need attention, four figures, attendance, help requests, programme progress, and their
// message activity beside (or below) it. A mentor without a session with the mentee gets the
// refusal and a way back.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    // The route's parameter (see PageStack).
    required property string menteeId

    title: "Mentee progress"
    backPath: screen.backPath

    MenteeProgressScreenState {
        id: screen
        objectName: "menteeProgressState"
        menteeId: page.menteeId
    }

    Component {
        id: errorView
        Item {
            EmptyState {
                objectName: "refusedState"
                anchors.fill: parent
                visible: screen.refused
                icon: "lock"
                title: "You cannot see this mentee"
                message: screen.refusedText
                action: Component {
                    AppButton {
                        objectName: "wayOutButton"
                        kind: "filled"
                        text: screen.wayOutLabel
                        onClicked: screen.leave()
                    }
                }
            }
            ErrorState {
                objectName: "asyncError"
                anchors.fill: parent
                visible: !screen.refused
                errorText: screen.view.errorText
                onRetry: screen.view.reload()
            }
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view
        errorContent: errorView

        PaneLayout {
            maxWidth: 1440
            compactSide: "below"

            mainItems: [
                // 1 and 2. Who, whether they need attention, and the figures.
                Column {
                    spacing: Theme.dims.gap

                    SurfaceCard {
                        objectName: "headerCard"
                        width: parent.width

                        RowLayout {
                            spacing: Theme.spacing.large

                            PersonAvatar {
                                Layout.alignment: Qt.AlignTop
                                person: screen.person
                                size: Theme.dims.avatarSize + 12
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacing.tight

                                AppText {
                                    Layout.fillWidth: true
                                    text: screen.name
                                    textStyle: Theme.type.headlineSmall
                                    wrapMode: Text.Wrap
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: text
                                }
                                AppText {
                                    Layout.fillWidth: true
                                    visible: screen.institution !== ""
                                    text: screen.institution
                                    textStyle: Theme.type.bodyMedium
                                    color: Theme.scheme.onSurfaceVariant
                                    wrapMode: Text.Wrap
                                }
                                AppText {
                                    Layout.fillWidth: true
                                    text: screen.scopeLine
                                    textStyle: Theme.type.bodyMedium
                                    color: Theme.scheme.onSurfaceVariant
                                    wrapMode: Text.Wrap
                                }
                                AttentionPills {
                                    Layout.fillWidth: true
                                    Layout.topMargin: Theme.spacing.tight
                                    reasons: screen.reasons
                                }
                                Pill {
                                    Layout.topMargin: Theme.spacing.tight
                                    visible: screen.reasons.length === 0
                                    text: "On track"
                                    iconName: "check"
                                    tone: Theme.palette.success
                                }
                            }
                        }
                    }

                    CardGrid {
                        objectName: "progressTiles"
                        width: parent.width
                        minTileWidth: 160
                        maxColumns: 4
                        equalHeight: true

                        Repeater {
                            model: screen.tiles
                            delegate: MetricTile {
                                required property string toneName
                                required label
                                required value
                                required iconName
                                required caption
                                objectName: "metricTile"
                                tone: toneName !== "" ? CommonTexts.paletteTone(toneName, Theme.palette)
                                                     : undefined
                            }
                        }
                    }
                },

                // 3. Attendance.
                Column {
                    spacing: Theme.dims.gap

                    SectionHeader {
                        width: parent.width
                        topPadding: Theme.dims.sectionGap - Theme.dims.gap
                        title: "Attendance"
                    }
                    SurfaceCard {
                        width: parent.width

                        ColumnLayout {
                            spacing: Theme.spacing.medium

                            LabelledMeter {
                                Layout.fillWidth: true
                                label: "Sessions attended"
                                value: screen.attendedValue
                                fraction: screen.attendedFraction
                                color: Theme.palette.success.foreground
                            }
                            AppText {
                                objectName: "joinSentence"
                                Layout.fillWidth: true
                                text: screen.joinSentence
                                textStyle: Theme.type.bodyMedium
                                color: Theme.scheme.onSurfaceVariant
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                },

                // 4 and 5. Help requested.
                Column {
                    spacing: Theme.dims.gap

                    SectionHeader {
                        width: parent.width
                        topPadding: Theme.dims.sectionGap - Theme.dims.gap
                        title: "Help requested"
                        subtitle: screen.requestSubtitle
                        count: screen.requestCount
                    }
                    Repeater {
                        model: screen.requests
                        delegate: SurfaceCard {
                            id: request

                            required property string sessionId
                            required property string timeText
                            required property string status
                            required property string waitingText
                            required property string waitingTone
                            required property string note
                            required property string detailLine
                            required accessibleLabel

                            objectName: "requestCard"
                            width: parent.width
                            clickable: true
                            onClicked: screen.openRequest(sessionId)

                            ColumnLayout {
                                spacing: Theme.spacing.small

                                Flow {
                                    Layout.fillWidth: true
                                    spacing: Theme.spacing.small

                                    AppText {
                                        height: statusPill.height
                                        text: request.timeText
                                        textStyle: Theme.type.titleSmall
                                    }
                                    SessionStatusPill {
                                        id: statusPill
                                        status: request.status
                                    }
                                    Pill {
                                        visible: request.waitingText !== ""
                                        text: request.waitingText
                                        tone: request.waitingTone === "warning"
                                              ? Theme.palette.warning : Theme.palette.neutral
                                    }
                                }
                                AppText {
                                    Layout.fillWidth: true
                                    visible: request.note !== ""
                                    text: request.note
                                    textStyle: Theme.type.bodyMedium
                                    wrapMode: Text.Wrap
                                }
                                AppText {
                                    Layout.fillWidth: true
                                    visible: request.detailLine !== ""
                                    text: request.detailLine
                                    textStyle: Theme.type.bodySmall
                                    color: Theme.scheme.onSurfaceVariant
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                    SurfaceCard {
                        width: parent.width
                        visible: screen.shownRequests === 0

                        EmptyState {
                            compact: true
                            icon: "forum"
                            title: "No requests yet"
                            message: "What the mentee asks for help with appears here."
                        }
                    }
                },

                // 6. Programme progress.
                Column {
                    visible: screen.cohortCount > 0
                    spacing: Theme.dims.gap

                    SectionHeader {
                        width: parent.width
                        topPadding: Theme.dims.sectionGap - Theme.dims.gap
                        title: "Cohort progress"
                    }
                    Repeater {
                        model: screen.cohorts
                        delegate: SurfaceCard {
                            id: cohort

                            required property string cohortId
                            required property string name
                            required property bool hasOutcomes
                            required property string outcomesValue
                            required property real outcomesFraction
                            required property string confirmedText
                            required property string awaitingText
                            required property string unloggedText

                            objectName: "cohortCard"
                            width: parent.width

                            ColumnLayout {
                                spacing: Theme.spacing.medium

                                AppText {
                                    Layout.fillWidth: true
                                    text: cohort.name
                                    textStyle: Theme.type.titleMedium
                                    wrapMode: Text.Wrap
                                }
                                LabelledMeter {
                                    Layout.fillWidth: true
                                    visible: cohort.hasOutcomes
                                    label: "Outcomes shown in confirmed sessions"
                                    value: cohort.outcomesValue
                                    fraction: cohort.outcomesFraction
                                    color: Theme.palette.success.foreground
                                }
                                AppText {
                                    Layout.fillWidth: true
                                    visible: !cohort.hasOutcomes
                                    text: "This cohort has no outcomes yet."
                                    textStyle: Theme.type.bodyMedium
                                    color: Theme.scheme.onSurfaceVariant
                                    wrapMode: Text.Wrap
                                }
                                Flow {
                                    Layout.fillWidth: true
                                    spacing: Theme.spacing.small

                                    Pill {
                                        text: cohort.confirmedText
                                        tone: Theme.palette.success
                                    }
                                    Pill {
                                        visible: cohort.awaitingText !== ""
                                        text: cohort.awaitingText
                                        tone: Theme.palette.warning
                                    }
                                    Pill {
                                        visible: cohort.unloggedText !== ""
                                        text: cohort.unloggedText
                                        tone: Theme.palette.warning
                                    }
                                }
                                AppButton {
                                    objectName: "openEvidenceButton"
                                    kind: "text"
                                    iconName: "assignment"
                                    text: "Open evidence"
                                    onClicked: screen.openEvidence(cohort.cohortId)
                                }
                            }
                        }
                    }
                }
            ]

            sideItems: [
                Column {
                    spacing: Theme.spacing.small

                    SidePanel {
                        objectName: "activityPanel"
                        width: parent.width
                        title: "Activity"
                        iconName: "analytics"

                        Column {
                            width: parent.width
                            spacing: Theme.spacing.medium

                            Repeater {
                                model: screen.activity
                                delegate: InfoRow {
                                    required iconName
                                    required label
                                    required value
                                    width: parent.width
                                }
                            }
                        }
                    }
                    AppText {
                        width: parent.width
                        text: "Message counts only. Chat text is never shown here."
                        textStyle: Theme.type.bodySmall
                        color: Theme.scheme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }
            ]
        }
    }
}
