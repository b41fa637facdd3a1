// One session for administrators, read only: its facts, a decline reason, the request note,
// the record of a completed session and the whole chat transcript, with the two participants
// beside (or below) leading to their accounts. Nothing here changes the session or the chat.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    // The route's parameter (see PageStack).
    required property string sessionId

    title: "Session"
    backPath: Paths.parentOf("AdminSessionDetailScreen", { sessionId: page.sessionId })

    AdminSessionDetailScreenState {
        id: screen
        objectName: "adminSessionDetailState"
        sessionId: page.sessionId
    }

    // A participant: the role word, then the person with a chevron; one button.
    component ParticipantCard: SurfaceCard {
        id: card

        property string role
        property personItem person
        property string line

        color: Theme.scheme.surfaceContainer
        // Inside the panel's own padding: the card's inset is kept small so that a name fits
        // the narrowest side column.
        padding: Theme.spacing.large
        clickable: true
        accessibleLabel: role + " " + person.name + ", open account"
        onClicked: screen.openPerson(person.id)

        ColumnLayout {
            spacing: Theme.spacing.small

            AppText {
                text: card.role.toUpperCase()
                textStyle: Theme.type.labelSmall
                font: {
                    const f = Theme.fontFor(textStyle, 600)
                    f.letterSpacing = 0.8
                    return f
                }
                color: Theme.scheme.onSurfaceVariant
                Accessible.ignored: true
            }
            PersonHeader {
                Layout.fillWidth: true
                person: card.person
                subtitle: card.line
                Accessible.ignored: true

                Icon {
                    name: "chevron_right"
                    color: Theme.scheme.onSurfaceVariant
                }
            }
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view
        loadingContent: Component {
            LoadingView { lineCount: 3 }
        }
        errorContent: Component {
            Item {
                EmptyState {
                    objectName: "sessionNotFound"
                    anchors.fill: parent
                    visible: screen.notFound
                    icon: "search_off"
                    title: "Session not found"
                    message: screen.view.errorText
                    action: Component {
                        AppButton {
                            kind: "filled"
                            text: "All sessions"
                            onClicked: screen.allSessions()
                        }
                    }
                }
                ErrorState {
                    anchors.fill: parent
                    visible: !screen.notFound
                    errorText: screen.view.errorText
                    onRetry: screen.view.reload()
                }
            }
        }

        PaneLayout {
            maxWidth: 1440
            compactSide: "below"

            mainItems: [
                SessionFactsCard {
                    objectName: "factsCard"
                    status: screen.status
                    headline: screen.headline
                    dateLine: screen.dateLine
                    timeLine: screen.timeLine

                    InfoRow {
                        Layout.fillWidth: true
                        iconName: "videocam"
                        label: "Call room"
                        value: screen.callRoomText
                    }
                    InfoRow {
                        Layout.fillWidth: true
                        visible: screen.requestedText !== ""
                        iconName: "event_note"
                        label: "Requested"
                        value: screen.requestedText
                    }
                },

                Item {
                    objectName: "declined"
                    visible: screen.declinedMessage !== ""
                    implicitHeight: declinedBanner.implicitHeight + 16

                    InlineBanner {
                        id: declinedBanner
                        y: 16
                        width: parent.width
                        tone: "danger"
                        title: "Declined by the mentor"
                        message: screen.declinedMessage
                    }
                },

                SectionHeader {
                    title: "Request note"
                },
                AppText {
                    objectName: "noteText"
                    topPadding: Theme.spacing.small
                    text: screen.noteText
                    textStyle: Theme.type.bodyLarge
                    color: screen.hasNote ? Theme.scheme.onSurface : Theme.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                },

                SectionHeader {
                    visible: screen.showRecord
                    title: "Session record"
                    subtitle: "Read only"
                },
                SessionRecordLoader {
                    shown: screen.showRecord
                    sessionId: screen.sessionId
                    cohortId: screen.cohortId
                    viewer: "admin"
                    mentorName: screen.mentorFirstName
                    menteeName: screen.menteeFirstName
                },

                SectionHeader {
                    title: "Chat"
                    subtitle: screen.chatSubtitle
                },
                Item {
                    implicitHeight: chatColumn.implicitHeight + 8

                    Column {
                        id: chatColumn
                        y: 8
                        width: parent.width
                        spacing: Theme.spacing.medium

                        InlineBanner {
                            width: parent.width
                            tone: "info"
                            message: "You are reading this conversation as an admin. You cannot post, and participants are not notified."
                        }
                        SurfaceCard {
                            objectName: "noMessagesCard"
                            width: parent.width
                            visible: screen.messageCount === 0

                            EmptyState {
                                compact: true
                                icon: "forum"
                                title: "No messages"
                                message: "The participants have not chatted in this session."
                            }
                        }
                        Rectangle {
                            objectName: "transcript"
                            width: parent.width
                            visible: screen.messageCount > 0
                            height: visible ? transcript.height : 0
                            radius: 20
                            color: Theme.scheme.surfaceContainerLow

                            MessageList {
                                id: transcript
                                width: parent.width
                                shrinkWrap: true
                                // Every row is made whatever the list's height, so its content
                                // height follows the width alone and never its own height (the
                                // whole transcript is on the page anyway).
                                cacheBuffer: 10000000
                                model: screen.messages
                                Component.onCompleted: screen.messages.senderName
                                    = function (userId) { return screen.senderName(userId) }
                            }
                        }
                    }
                }
            ]

            sideItems: [
                SidePanel {
                    objectName: "participants"
                    title: "Participants"
                    iconName: "group"

                    Column {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        ParticipantCard {
                            objectName: "mentorCard"
                            width: parent.width
                            role: "Mentor"
                            person: screen.mentor
                            line: screen.mentorLine
                        }
                        ParticipantCard {
                            objectName: "menteeCard"
                            width: parent.width
                            role: "Mentee"
                            person: screen.mentee
                            line: screen.menteeLine
                        }
                    }
                }
            ]
        }
    }
}
