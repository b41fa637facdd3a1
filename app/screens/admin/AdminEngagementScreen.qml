// How mentoring is going across the platform: five figures, the last eight weeks and who
// joined, then the requests left waiting, the mentees drifting away and one card per mentor.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    keptWhenLeft: true

    title: "Engagement"
    backPath: Paths.adminOverview()

    AdminEngagementScreenState {
        id: screen
        objectName: "engagementState"
    }

    // A titled card with a muted subtitle above its content.
    component Panel: SurfaceCard {
        id: panel

        property string title
        property string subtitle
        default property alias panelContent: body.data

        ColumnLayout {
            spacing: Theme.spacing.tight

            AppText {
                Layout.fillWidth: true
                text: panel.title
                textStyle: Theme.type.titleMedium
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            AppText {
                Layout.fillWidth: true
                text: panel.subtitle
                textStyle: Theme.type.bodySmall
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            ColumnLayout {
                id: body
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacing.medium
                spacing: Theme.spacing.medium
            }
            // A panel made as tall as its neighbour keeps its content at the top.
            Item {
                Layout.fillHeight: true
            }
        }
    }

    // A muted sentence inside a panel.
    component PanelNote: AppText {
        Layout.fillWidth: true
        textStyle: Theme.type.bodyMedium
        color: Theme.scheme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    // The card that stands in for an empty section.
    component EmptyCard: SurfaceCard {
        id: emptyCard

        property string title
        property string message

        EmptyState {
            compact: true
            icon: "task_alt"
            title: emptyCard.title
            message: emptyCard.message
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view

        PageBody {
            AppText {
                text: "How mentoring is going. Tap a mentee for their progress."
                textStyle: Theme.type.bodyLarge
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }

            Item {
                implicitHeight: tiles.implicitHeight + 16

                CardGrid {
                    id: tiles
                    objectName: "metricTiles"
                    y: 16
                    width: parent.width
                    minTileWidth: 160
                    maxColumns: 5
                    equalHeight: true

                    MetricTile {
                        width: TileWidth.width
                        label: "Attendance"
                        value: screen.attendanceValue
                        iconName: "event_available"
                        caption: screen.attendanceCaption
                    }
                    MetricTile {
                        width: TileWidth.width
                        label: screen.goalLabel
                        value: screen.goalValue
                        iconName: "flag"
                        caption: "mentor and mentee pairs"
                    }
                    MetricTile {
                        objectName: "waitingTile"
                        width: TileWidth.width
                        label: "Requests waiting 48 h+"
                        value: screen.waitingValue
                        iconName: "hourglass_top"
                        tone: screen.waitingWarns ? Theme.palette.warning : undefined
                        caption: screen.waitingCaption
                    }
                    MetricTile {
                        objectName: "driftingTile"
                        width: TileWidth.width
                        label: "Mentees drifting"
                        value: screen.driftingValue
                        iconName: "person_off"
                        tone: screen.driftingWarns ? Theme.palette.warning : undefined
                        caption: screen.driftingCaption
                    }
                    MetricTile {
                        width: TileWidth.width
                        label: "Hours mentored"
                        value: screen.hoursValue
                        iconName: "schedule"
                        caption: screen.hoursCaption
                    }
                }
            }

            // Made after the first frame where the window ends above them.
            DeferredSection {
                Item {
                    implicitHeight: panels.implicitHeight + Theme.dims.gap

                    CardGrid {
                        id: panels
                        y: Theme.dims.gap
                        width: parent.width
                        minTileWidth: 400
                        maxColumns: 2
                        equalHeight: true

                        Panel {
                            objectName: "weeklyPanel"
                            width: TileWidth.width
                            title: "Last 8 weeks"
                            subtitle: "Sessions completed, and missed in brackets"

                            PanelNote {
                                visible: screen.weeksEmpty
                                text: "No sessions in the last eight weeks."
                            }
                            Repeater {
                                model: screen.weeksEmpty ? null : screen.weeks
                                delegate: LabelledMeter {
                                    required label
                                    required value
                                    required fraction
                                    objectName: "weekMeter"
                                    Layout.fillWidth: true
                                    color: Theme.palette.success.foreground
                                }
                            }
                        }
                        Panel {
                            objectName: "joinPanel"
                            width: TileWidth.width
                            title: "Who joined"
                            subtitle: "Completed sessions where joins were recorded"

                            LabelledMeter {
                                Layout.fillWidth: true
                                visible: screen.joinsTracked
                                label: "Mentee did not join"
                                value: screen.menteeAbsentValue
                                fraction: screen.menteeAbsentFraction
                                color: Theme.palette.warning.foreground
                            }
                            LabelledMeter {
                                Layout.fillWidth: true
                                visible: screen.joinsTracked
                                label: "Mentor did not join"
                                value: screen.mentorAbsentValue
                                fraction: screen.mentorAbsentFraction
                                color: Theme.palette.warning.foreground
                            }
                            PanelNote {
                                visible: !screen.joinsTracked
                                text: "Joins are recorded from now on. As sessions are held, this shows who did not come."
                            }
                            PanelNote {
                                visible: screen.untrackedLine !== ""
                                text: screen.untrackedLine
                            }
                            PanelNote {
                                text: screen.missedLine
                            }
                        }
                    }
                }
            }

            // Requests left waiting.
            DeferredSection {
                Column {
                    SectionHeader {
                        width: parent.width
                        title: "Requests waiting for a mentor"
                        subtitle: "Asked more than 48 hours ago and not answered"
                        count: screen.staleCount
                    }
                    Item {
                        width: parent.width
                        implicitHeight: (stale.count > 0 ? staleGrid.implicitHeight : staleEmpty.implicitHeight) + 8

                        CardGrid {
                            id: staleGrid
                            y: 8
                            width: parent.width
                            visible: stale.count > 0
                            minTileWidth: 360
                            maxColumns: 2

                            Repeater {
                                id: stale
                                model: screen.staleRequests
                                delegate: SurfaceCard {
                                    required property string menteeId
                                    required property string menteeName
                                    required property string waitText
                                    required property string askedLine
                                    required property string note
                                    required property string label

                                    objectName: "staleCard"
                                    width: TileWidth.width
                                    clickable: true
                                    accessibleLabel: label
                                    onClicked: screen.openMentee(menteeId)

                                    ColumnLayout {
                                        spacing: Theme.spacing.tight

                                        RowLayout {
                                            Layout.fillWidth: true
                                            spacing: Theme.spacing.small

                                            AppText {
                                                Layout.fillWidth: true
                                                text: menteeName
                                                textStyle: Theme.type.titleMedium
                                                elide: Text.ElideRight
                                                Accessible.ignored: true
                                            }
                                            Pill {
                                                text: waitText
                                                iconName: "hourglass_top"
                                                tone: Theme.palette.warning
                                                Accessible.ignored: true
                                            }
                                        }
                                        AppText {
                                            Layout.fillWidth: true
                                            text: askedLine
                                            textStyle: Theme.type.bodyMedium
                                            color: Theme.scheme.onSurfaceVariant
                                            wrapMode: Text.Wrap
                                            Accessible.ignored: true
                                        }
                                        AppText {
                                            Layout.fillWidth: true
                                            Layout.topMargin: Theme.spacing.tight
                                            visible: note !== ""
                                            text: note
                                            textStyle: Theme.type.bodyMedium
                                            wrapMode: Text.Wrap
                                            maximumLineCount: 3
                                            elide: Text.ElideRight
                                            Accessible.ignored: true
                                        }
                                    }
                                }
                            }
                        }
                        EmptyCard {
                            id: staleEmpty
                            y: 8
                            width: parent.width
                            visible: stale.count === 0
                            title: "Nothing waiting"
                            message: "Every request has been answered within 48 hours."
                        }
                    }
                }
            }

            // Mentees drifting away.
            DeferredSection {
                Column {
                    SectionHeader {
                        width: parent.width
                        title: "Mentees drifting away"
                        subtitle: "No session in 14 days, a missed session, or never booked"
                        count: screen.driftingCount
                    }
                    Item {
                        width: parent.width
                        implicitHeight: (drifting.count > 0 ? driftingGrid.implicitHeight
                                                            : driftingEmpty.implicitHeight) + 8

                        CardGrid {
                            id: driftingGrid
                            y: 8
                            width: parent.width
                            visible: drifting.count > 0
                            minTileWidth: 360
                            maxColumns: 2

                            Repeater {
                                id: drifting
                                model: screen.driftingMentees
                                delegate: SurfaceCard {
                                    id: driftingCard

                                    required property string menteeId
                                    required property personItem person
                                    required property string lastLine
                                    required property var reasons
                                    required property string label

                                    objectName: "driftingCard"
                                    width: TileWidth.width
                                    clickable: true
                                    accessibleLabel: label
                                    onClicked: screen.openMentee(menteeId)

                                    RowLayout {
                                        spacing: Theme.spacing.medium

                                        PersonAvatar {
                                            Layout.alignment: Qt.AlignTop
                                            person: driftingCard.person
                                            size: Theme.dims.avatarSize
                                        }
                                        ColumnLayout {
                                            Layout.fillWidth: true
                                            spacing: Theme.spacing.tight

                                            AppText {
                                                Layout.fillWidth: true
                                                text: driftingCard.person.name
                                                textStyle: Theme.type.titleMedium
                                                elide: Text.ElideRight
                                                Accessible.ignored: true
                                            }
                                            AppText {
                                                Layout.fillWidth: true
                                                text: lastLine
                                                textStyle: Theme.type.bodyMedium
                                                color: Theme.scheme.onSurfaceVariant
                                                wrapMode: Text.Wrap
                                                Accessible.ignored: true
                                            }
                                            AttentionPills {
                                                Layout.fillWidth: true
                                                Layout.topMargin: Theme.spacing.tight
                                                reasons: driftingCard.reasons
                                            }
                                        }
                                        Icon {
                                            name: "chevron_right"
                                            color: Theme.scheme.onSurfaceVariant
                                        }
                                    }
                                }
                            }
                        }
                        EmptyCard {
                            id: driftingEmpty
                            y: 8
                            width: parent.width
                            visible: drifting.count === 0
                            title: "Everyone is active"
                            message: "No active mentee has gone quiet."
                        }
                    }
                }
            }

            // The mentors.
            DeferredSection {
                Column {
                    SectionHeader {
                        width: parent.width
                        title: "Mentors"
                        subtitle: "Requests left waiting first, then missed sessions"
                        count: screen.mentorCount
                    }
                    Item {
                        width: parent.width
                        implicitHeight: (mentors.count > 0 ? mentorGrid.implicitHeight
                                                           : mentorsEmpty.implicitHeight) + 8

                        CardGrid {
                            id: mentorGrid
                            y: 8
                            width: parent.width
                            visible: mentors.count > 0
                            minTileWidth: 320
                            maxColumns: 3

                            Repeater {
                                id: mentors
                                model: screen.mentors
                                delegate: SurfaceCard {
                                    required property string mentorId
                                    required property string name
                                    required property string countsLine
                                    required property string waitingPill
                                    required property string missedPill
                                    required property string pendingPill
                                    required property bool upToDate
                                    required property string lastLine
                                    required property string label

                                    objectName: "mentorCard"
                                    width: TileWidth.width
                                    clickable: true
                                    accessibleLabel: label
                                    onClicked: screen.openMentor(mentorId)

                                    ColumnLayout {
                                        spacing: Theme.spacing.compact

                                        AppText {
                                            Layout.fillWidth: true
                                            text: name
                                            textStyle: Theme.type.titleMedium
                                            elide: Text.ElideRight
                                            Accessible.ignored: true
                                        }
                                        AppText {
                                            Layout.fillWidth: true
                                            text: countsLine
                                            textStyle: Theme.type.bodyMedium
                                            color: Theme.scheme.onSurfaceVariant
                                            wrapMode: Text.Wrap
                                            Accessible.ignored: true
                                        }
                                        Flow {
                                            Layout.fillWidth: true
                                            spacing: Theme.spacing.compact

                                            Pill {
                                                visible: waitingPill !== ""
                                                text: waitingPill
                                                tone: Theme.palette.warning
                                                Accessible.ignored: true
                                            }
                                            Pill {
                                                visible: missedPill !== ""
                                                text: missedPill
                                                tone: Theme.palette.danger
                                                Accessible.ignored: true
                                            }
                                            Pill {
                                                visible: pendingPill !== ""
                                                text: pendingPill
                                                tone: Theme.palette.neutral
                                                Accessible.ignored: true
                                            }
                                            Pill {
                                                visible: upToDate
                                                text: "Up to date"
                                                iconName: "check"
                                                tone: Theme.palette.success
                                                Accessible.ignored: true
                                            }
                                        }
                                        AppText {
                                            Layout.fillWidth: true
                                            text: lastLine
                                            textStyle: Theme.type.bodySmall
                                            color: Theme.scheme.onSurfaceVariant
                                            wrapMode: Text.Wrap
                                            Accessible.ignored: true
                                        }
                                    }
                                }
                            }
                        }
                        EmptyCard {
                            id: mentorsEmpty
                            y: 8
                            width: parent.width
                            visible: mentors.count === 0
                            title: "No active mentors"
                            message: "Approved mentors appear here with their numbers."
                        }
                    }
                }
            }
        }
    }
}
