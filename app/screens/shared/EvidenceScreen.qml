// A mentee's evidence of mentoring in one programme: the totals, each outcome's coverage and
// every session with its record and sign-offs, with the CSV download beside (or below) it.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    // The route's parameters (see PageStack).
    required property string cohortId
    required property string menteeId

    title: "Evidence"
    backPath: screen.backPath

    EvidenceScreenState {
        id: screen
        objectName: "evidenceState"
        cohortId: page.cohortId
        menteeId: page.menteeId
    }

    // A figure over its label.
    component Stat: Column {
        property string value
        property string label

        spacing: Theme.spacing.hairline
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + value

        AppText {
            text: parent.value
            textStyle: Theme.type.headlineSmall
            Accessible.ignored: true
        }
        AppText {
            text: parent.label
            textStyle: Theme.type.bodySmall
            color: Theme.scheme.onSurfaceVariant
            Accessible.ignored: true
        }
    }

    component MutedText: AppText {
        textStyle: Theme.type.bodySmall
        color: Theme.scheme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view

        PaneLayout {
            maxWidth: 1440
            compactSide: "below"

            mainItems: [
                // 1. Whose evidence, and the totals.
                SurfaceCard {
                    objectName: "evidenceHeader"

                    ColumnLayout {
                        spacing: Theme.spacing.compact

                        AppText {
                            Layout.fillWidth: true
                            text: screen.menteeName
                            textStyle: Theme.type.headlineSmall
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: screen.cohortLine
                            textStyle: Theme.type.bodyMedium
                            color: Theme.scheme.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                        AppText {
                            Layout.fillWidth: true
                            visible: screen.mentorLine !== ""
                            text: screen.mentorLine
                            textStyle: Theme.type.bodyMedium
                            wrapMode: Text.Wrap
                        }
                        MutedText {
                            Layout.fillWidth: true
                            text: screen.generatedLine
                        }
                        Flow {
                            Layout.fillWidth: true
                            Layout.topMargin: 10
                            spacing: Theme.spacing.wide

                            Stat { value: screen.completedValue; label: "Completed sessions" }
                            Stat { value: screen.loggedValue; label: "Logged" }
                            Stat { value: screen.confirmedValue; label: screen.confirmedLabel }
                            Stat { value: screen.hoursValue; label: "Hours mentored" }
                        }
                    }
                },

                // 2. Outcome coverage.
                Column {
                    visible: screen.outcomeCount > 0
                    spacing: Theme.dims.gap

                    SectionHeader {
                        width: parent.width
                        topPadding: Theme.dims.sectionGap - Theme.dims.gap
                        title: "Outcome coverage"
                    }
                    SurfaceCard {
                        width: parent.width
                        padding: 0

                        Column {
                            Repeater {
                                model: screen.outcomes
                                delegate: Column {
                                    id: outcome

                                    required property int index
                                    required property string title
                                    required property bool archived
                                    required property string pillText
                                    required property string pillTone

                                    objectName: "outcomeRow"
                                    width: parent.width

                                    Rectangle {
                                        visible: outcome.index > 0
                                        x: 16
                                        width: parent.width - 32
                                        height: 1
                                        color: Theme.palette.hairline
                                    }
                                    RowLayout {
                                        x: 16
                                        width: parent.width - 32
                                        height: Math.max(56, implicitHeight + 16)
                                        spacing: Theme.spacing.small

                                        AppText {
                                            Layout.fillWidth: true
                                            text: outcome.title
                                            textStyle: Theme.type.bodyLarge
                                            wrapMode: Text.Wrap
                                        }
                                        Tag {
                                            visible: outcome.archived
                                            text: "Archived"
                                        }
                                        Pill {
                                            text: outcome.pillText
                                            tone: outcome.pillTone === "success"
                                                  ? Theme.palette.success : Theme.palette.neutral
                                        }
                                    }
                                }
                            }
                        }
                    }
                },

                // 3. Sessions.
                Column {
                    spacing: Theme.dims.gap

                    SectionHeader {
                        width: parent.width
                        topPadding: Theme.dims.sectionGap - Theme.dims.gap
                        title: "Sessions"
                        count: screen.sessionCount
                    }
                    Repeater {
                        model: screen.sessions
                        delegate: SurfaceCard {
                            id: session

                            required property string dateText
                            required property string rangeText
                            required property string status
                            required property string withLine
                            required property bool hasRecord
                            required property string noRecordText
                            required property var outcomeTitles
                            required property string summary
                            required property string signedLine
                            required property bool confirmed
                            required property string confirmLine

                            objectName: "sessionCard"
                            width: parent.width

                            ColumnLayout {
                                spacing: Theme.spacing.small

                                Flow {
                                    Layout.fillWidth: true
                                    spacing: Theme.spacing.small

                                    AppText {
                                        height: statusPill.height
                                        text: session.dateText
                                        textStyle: Theme.type.titleSmall
                                    }
                                    AppText {
                                        height: statusPill.height
                                        text: session.rangeText
                                        textStyle: Theme.type.bodyMedium
                                        color: Theme.scheme.onSurfaceVariant
                                    }
                                    SessionStatusPill {
                                        id: statusPill
                                        status: session.status
                                    }
                                }
                                AppText {
                                    Layout.fillWidth: true
                                    text: session.withLine
                                    textStyle: Theme.type.bodyMedium
                                    wrapMode: Text.Wrap
                                }
                                AppText {
                                    Layout.fillWidth: true
                                    visible: !session.hasRecord
                                    text: session.noRecordText
                                    textStyle: Theme.type.bodyMedium
                                    color: Theme.scheme.onSurfaceVariant
                                    wrapMode: Text.Wrap
                                }
                                Flow {
                                    Layout.fillWidth: true
                                    visible: session.hasRecord && session.outcomeTitles.length > 0
                                    spacing: Theme.spacing.compact

                                    Repeater {
                                        model: session.outcomeTitles
                                        delegate: Tag {
                                            required property string modelData
                                            text: modelData
                                        }
                                    }
                                }
                                AppText {
                                    Layout.fillWidth: true
                                    visible: session.hasRecord
                                    text: session.summary
                                    textStyle: Theme.type.bodyMedium
                                    wrapMode: Text.Wrap
                                }
                                MutedText {
                                    Layout.fillWidth: true
                                    visible: session.hasRecord
                                    text: session.signedLine
                                }
                                RowLayout {
                                    Layout.fillWidth: true
                                    visible: session.hasRecord
                                    spacing: Theme.spacing.compact

                                    Icon {
                                        visible: session.confirmed
                                        name: "check_circle"
                                        filled: true
                                        size: 18
                                        color: Theme.palette.success.foreground
                                    }
                                    AppText {
                                        objectName: "confirmLine"
                                        Layout.fillWidth: true
                                        text: session.confirmLine
                                        textStyle: Theme.type.bodySmall
                                        color: session.confirmed ? Theme.scheme.onSurface
                                                                 : Theme.palette.warning.foreground
                                        wrapMode: Text.Wrap
                                    }
                                }
                            }
                        }
                    }
                    SurfaceCard {
                        width: parent.width
                        visible: screen.sessionCount === 0

                        EmptyState {
                            compact: true
                            icon: "event_note"
                            title: "No sessions on record yet"
                            message: "Completed sessions in this cohort appear here with their "
                                     + "records."
                        }
                    }
                }
            ]

            sideItems: [
                SidePanel {
                    objectName: "downloadPanel"
                    title: "Download"
                    iconName: "arrow_downward"

                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        AppText {
                            Layout.fillWidth: true
                            text: "One row per session, with the outcomes, the summary and both "
                                  + "sign-offs."
                            textStyle: Theme.type.bodyMedium
                            wrapMode: Text.Wrap
                        }
                        MutedText {
                            Layout.fillWidth: true
                            text: "On this device the file is saved to the app documents folder, "
                                  + "and its path is shown here once it is saved."
                        }
                        AppText {
                            objectName: "fileName"
                            Layout.fillWidth: true
                            text: screen.fileName
                            textStyle: Theme.type.labelMedium
                            color: Theme.scheme.onSurfaceVariant
                            // Breaks at the name's hyphens, and anywhere in a longer run.
                            wrapMode: Text.Wrap
                        }
                        AppButton {
                            objectName: "downloadButton"
                            kind: "filled"
                            iconName: "arrow_downward"
                            text: "Download CSV"
                            enabled: !screen.actions.busy
                            onClicked: screen.download()
                        }
                        InlineBanner {
                            objectName: "savedBanner"
                            Layout.fillWidth: true
                            visible: screen.savedText !== ""
                            tone: "success"
                            message: screen.savedText
                        }
                        InlineBanner {
                            objectName: "saveErrorBanner"
                            Layout.fillWidth: true
                            visible: screen.saveError !== ""
                            tone: "danger"
                            message: screen.saveError
                        }
                    }
                }
            ]
        }
    }
}
