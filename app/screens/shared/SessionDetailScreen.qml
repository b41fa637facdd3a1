// One session as its mentee or mentor sees it: status, time and note, the mentor's decision,
// cancelling and completing, the chat entry, the record and feedback of a completed session,
// and the other person and the session's details beside (or below) it.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    // The route's parameter (see PageStack).
    required property string sessionId

    title: "Session"
    backPath: Paths.parentOf("SessionDetailScreen", { sessionId: page.sessionId })
    // Why the keyboard was on "Decline" when it was pressed, until the answer shows: the
    // outcome shown in the decision's place takes the keyboard for the same reason.
    property int answeredFocusReason: -1

    SessionDetailScreenState {
        id: screen
        objectName: "sessionDetailState"
        sessionId: page.sessionId
    }

    AsyncView {
        id: loader
        anchors.fill: parent
        state: screen.view

        PaneLayout {
            id: pane
            maxWidth: 1440
            compactSide: "below"

            mainItems: [
                // 1. The action under way.
                BusyBar {
                    running: screen.actions.busy
                },

                // 2. The summary card.
                SessionFactsCard {
                    objectName: "summaryCard"
                    status: screen.status
                    headline: screen.headline
                    dateLine: screen.dateLine
                    timeLine: screen.timeLine
                    besidePill: PersonAvatar {
                        objectName: "summaryAvatar"
                        visible: !Theme.isWide
                        person: screen.counterpart
                        size: 44
                    }

                    // Made once the session can be joined at all, so that the button
                    // starts with a session it shows rather than turning itself on.
                    Loader {
                        Layout.fillWidth: true
                        Layout.topMargin: Theme.spacing.tight
                        active: screen.showJoin
                        visible: active
                        sourceComponent: JoinCallButton {
                            session: screen.session
                            // Joining moves the session on: the page shows it on return.
                            reloadAfter: screen.view
                        }
                    }
                    AppButton {
                        objectName: "completeButton"
                        Layout.topMargin: Theme.spacing.tight
                        visible: screen.canComplete
                        enabled: !screen.actions.busy
                        kind: "outlined"
                        iconName: "task_alt"
                        text: "Complete session"
                        onClicked: screen.endSession()
                    }
                },

                // 3. The mentor's decision on a pending request.
                Item {
                    objectName: "decision"
                    visible: screen.needsDecision
                    implicitHeight: decisionColumn.implicitHeight + 2 * Theme.dims.gap

                    Column {
                        id: decisionColumn
                        y: 2 * Theme.dims.gap
                        width: parent.width
                        spacing: Theme.spacing.medium

                        InlineBanner {
                            width: parent.width
                            tone: "warning"
                            title: "This request needs your decision"
                            message: "Approve to confirm the time and open chat, or decline with an optional reason."
                        }
                        Flow {
                            width: parent.width
                            spacing: Theme.spacing.small

                            AppButton {
                                objectName: "approveButton"
                                enabled: !screen.actions.busy
                                kind: "filled"
                                iconName: "check"
                                text: "Approve"
                                onClicked: screen.approve()
                            }
                            AppButton {
                                objectName: "declineButton"
                                enabled: !screen.actions.busy
                                kind: "outlined"
                                text: "Decline"
                                onClicked: {
                                    page.answeredFocusReason = activeFocus ? focusReason : -1
                                    screen.decline()
                                }
                            }
                        }
                    }
                },

                // 4. Why the mentor declined. Shown in place of the decision just answered, it
                // takes the keyboard the decision's button had (with its ring when that came
                // from the keyboard), so that it is read out and Tab goes on from it.
                Item {
                    objectName: "declined"
                    visible: screen.declinedTitle !== ""
                    implicitHeight: declinedBanner.implicitHeight + 2 * Theme.dims.gap
                    onVisibleChanged: {
                        if (!visible || page.answeredFocusReason < 0) return
                        declinedBanner.focusReason = page.answeredFocusReason
                        page.answeredFocusReason = -1
                        declinedBanner.forceActiveFocus(declinedBanner.focusReason)
                    }

                    InlineBanner {
                        id: declinedBanner
                        objectName: "declinedBanner"
                        // A press gives it no focus: only Tab, Shift+Tab and the answer do.
                        property int focusReason: Qt.TabFocusReason
                        readonly property bool visualFocus: activeFocus
                            && (focusReason === Qt.TabFocusReason
                                || focusReason === Qt.BacktabFocusReason)
                        y: 2 * Theme.dims.gap
                        width: parent.width
                        activeFocusOnTab: true
                        onActiveFocusChanged: if (!activeFocus) focusReason = Qt.TabFocusReason
                        tone: "danger"
                        title: screen.declinedTitle
                        message: screen.declinedMessage

                        FocusRing {
                            shown: declinedBanner.visualFocus
                            shapeRadius: declinedBanner.radius
                        }
                    }
                },

                // 5. The request note.
                SectionHeader {
                    title: "Request note"
                },
                Item {
                    implicitHeight: noteCard.implicitHeight + 8
                    SurfaceCard {
                        id: noteCard
                        objectName: "noteCard"
                        y: 8
                        width: parent.width

                        RowLayout {
                            spacing: Theme.spacing.medium

                            Icon {
                                Layout.alignment: Qt.AlignTop
                                name: "format_quote"
                                filled: true
                                size: 24
                                color: Theme.scheme.primary
                            }
                            AppText {
                                objectName: "noteText"
                                Layout.fillWidth: true
                                text: screen.noteText
                                textStyle: Theme.type.bodyLarge
                                color: screen.hasNote ? Theme.scheme.onSurface
                                                      : Theme.scheme.onSurfaceVariant
                                wrapMode: Text.Wrap
                                verticalAlignment: Text.AlignTop
                            }
                        }
                    }
                },

                // 6. The chat entry.
                SectionHeader {
                    title: "Chat"
                },
                Item {
                    implicitHeight: chatCard.implicitHeight + 8
                    SurfaceCard {
                        id: chatCard
                        objectName: "chatCard"
                        y: 8
                        width: parent.width
                        clickable: screen.chatReadable
                        accessibleLabel: screen.chatLabel
                        onClicked: screen.openChat()

                        Item {
                            implicitHeight: screen.chatOpen ? openRow.implicitHeight
                                                            : lockedRow.implicitHeight

                            RowLayout {
                                id: openRow
                                visible: screen.chatOpen
                                width: parent.width
                                spacing: Theme.spacing.medium

                                IconBadge {
                                    iconName: "chat"
                                    size: 40
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: Theme.spacing.hairline

                                    AppText {
                                        objectName: "chatTitle"
                                        Layout.fillWidth: true
                                        text: screen.chatTitle
                                        textStyle: Theme.type.titleMedium
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        Accessible.ignored: true
                                    }
                                    AppText {
                                        objectName: "chatLine"
                                        Layout.fillWidth: true
                                        text: screen.chatLine
                                        textStyle: Theme.type.bodyMedium
                                        color: Theme.scheme.onSurfaceVariant
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        Accessible.ignored: true
                                    }
                                }
                                Pill {
                                    objectName: "unreadPill"
                                    visible: screen.unreadText !== ""
                                    text: screen.unreadText
                                    tone: Theme.palette.accent
                                    Accessible.ignored: true
                                }
                                Icon {
                                    name: "chevron_right"
                                    color: Theme.scheme.onSurfaceVariant
                                }
                            }
                            RowLayout {
                                id: lockedRow
                                visible: !screen.chatOpen
                                width: parent.width
                                spacing: Theme.spacing.medium

                                Icon {
                                    name: "lock"
                                    color: Theme.scheme.onSurfaceVariant
                                }
                                AppText {
                                    objectName: "chatLocked"
                                    Layout.fillWidth: true
                                    text: screen.chatLockedText
                                    textStyle: Theme.type.bodyMedium
                                    color: Theme.scheme.onSurfaceVariant
                                    wrapMode: Text.Wrap
                                    // The card's name holds it while the card leads to the chat.
                                    Accessible.ignored: screen.chatReadable
                                }
                                Icon {
                                    // A chat that closed with the session is still there to read.
                                    visible: screen.chatReadable
                                    name: "chevron_right"
                                    color: Theme.scheme.onSurfaceVariant
                                }
                            }
                        }
                    }
                },

                // 7. The record and the feedback of a completed session.
                SectionHeader {
                    visible: screen.showRecord
                    title: "Session record"
                },
                SessionRecordLoader {
                    shown: screen.showRecord
                    sessionId: screen.sessionId
                    cohortId: screen.cohortId
                    viewer: screen.logViewer
                    mentorName: screen.mentorFirstName
                    menteeName: screen.menteeFirstName
                },
                SectionHeader {
                    visible: screen.showRecord
                    title: "Feedback"
                },
                Item {
                    visible: screen.showRecord
                    implicitHeight: feedbackCard.implicitHeight + 8
                    SurfaceCard {
                        id: feedbackCard
                        objectName: "feedbackCard"
                        y: 8
                        width: parent.width

                        Item {
                            implicitHeight: screen.hasFeedback ? given.implicitHeight
                                                               : ask.implicitHeight

                            Flow {
                                id: ask
                                visible: !screen.hasFeedback
                                width: parent.width
                                spacing: Theme.spacing.medium

                                AppText {
                                    id: askText
                                    // The unwrapped width comes from the metrics: a wrapped
                                    // text's implicit width follows its own width.
                                    width: Math.min(420, Math.ceil(askMetrics.advanceWidth), parent.width)
                                    height: Math.max(implicitHeight, leaveButton.height)
                                    text: "How did it go? Rate the session and add a comment if you like."
                                    textStyle: Theme.type.bodyMedium
                                    wrapMode: Text.Wrap

                                    TextMetrics {
                                        id: askMetrics
                                        font: askText.font
                                        text: askText.text
                                    }
                                }
                                AppButton {
                                    id: leaveButton
                                    kind: "tonal"
                                    text: "Leave feedback"
                                    onClicked: screen.openFeedback()
                                }
                            }
                            Column {
                                id: given
                                visible: screen.hasFeedback
                                width: parent.width
                                spacing: Theme.spacing.small

                                Row {
                                    spacing: Theme.spacing.medium
                                    AppText {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: "Your rating"
                                        textStyle: Theme.type.titleSmall
                                    }
                                    StarRow {
                                        objectName: "feedbackStars"
                                        anchors.verticalCenter: parent.verticalCenter
                                        rating: screen.feedbackRating
                                        starSize: 18
                                    }
                                }
                                AppText {
                                    objectName: "feedbackComment"
                                    visible: screen.feedbackComment !== ""
                                    width: parent.width
                                    text: screen.feedbackComment
                                    textStyle: Theme.type.bodyMedium
                                    wrapMode: Text.Wrap
                                }
                                AppText {
                                    width: parent.width
                                    text: "Thanks. Feedback can be given once per session."
                                    textStyle: Theme.type.bodySmall
                                    color: Theme.scheme.onSurfaceVariant
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                },

                // 8. Withdrawing or cancelling.
                Item {
                    objectName: "cancelRow"
                    visible: screen.canCancel
                    implicitHeight: cancelButton.implicitHeight + 32

                    AppButton {
                        id: cancelButton
                        objectName: "cancelButton"
                        // Its label, not its padding, starts where the cards above start.
                        x: -Theme.textButtonPaddingX
                        y: 32
                        enabled: !screen.actions.busy
                        kind: "text"
                        destructive: true
                        iconName: "event_busy"
                        text: screen.cancelLabel
                        onClicked: screen.cancel()
                    }
                }
            ]

            sideItems: [
                SidePanel {
                    objectName: "personPanel"
                    title: screen.personTitle
                    iconName: "person"

                    Column {
                        width: parent.width
                        spacing: Theme.spacing.large

                        PersonHeader {
                            width: parent.width
                            person: screen.counterpart
                            subtitle: screen.counterpartLine
                        }
                        AppButton {
                            objectName: "viewProfileButton"
                            visible: screen.canViewProfile
                            kind: "outlined"
                            text: "View profile"
                            onClicked: screen.viewProfile()
                        }
                    }
                },
                SidePanel {
                    objectName: "detailsPanel"
                    title: "Details"
                    iconName: "info"

                    Column {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        InfoRow {
                            width: parent.width
                            visible: screen.requestedText !== ""
                            iconName: "event_note"
                            label: "Requested"
                            value: screen.requestedText
                        }
                        InfoRow {
                            width: parent.width
                            iconName: "videocam"
                            label: "Call room"
                            value: screen.callRoomText
                        }
                        InfoRow {
                            width: parent.width
                            iconName: "schedule"
                            label: "Time zone"
                            value: "South African Standard Time (UTC+2)"
                        }
                    }
                }
            ]
        }
    }
}
