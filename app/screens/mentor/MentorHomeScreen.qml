// The mentor's home: the greeting and the state of the application, the next session, the
// requests waiting for an answer with their buttons, the other upcoming sessions, and beside
// (or below) them the figures and the links to availability and mentees.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    keptWhenLeft: true

    title: "Home"

    MentorHomeScreenState {
        id: screen
        objectName: "mentorHomeState"
    }


    // One figure of "At a glance". Placed by plain bindings, not a row layout: the label's
    // height follows the width it wraps in, which a layout would ask for again in the same
    // polish, and a long label then stood blank until the next resize.
    component GlanceRow: Item {
        id: row

        property string iconName
        property string label
        property int value

        implicitHeight: Math.max(badge.height, rowLabel.implicitHeight)
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + value

        IconBadge {
            id: badge
            anchors.verticalCenter: parent.verticalCenter
            iconName: row.iconName
            size: 40
        }
        AppText {
            id: rowLabel
            objectName: "glanceLabel"
            x: badge.width + 12
            width: Math.max(0, row.width - x - 12 - rowValue.width)
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            textStyle: Theme.type.bodyLarge
            wrapMode: Text.Wrap
            Accessible.ignored: true
        }
        AppText {
            id: rowValue
            objectName: "glanceValue"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.value
            textStyle: Theme.type.titleMedium
            Accessible.ignored: true
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view

        PaneLayout {
            maxWidth: 1440
            compactSide: "below"

            mainItems: [
                Column {
                    spacing: Theme.spacing.tight

                    AppText {
                        objectName: "greeting"
                        width: parent.width
                        text: screen.greetingText
                        textStyle: Theme.isCompact ? Theme.type.headlineSmall
                                                   : Theme.type.headlineLarge
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    AppText {
                        objectName: "summaryLine"
                        width: parent.width
                        text: screen.summaryLine
                        textStyle: Theme.type.bodyLarge
                        color: Theme.scheme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                },

                Item {
                    visible: screen.showReview
                    implicitHeight: reviewBanner.implicitHeight + Theme.dims.gap

                    InlineBanner {
                        id: reviewBanner
                        objectName: "reviewBanner"
                        y: Theme.dims.gap
                        width: parent.width
                        tone: "warning"
                        title: "Your application is being reviewed"
                        message: "Mentees can find you once Quorvane approves your profile. You can set your availability in the meantime."
                    }
                },

                Item {
                    visible: screen.showRejected
                    implicitHeight: rejectedBanner.implicitHeight + Theme.dims.gap

                    InlineBanner {
                        id: rejectedBanner
                        objectName: "rejectedBanner"
                        y: Theme.dims.gap
                        width: parent.width
                        tone: "danger"
                        title: "Your application was not approved"
                        message: screen.rejectedMessage
                        action: Component {
                            Flow {
                                spacing: Theme.spacing.small

                                AppButton {
                                    objectName: "resubmitButton"
                                    kind: "filled"
                                    text: "Resubmit application"
                                    enabled: !screen.resubmitBusy
                                    onClicked: screen.resubmit()
                                }
                                AppButton {
                                    objectName: "editProfileButton"
                                    kind: "outlined"
                                    text: "Edit profile"
                                    onClicked: screen.openProfile()
                                }
                            }
                        }
                    }
                },

                Item {
                    visible: screen.showNoRequests
                    implicitHeight: noRequestsCard.implicitHeight + Theme.dims.gap

                    SurfaceCard {
                        id: noRequestsCard
                        objectName: "noRequestsCard"
                        y: Theme.dims.gap
                        width: parent.width

                        EmptyState {
                            compact: true
                            icon: "event_available"
                            title: "No requests yet"
                            message: "Mentees request times from your weekly availability. Keep it up to date so they can book you."
                            action: Component {
                                AppButton {
                                    objectName: "setAvailabilityButton"
                                    kind: "filled"
                                    text: "Set availability"
                                    onClicked: screen.openAvailability()
                                }
                            }
                        }
                    }
                },

                SectionHeader {
                    visible: screen.hasNext && screen.live
                    title: "Live now"
                },
                Item {
                    visible: screen.hasNext && screen.live
                    implicitHeight: liveCard.implicitHeight + 8

                    Loader {
                        id: liveCard
                        objectName: "liveCard"
                        y: 8
                        width: parent.width
                        active: screen.hasNext && screen.live
                        sourceComponent: NextSessionCard {
                            view: screen.nextSession
                        }
                    }
                },

                SectionHeader {
                    visible: screen.requestCount > 0
                    title: "Requests waiting for you"
                    subtitle: "Approve to confirm and open chat."
                    count: screen.requestCount
                },
                Column {
                    objectName: "requestList"
                    // An answered request hands the focus to its neighbour.
                    FocusNeighbour.enabled: true
                    visible: screen.requestCount > 0
                    topPadding: Theme.spacing.small

                    Repeater {
                        model: screen.requests
                        delegate: SessionTile {
                            id: requestTile
                            required property string sessionId
                            required view
                            required property bool busy
                            objectName: "requestTile"
                            width: parent ? parent.width : 0
                            showNote: true
                            bottomGap: true
                            onClicked: screen.open(sessionId)

                            Item {
                                width: parent ? parent.width : 0
                                implicitHeight: requestTile.busy ? answering.implicitHeight
                                                                 : answers.implicitHeight

                                LinearProgress {
                                    id: answering
                                    objectName: "requestBusy"
                                    width: parent.width
                                    y: (answers.implicitHeight - height) / 2
                                    visible: requestTile.busy
                                }
                                Flow {
                                    id: answers
                                    width: parent.width
                                    spacing: Theme.spacing.small
                                    visible: !requestTile.busy

                                    AppButton {
                                        objectName: "approveButton"
                                        kind: "filled"
                                        iconName: "check"
                                        text: "Approve"
                                        Accessible.name: text + " " + requestTile.personName
                                        onClicked: screen.approve(requestTile.sessionId)
                                    }
                                    AppButton {
                                        objectName: "declineButton"
                                        kind: "outlined"
                                        text: "Decline"
                                        Accessible.name: text + " " + requestTile.personName
                                        onClicked: screen.decline(requestTile.sessionId)
                                    }
                                }
                            }
                        }
                    }
                },

                SectionHeader {
                    visible: screen.hasNext && !screen.live
                    title: "Up next"
                },
                Item {
                    visible: screen.hasNext && !screen.live
                    implicitHeight: nextCard.implicitHeight + 8

                    Loader {
                        id: nextCard
                        objectName: "nextCard"
                        y: 8
                        width: parent.width
                        active: screen.hasNext && !screen.live
                        sourceComponent: NextSessionCard {
                            view: screen.nextSession
                        }
                    }
                },

                SectionHeader {
                    visible: screen.upcomingCount > 0
                    title: "Upcoming sessions"
                    count: screen.upcomingCount
                },
                Column {
                    objectName: "upcomingList"
                    visible: screen.upcomingCount > 0
                    topPadding: Theme.spacing.small

                    Repeater {
                        model: screen.upcoming
                        delegate: SessionTile {
                            required property string sessionId
                            required view
                            objectName: "upcomingTile"
                            width: parent ? parent.width : 0
                            bottomGap: true
                            onClicked: screen.open(sessionId)
                        }
                    }
                }
            ]

            sideItems: [
                SidePanel {
                    objectName: "atAGlance"
                    title: "At a glance"
                    iconName: "analytics"

                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        GlanceRow {
                            objectName: "soonRow"
                            Layout.fillWidth: true
                            iconName: "event_available"
                            label: "Sessions in the next 7 days"
                            value: screen.soonCount
                        }
                        GlanceRow {
                            objectName: "requestsRow"
                            Layout.fillWidth: true
                            iconName: "hourglass_top"
                            label: "Requests to review"
                            value: screen.requestCount
                        }
                        GlanceRow {
                            objectName: "completedRow"
                            Layout.fillWidth: true
                            iconName: "task_alt"
                            label: "Sessions completed"
                            value: screen.completedCount
                        }
                    }
                },
                SidePanel {
                    objectName: "keepBooking"
                    title: "Keep mentees booking"
                    iconName: "schedule"

                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        AppText {
                            Layout.fillWidth: true
                            text: "Mentees can only request times from your weekly availability. Block dates you are away."
                            textStyle: Theme.type.bodyMedium
                            color: Theme.scheme.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                        AppButton {
                            objectName: "availabilityButton"
                            Layout.fillWidth: true
                            kind: "tonal"
                            text: "Availability"
                            onClicked: screen.openAvailability()
                        }
                        AppButton {
                            objectName: "menteesButton"
                            Layout.fillWidth: true
                            kind: "outlined"
                            text: "Your mentees"
                            onClicked: screen.openMentees()
                        }
                    }
                }
            ]
        }
    }
}
