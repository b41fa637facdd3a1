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

            // Requests left waiting.
            SectionHeader {
                title: "Requests waiting for a mentor"
                subtitle: "Asked more than 48 hours ago and not answered"
                count: screen.staleCount
            }
            Item {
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
                        // Made at once where the window may show it, the rest right after the first frame.
                        delegate: DeferredSection {
                            id: slot
                            required property int index
                            required property string menteeId
                            required property string menteeName
                            required property string waitText
                            required property string askedLine
                            required property string note
                            required property string label
                            topAtLeast: 384 + Math.floor(index / 2) * 126

                            SurfaceCard {
                                objectName: "staleCard"
                                clickable: true
                                accessibleLabel: slot.label
                                onClicked: screen.openMentee(slot.menteeId)

                                ColumnLayout {
                                    spacing: Theme.spacing.tight

                                    RowLayout {
                                        Layout.fillWidth: true
                                        spacing: Theme.spacing.small

                                        AppText {
                                            Layout.fillWidth: true
                                            text: slot.menteeName
                                            textStyle: Theme.type.titleMedium
                                            elide: Text.ElideRight
                                            Accessible.ignored: true
                                        }
                                        Pill {
                                            text: slot.waitText
                                            iconName: "hourglass_top"
                                            tone: Theme.palette.warning
                                            Accessible.ignored: true
                                        }
                                    }
                                    AppText {
                                        Layout.fillWidth: true
                                        text: slot.askedLine
                                        textStyle: Theme.type.bodyMedium
                                        color: Theme.scheme.onSurfaceVariant
                                        wrapMode: Text.Wrap
                                        Accessible.ignored: true
                                    }
                                    AppText {
                                        Layout.fillWidth: true
                                        Layout.topMargin: Theme.spacing.tight
                                        visible: slot.note !== ""
                                        text: slot.note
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

            // Mentees drifting away.
            SectionHeader {
                title: "Mentees drifting away"
                subtitle: "No session in 14 days, a missed session, or never booked"
                count: screen.driftingCount
            }
            Item {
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
                        // Made at once where the window may show it, the rest right after the first frame.
                        delegate: DeferredSection {
                            id: driftingCard
                            required property int index
                            required property string menteeId
                            required property personItem person
                            required property string lastLine
                            required property var reasons
                            required property string label
                            topAtLeast: 504 + Math.floor(index / 2) * 126

                            SurfaceCard {
                                objectName: "driftingCard"
                                clickable: true
                                accessibleLabel: driftingCard.label
                                onClicked: screen.openMentee(driftingCard.menteeId)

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
                                            text: driftingCard.lastLine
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

            // The mentors.
            SectionHeader {
                title: "Mentors"
                subtitle: "Requests left waiting first, then missed sessions"
                count: screen.mentorCount
            }
            Item {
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
                        // Made at once where the window may show it, the rest right after the first frame.
                        delegate: DeferredSection {
                            id: slot
                            required property int index
                            required property string mentorId
                            required property string name
                            required property string countsLine
                            required property string waitingPill
                            required property string missedPill
                            required property string pendingPill
                            required property bool upToDate
                            required property string lastLine
                            required property string label
                            topAtLeast: 624 + Math.floor(index / 3) * 146

                            SurfaceCard {
                                objectName: "mentorCard"
                                clickable: true
                                accessibleLabel: slot.label
                                onClicked: screen.openMentor(slot.mentorId)

                                ColumnLayout {
                                    spacing: Theme.spacing.compact

                                    AppText {
                                        Layout.fillWidth: true
                                        text: slot.name
                                        textStyle: Theme.type.titleMedium
                                        elide: Text.ElideRight
                                        Accessible.ignored: true
                                    }
                                    AppText {
                                        Layout.fillWidth: true
                                        text: slot.countsLine
                                        textStyle: Theme.type.bodyMedium
                                        color: Theme.scheme.onSurfaceVariant
                                        wrapMode: Text.Wrap
                                        Accessible.ignored: true
                                    }
                                    Flow {
                                        Layout.fillWidth: true
                                        spacing: Theme.spacing.compact

                                        Pill {
                                            visible: slot.waitingPill !== ""
                                            text: slot.waitingPill
                                            tone: Theme.palette.warning
                                            Accessible.ignored: true
                                        }
                                        Pill {
                                            visible: slot.missedPill !== ""
                                            text: slot.missedPill
                                            tone: Theme.palette.danger
                                            Accessible.ignored: true
                                        }
                                        Pill {
                                            visible: slot.pendingPill !== ""
                                            text: slot.pendingPill
                                            tone: Theme.palette.neutral
                                            Accessible.ignored: true
                                        }
                                        Pill {
                                            visible: slot.upToDate
                                            text: "Up to date"
                                            iconName: "check"
                                            tone: Theme.palette.success
                                            Accessible.ignored: true
                                        }
                                    }
                                    AppText {
                                        Layout.fillWidth: true
                                        text: slot.lastLine
                                        textStyle: Theme.type.bodySmall
                                        color: Theme.scheme.onSurfaceVariant
                                        wrapMode: Text.Wrap
                                        Accessible.ignored: true
                                    }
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
