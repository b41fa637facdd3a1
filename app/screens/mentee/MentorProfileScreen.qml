// One mentor as a mentee sees them: who they are, what mentees said, the next open times and
// the weekly times, and the way to the session request. Wide windows put the booking panels
// in a side column; narrower ones stack them under the header and keep the request action in
// a bar at the bottom.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    // The route's parameter (see PageStack).
    required property string mentorId
    keptWhenLeft: true

    title: "Mentor profile"
    backPath: Paths.parentOf("MentorProfileScreen", { mentorId: page.mentorId })

    readonly property bool wide: PageLayout.twoColumns(true, Theme.windowClass,
        Math.min(width, 1440 + 2 * Theme.dims.pagePadding), Theme.dims.pagePadding)

    MentorProfileScreenState {
        id: screen
        objectName: "mentorProfileState"
        mentorId: page.mentorId
    }

    // The request action: the button, or the pending request's banner and its link.
    component RequestAction: Column {
        property MentorProfileScreenState profile
        spacing: Theme.spacing.medium

        BrandButton {
            objectName: "requestSessionButton"
            width: parent.width
            visible: !profile.hasPending
            expand: true
            iconName: "edit_calendar"
            text: "Request a session"
            onClicked: profile.requestSession()
        }
        InlineBanner {
            objectName: "pendingBanner"
            width: parent.width
            visible: profile.hasPending
            tone: "warning"
            title: "Request pending"
            message: profile.pendingMessage
        }
        AppButton {
            objectName: "viewRequestButton"
            visible: profile.hasPending
            kind: "outlined"
            text: "View your request"
            onClicked: profile.viewRequest()
        }
    }

    // The next open times as chips; a tap asks for that time.
    component NextSlots: Column {
        property MentorProfileScreenState profile
        id: slotsPart
        readonly property bool roomy: width >= 480
        spacing: Theme.spacing.small

        AppText {
            objectName: "noSlotsText"
            width: parent.width
            visible: !profile.hasNextSlots
            text: profile.noSlotsText
            textStyle: Theme.type.bodyMedium
            color: Theme.scheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Column {
            width: parent.width
            visible: profile.hasNextSlots
            spacing: Theme.spacing.tight
            AppText {
                width: parent.width
                text: "Next open times"
                textStyle: Theme.type.titleSmall
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            AppText {
                objectName: "slotsCaption"
                width: parent.width
                text: profile.slotsCaption
                textStyle: Theme.type.bodySmall
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
        Flow {
            width: parent.width
            visible: slotsPart.roomy && profile.hasNextSlots
            spacing: Theme.spacing.small
            Repeater {
                model: slotsPart.roomy ? profile.nextSlots : null
                delegate: SlotChip {
                    required property string dayTimeText
                    required property bool isExtra
                    required property string startsAt
                    objectName: "timeChip"
                    label: dayTimeText
                    extra: isExtra
                    enabled: !profile.hasPending
                    opacity: enabled ? 1 : 0.5
                    onClicked: profile.requestAt(startsAt)
                }
            }
        }
        Column {
            width: parent.width
            visible: !slotsPart.roomy && profile.hasNextSlots
            // The chips are a control tall on a desktop, so the rows need their own gap.
            spacing: Theme.spacing.small
            Repeater {
                model: slotsPart.roomy ? null : profile.nextSlots
                delegate: RowLayout {
                    required property string dayText
                    required property string timeText
                    required property bool isExtra
                    required property string startsAt
                    width: parent.width
                    spacing: Theme.spacing.small
                    DayLabel {
                        objectName: "slotDayText"
                        Layout.fillWidth: true
                        day: dayText
                        textStyle: Theme.type.bodyMedium
                    }
                    SlotChip {
                        objectName: "timeChip"
                        day: dayText
                        label: timeText
                        extra: isExtra
                        enabled: !profile.hasPending
                        opacity: enabled ? 1 : 0.5
                        onClicked: profile.requestAt(startsAt)
                    }
                }
            }
        }
        AppText {
            objectName: "moreSlotsText"
            width: parent.width
            visible: text !== ""
            text: profile.moreSlotsText
            textStyle: Theme.type.bodySmall
            color: Theme.scheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }

    // The weekly times, Monday first, and the cancelled times ahead.
    component WeeklyTimes: Column {
        property MentorProfileScreenState profile
        spacing: Theme.spacing.medium

        AppText {
            objectName: "noWeeklyText"
            width: parent.width
            visible: !profile.hasWeekRows
            text: "No weekly times set yet."
            textStyle: Theme.type.bodyMedium
            color: Theme.scheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Column {
            width: parent.width
            visible: profile.hasWeekRows
            spacing: Theme.spacing.small
            Repeater {
                model: profile.weekRows
                delegate: RowLayout {
                    id: weekRow
                    required property string day
                    required property var times
                    width: parent.width
                    spacing: Theme.spacing.small
                    AppText {
                        Layout.preferredWidth: 40
                        Layout.alignment: Qt.AlignTop
                        topPadding: Theme.spacing.hairline
                        text: weekRow.day
                        textStyle: Theme.type.labelLarge
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: Theme.spacing.compact
                        AppText {
                            visible: weekRow.times.length === 0
                            topPadding: Theme.spacing.hairline
                            text: "No times"
                            textStyle: Theme.type.bodySmall
                            color: Theme.scheme.onSurfaceVariant
                        }
                        Repeater {
                            model: weekRow.times
                            delegate: Rectangle {
                                required property string modelData
                                implicitWidth: timeLabel.implicitWidth + 2 * Theme.chipPaddingX
                                implicitHeight: timeLabel.implicitHeight + 2 * Theme.chipPaddingY
                                width: implicitWidth
                                height: implicitHeight
                                radius: 8
                                color: Theme.palette.sky.background
                                AppText {
                                    id: timeLabel
                                    objectName: "weeklyTime"
                                    anchors.centerIn: parent
                                    text: modelData
                                    textStyle: Theme.type.labelMedium
                                    color: Theme.palette.sky.foreground
                                }
                            }
                        }
                    }
                }
            }
        }
        AppText {
            width: parent.width
            visible: profile.hasWeekRows
            text: "Weekly, in SAST. Booked times are hidden from the open list."
            textStyle: Theme.type.bodySmall
            color: Theme.scheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Column {
            width: parent.width
            visible: profile.awayOn.length > 0
            spacing: Theme.spacing.tight
            AppText {
                width: parent.width
                text: "Away on"
                textStyle: Theme.type.titleSmall
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: profile.awayOn
                delegate: AppText {
                    required property string modelData
                    objectName: "awayOnText"
                    width: parent.width
                    text: modelData
                    textStyle: Theme.type.bodyMedium
                    color: Theme.scheme.onSurfaceVariant
                }
            }
        }
    }

    Component {
        id: profileBody

        Item {
            id: bodyRoot

            PaneLayout {
                id: pane
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: page.wide ? parent.bottom : bottomBar.top
                maxWidth: 1440
                mainItems: page.wide ? [header, about, reviews]
                                     : [header, bookPanel, weeklyPanel, about, reviews]
                sideItems: page.wide ? [bookPanel, weeklyPanel] : []
            }

            BottomActionBar {
                id: bottomBar
                objectName: "bottomActionBar"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                visible: !page.wide
                height: visible ? implicitHeight : 0

                RequestAction {
                    objectName: "barRequestAction"
                    width: parent ? parent.width : 0
                    profile: screen
                }
            }

            Item {
                id: parts
                visible: false

                // The header card and the gap under it.
                Item {
                    id: header
                    implicitHeight: headerCard.implicitHeight + Theme.dims.gap * 2

                    SurfaceCard {
                        id: headerCard
                        objectName: "mentorHeader"
                        width: parent.width
                        padding: Theme.dims.cardPadding + 4

                        ColumnLayout {
                            spacing: Theme.spacing.large

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacing.large

                                PersonAvatar {
                                    Layout.alignment: Qt.AlignTop
                                    person: screen.person
                                    size: Theme.isCompact ? 64 : 80
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: Theme.spacing.tight
                                    AppText {
                                        objectName: "mentorName"
                                        Layout.fillWidth: true
                                        text: screen.name
                                        textStyle: Theme.isCompact ? Theme.type.titleLarge
                                                                   : Theme.type.headlineSmall
                                        wrapMode: Text.Wrap
                                        Accessible.role: Accessible.Heading
                                        Accessible.name: text
                                    }
                                    AppText {
                                        objectName: "mentorRoleLine"
                                        Layout.fillWidth: true
                                        visible: text !== ""
                                        text: screen.roleLine
                                        textStyle: Theme.type.bodyMedium
                                        color: Theme.scheme.onSurfaceVariant
                                        wrapMode: Text.Wrap
                                    }
                                    RatingBadge {
                                        Layout.topMargin: Theme.spacing.tight
                                        average: screen.average
                                        count: screen.ratingCount
                                        large: true
                                    }
                                }
                            }

                            Rectangle {
                                Layout.fillWidth: true
                                visible: screen.hasFacts || screen.linkedinUrl !== ""
                                implicitHeight: 1
                                color: Theme.scheme.outlineVariant
                            }

                            Flow {
                                Layout.fillWidth: true
                                visible: screen.hasFacts
                                spacing: Theme.spacing.large
                                Repeater {
                                    model: screen.facts
                                    delegate: Row {
                                        id: fact
                                        required property string iconName
                                        required property string text
                                        spacing: Theme.spacing.compact
                                        Icon {
                                            anchors.verticalCenter: parent.verticalCenter
                                            name: fact.iconName
                                            size: 18
                                        }
                                        AppText {
                                            objectName: "mentorFact"
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: fact.text
                                            textStyle: Theme.type.bodyMedium
                                        }
                                    }
                                }
                            }

                            AppButton {
                                objectName: "linkedinButton"
                                visible: screen.linkedinUrl !== ""
                                kind: "outlined"
                                iconName: "open_in_new"
                                text: "LinkedIn profile"
                                onClicked: screen.openLinkedin()
                            }
                        }
                    }
                }

                SidePanel {
                    id: bookPanel
                    objectName: "bookPanel"
                    title: "Book a session"
                    iconName: "event_available"

                    Column {
                        width: parent ? parent.width : 0
                        spacing: 0
                        RequestAction {
                            objectName: "panelRequestAction"
                            profile: screen
                            width: parent.width
                            visible: page.wide
                        }
                        Item {
                            width: 1
                            height: 24
                            visible: page.wide
                        }
                        NextSlots {
                            width: parent.width
                            profile: screen
                        }
                    }
                }

                SidePanel {
                    id: weeklyPanel
                    objectName: "weeklyPanel"
                    title: "Weekly availability"
                    iconName: "schedule"

                    WeeklyTimes {
                        width: parent ? parent.width : 0
                        profile: screen
                    }
                }

                Column {
                    id: about
                    spacing: Theme.spacing.medium

                    SectionHeader {
                        width: parent.width
                        title: "About"
                        topPadding: page.wide ? Theme.spacing.small : Theme.dims.sectionGap - Theme.dims.gap
                    }
                    AppText {
                        objectName: "mentorBio"
                        width: Math.min(parent.width, 720)
                        text: screen.bioText
                        textStyle: Theme.type.bodyLarge
                        color: screen.hasBio ? Theme.scheme.onSurface : Theme.scheme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                    SectionHeader {
                        width: parent.width
                        title: "Areas of expertise"
                    }
                    DomainTags {
                        width: parent.width
                        visible: screen.hasDomains
                        domains: screen.domains
                    }
                    AppText {
                        objectName: "noAreasText"
                        width: parent.width
                        visible: !screen.hasDomains
                        text: "No areas listed yet."
                        textStyle: Theme.type.bodyMedium
                        color: Theme.scheme.onSurfaceVariant
                    }
                }

                Column {
                    id: reviews
                    spacing: Theme.spacing.medium

                    SectionHeader {
                        width: parent.width
                        title: "Recent feedback"
                        count: screen.reviewCount > 0 ? screen.reviewCount : -1
                    }
                    SurfaceCard {
                        objectName: "noFeedbackCard"
                        width: parent.width
                        visible: screen.reviewCount === 0
                        EmptyState {
                            compact: true
                            icon: "chat_bubble"
                            title: "No feedback yet"
                            message: "Feedback from mentees appears here after their sessions."
                        }
                    }
                    CardGrid {
                        objectName: "reviewGrid"
                        width: parent.width
                        visible: screen.reviewCount > 0
                        minTileWidth: 300
                        maxColumns: 2
                        equalHeight: true

                        Repeater {
                            model: screen.reviews
                            delegate: SurfaceCard {
                                id: reviewCard
                                required property int rating
                                required property string dateText
                                required property string comment
                                required property string reviewer
                                objectName: "reviewCard"
                                padding: Theme.dims.cardPadding

                                ColumnLayout {
                                    spacing: Theme.spacing.small
                                    RowLayout {
                                        Layout.fillWidth: true
                                        StarRow {
                                            rating: reviewCard.rating
                                            starSize: 18
                                        }
                                        Item {
                                            Layout.fillWidth: true
                                        }
                                        AppText {
                                            objectName: "reviewDate"
                                            visible: text !== ""
                                            text: reviewCard.dateText
                                            textStyle: Theme.type.bodySmall
                                            color: Theme.scheme.onSurfaceVariant
                                        }
                                    }
                                    AppText {
                                        objectName: "reviewComment"
                                        Layout.fillWidth: true
                                        visible: text !== ""
                                        text: reviewCard.comment
                                        textStyle: Theme.type.bodyMedium
                                        wrapMode: Text.Wrap
                                    }
                                    Item {
                                        Layout.fillHeight: true
                                    }
                                    AppText {
                                        objectName: "reviewer"
                                        Layout.fillWidth: true
                                        text: reviewCard.reviewer
                                        textStyle: Theme.type.labelLarge
                                        color: Theme.scheme.onSurfaceVariant
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: errorView

        Item {
            EmptyState {
                objectName: "mentorUnavailable"
                anchors.fill: parent
                visible: screen.unavailable
                icon: "person_off"
                title: "This mentor is not available"
                message: screen.unavailableMessage
                action: Component {
                    AppButton {
                        objectName: "discoverMentorsButton"
                        kind: "filled"
                        text: "Discover mentors"
                        onClicked: screen.discoverMentors()
                    }
                }
            }
            ErrorState {
                objectName: "asyncError"
                anchors.fill: parent
                visible: !screen.unavailable
                errorText: screen.view.errorText
                onRetry: screen.view.reload()
            }
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view
        content: profileBody
        errorContent: errorView
    }
}
