// The mentee's home: the greeting, the next session (or how to get one), the requests waiting
// for a reply, the sessions to rate and the others ahead, with the counts and the way into
// discovery beside them (or below them on narrow windows).
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    keptWhenLeft: true

    title: "Home"

    MenteeHomeScreenState {
        id: screen
        objectName: "menteeHomeState"
    }

    // The lists are derived at the time of each rebuild, so that a session whose time passed
    // leaves them while the page stays open; quiet while another page covers the home.
    Ticker {
        id: ticker
        period: 15000
        running: page.visible
        onNowChanged: screen.rebuild()
    }

    // A section's tiles, two to a row where they fit.
    component HomeGrid: CardGrid {
        id: grid

        property SessionModel sessions
        property bool showNote: false
        property bool rateButton: false

        minTileWidth: 340
        maxColumns: 2
        equalHeight: true
        Component.onDestruction: sessions = null

        Repeater {
            model: grid.sessions
            delegate: grid.rateButton ? rateTile : plainTile
        }

        // Only the tiles to rate carry a button: an item below a tile takes its room even
        // while hidden.
        Component {
            id: plainTile
            SessionTile {
                required property string sessionId
                required view
                objectName: "homeSessionTile"
                showNote: grid.showNote
                onClicked: screen.open(sessionId)
            }
        }
        Component {
            id: rateTile
            SessionTile {
                id: tile
                required property string sessionId
                required view
                objectName: "homeSessionTile"
                onClicked: screen.open(sessionId)

                AppButton {
                    objectName: "leaveFeedback"
                    kind: "tonal"
                    iconName: "star"
                    text: "Leave feedback"
                    Accessible.name: text + " on " + tile.sessionText
                    onClicked: screen.leaveFeedback(tile.sessionId)
                }
            }
        }
    }

    // A count line of "Your mentorship".
    component CountRow: RowLayout {
        property string label
        property int count
        property color dotColor

        spacing: Theme.spacing.medium
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ", " + count

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 10
            implicitHeight: 10
            radius: 5
            color: parent.dotColor
        }
        AppText {
            Layout.fillWidth: true
            text: parent.label
            textStyle: Theme.type.bodyMedium
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        AppText {
            objectName: "countValue"
            text: parent.count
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
                // 1, 2. The greeting.
                Column {
                    objectName: "greetingBlock"
                    spacing: Theme.spacing.tight

                    AppText {
                        objectName: "greeting"
                        width: parent.width
                        text: screen.greeting
                        textStyle: Theme.isCompact ? Theme.type.headlineSmall
                                                   : Theme.type.headlineMedium
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    AppText {
                        objectName: "greetingSubtitle"
                        width: parent.width
                        text: screen.subtitle
                        textStyle: Theme.type.bodyLarge
                        color: Theme.scheme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                },

                // 3. An account still under review.
                Item {
                    visible: screen.pendingReview
                    implicitHeight: pendingBanner.implicitHeight + Theme.dims.gap
                    InlineBanner {
                        id: pendingBanner
                        objectName: "pendingBanner"
                        y: Theme.dims.gap
                        width: parent.width
                        tone: "warning"
                        title: "Your account is pending review"
                        message: "A Quorvane coordinator is checking your details. You will be notified once approved."
                    }
                },

                // 4. The lead card.
                Item {
                    objectName: "leadCard"
                    implicitHeight: leadLoader.implicitHeight + Theme.dims.sectionGap - 8

                    Loader {
                        id: leadLoader
                        y: Theme.dims.sectionGap - 8
                        width: parent.width
                        sourceComponent: screen.lead === "start" ? startCard
                            : screen.lead === "none" ? noNextCard : nextCard
                    }
                    Component {
                        id: startCard
                        SurfaceCard {
                            objectName: "startCard"
                            EmptyState {
                                compact: true
                                icon: "explore"
                                title: "Your mentorship starts here"
                                message: "Find a mentor who works in the area you are curious about and request your first session."
                                action: Component {
                                    AppButton {
                                        objectName: "findMentor"
                                        kind: "filled"
                                        iconName: "explore"
                                        text: "Find a mentor"
                                        onClicked: screen.findMentor()
                                    }
                                }
                            }
                        }
                    }
                    Component {
                        id: noNextCard
                        SurfaceCard {
                            objectName: "noNextCard"
                            RowLayout {
                                spacing: Theme.spacing.large
                                IconBadge {
                                    Layout.alignment: Qt.AlignTop
                                    iconName: "calendar_today"
                                    size: 48
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: Theme.spacing.tight
                                    AppText {
                                        Layout.fillWidth: true
                                        text: "No confirmed sessions coming up"
                                        textStyle: Theme.type.titleMedium
                                        wrapMode: Text.Wrap
                                    }
                                    AppText {
                                        objectName: "noNextLine"
                                        Layout.fillWidth: true
                                        text: screen.noNextLine
                                        textStyle: Theme.type.bodyMedium
                                        color: Theme.scheme.onSurfaceVariant
                                        wrapMode: Text.Wrap
                                    }
                                }
                            }
                        }
                    }
                    Component {
                        id: nextCard
                        NextSessionCard {
                            objectName: "nextSessionCard"
                            view: screen.nextSession
                        }
                    }
                },

                // 5. Requests waiting for a reply.
                SectionHeader {
                    visible: screen.waitingCount > 0
                    title: "Waiting for a reply"
                    subtitle: "Your mentor approves or declines each request."
                    count: screen.waitingCount

                    AppButton {
                        objectName: "allSessions"
                        kind: "text"
                        text: "All sessions"
                        onClicked: screen.allSessions()
                    }
                },
                Item {
                    visible: screen.waitingCount > 0
                    implicitHeight: waitingGrid.implicitHeight + Theme.dims.gap
                    HomeGrid {
                        id: waitingGrid
                        objectName: "waitingGrid"
                        y: Theme.dims.gap
                        width: parent.width
                        sessions: screen.waiting
                        showNote: true
                    }
                },

                // 6. Completed sessions still to rate.
                SectionHeader {
                    visible: screen.toRateCount > 0
                    title: "How did it go?"
                    subtitle: "Your feedback helps mentors and other students."
                    count: screen.toRateCount
                },
                Item {
                    visible: screen.toRateCount > 0
                    implicitHeight: rateGrid.implicitHeight + Theme.dims.gap
                    HomeGrid {
                        id: rateGrid
                        objectName: "toRateGrid"
                        y: Theme.dims.gap
                        width: parent.width
                        sessions: screen.toRate
                        rateButton: true
                    }
                },

                // 7. The other sessions ahead.
                SectionHeader {
                    visible: screen.alsoComingCount > 0
                    title: "Also coming up"
                    count: screen.alsoComingCount
                },
                Item {
                    visible: screen.alsoComingCount > 0
                    implicitHeight: alsoGrid.implicitHeight + Theme.dims.gap
                    HomeGrid {
                        id: alsoGrid
                        objectName: "alsoComingGrid"
                        y: Theme.dims.gap
                        width: parent.width
                        sessions: screen.alsoComing
                    }
                }
            ]

            sideItems: [
                // The layout shows every side item it holds; the panel itself comes and goes.
                Item {
                    implicitHeight: mentorship.visible ? mentorship.implicitHeight : 0

                    SidePanel {
                        id: mentorship
                        objectName: "mentorshipPanel"
                        width: parent.width
                        visible: screen.hasSessions
                        title: "Your mentorship"
                        iconName: "analytics"

                        Column {
                            width: parent.width
                            spacing: Theme.spacing.medium

                            CountRow {
                                objectName: "confirmedCount"
                                width: parent.width
                                label: "Confirmed and coming up"
                                count: screen.confirmedCount
                                dotColor: Theme.palette.accent.foreground
                            }
                            CountRow {
                                objectName: "waitingCount"
                                width: parent.width
                                label: "Waiting for a reply"
                                count: screen.waitingCount
                                dotColor: Theme.palette.warning.foreground
                            }
                            CountRow {
                                objectName: "completedCount"
                                width: parent.width
                                label: "Completed sessions"
                                count: screen.completedCount
                                dotColor: Theme.palette.success.foreground
                            }
                        }
                    }
                },
                SidePanel {
                    objectName: "discoverPanel"
                    title: "Find a mentor"
                    iconName: "explore"

                    Column {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        AppText {
                            width: parent.width
                            text: "Browse working professionals by interest area and request a time that suits you."
                            textStyle: Theme.type.bodyMedium
                            color: Theme.scheme.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                        AppButton {
                            objectName: "discoverMentors"
                            kind: "filled"
                            iconName: "search"
                            text: "Discover mentors"
                            onClicked: screen.findMentor()
                        }
                        AppText {
                            topPadding: Theme.spacing.small
                            text: "Explore by interest"
                            textStyle: Theme.type.titleSmall
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        AsyncView {
                            objectName: "domainsView"
                            width: parent.width
                            compact: true
                            state: screen.domainsView

                            emptyContent: Component {
                                AppText {
                                    objectName: "noDomains"
                                    text: "Interest areas will appear here once they are set up."
                                    textStyle: Theme.type.bodyMedium
                                    color: Theme.scheme.onSurfaceVariant
                                    wrapMode: Text.Wrap
                                }
                            }

                            Flow {
                                objectName: "domainChips"
                                spacing: Theme.spacing.small

                                Repeater {
                                    model: screen.domains
                                    delegate: AppChip {
                                        required property string domainId
                                        required property string name
                                        objectName: "domainChip"
                                        kind: "action"
                                        text: name
                                        onClicked: screen.openDomain(domainId)
                                    }
                                }
                            }
                        }
                    }
                }
            ]
        }
    }
}
