// A session's text chat between its mentor and mentee: the conversation with its composer
// when the chat is open, else why it is not; beside it on expanded windows the session's facts.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Tandrel

AppPage {
    id: page
    // The route's parameter (see PageStack).
    required property string sessionId

    title: "Chat"
    backPath: Paths.parentOf("ChatScreen", { sessionId: page.sessionId })
    bell: false

    ChatScreenState {
        id: chat
        sessionId: page.sessionId
    }

    AsyncView {
        id: loader
        objectName: "chatLoader"
        anchors.fill: parent
        state: chat.view

        // The page's body: the conversation or the closed view, placed by the window's class.
        Item {
            id: layout

            readonly property bool wide: Theme.isWide
            readonly property real pad: Theme.dims.pagePadding
            readonly property real frameWidth: wide ? Math.min(width, 1440 + 2 * pad)
                                                    : Math.min(width, 720 + 2 * pad)
            readonly property real frameX: Math.max(0, (width - frameWidth) / 2)
            readonly property real innerWidth: Math.max(0, frameWidth - 2 * pad)
            readonly property real sideWidth: wide ? PageLayout.sidePanelWidth(innerWidth) : 0

            // Not expanded: the tappable card of the session above the body.
            SurfaceCard {
                id: headerCard
                objectName: "chatHeaderCard"
                visible: !layout.wide
                x: layout.frameX + layout.pad
                y: 8
                width: layout.innerWidth
                padding: Theme.spacing.medium
                clickable: true
                accessibleLabel: chat.headerLabel
                onClicked: chat.openDetails()

                PersonHeader {
                    person: chat.counterpart
                    subtitle: chat.scheduleLine
                    avatarSize: 40
                    nameStyle: Theme.type.titleSmall
                    Accessible.ignored: true

                    SessionStatusPill {
                        status: chat.status
                        Accessible.ignored: true
                    }
                }
            }

            // Expanded: the body sits in a card.
            SurfaceCard {
                id: bodyCard
                visible: layout.wide
                x: body.x
                y: body.y
                width: body.width
                height: body.height
                padding: 0
            }

            Item {
                id: body
                objectName: "chatBody"
                x: layout.wide ? layout.frameX + layout.pad : layout.frameX
                y: layout.wide ? 8 : headerCard.y + headerCard.height + Theme.dims.gap
                width: layout.wide ? layout.innerWidth - layout.sideWidth - Theme.dims.paneGap
                                   : layout.frameWidth
                height: Math.max(0, layout.height - y - (layout.wide ? layout.pad : 0))
                clip: true

                Loader {
                    anchors.fill: parent
                    sourceComponent: chat.chatReadable ? conversation : closedView
                }
            }

            // Expanded: the session's facts beside the body.
            Flickable {
                id: side
                objectName: "chatSideColumn"
                visible: layout.wide
                x: body.x + body.width + Theme.dims.paneGap
                y: 8
                width: layout.sideWidth
                height: Math.max(0, layout.height - y)
                contentWidth: width
                contentHeight: sideColumn.implicitHeight + layout.pad
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                T.ScrollBar.vertical: AppScrollBar { }

                Column {
                    id: sideColumn
                    width: side.width
                    spacing: Theme.spacing.medium

                    SidePanel {
                        width: parent.width
                        title: "About this session"
                        iconName: "calendar_today"

                        ColumnLayout {
                            width: parent.width
                            spacing: Theme.spacing.medium

                            PersonHeader {
                                Layout.fillWidth: true
                                person: chat.counterpart
                                subtitle: chat.counterpartRoleLine
                                nameStyle: Theme.type.titleSmall
                            }
                            SessionStatusPill {
                                status: chat.status
                            }
                            // The date and its time read as one pair, as on the session page.
                            ColumnLayout {
                                Layout.fillWidth: true
                                visible: chat.startDateLong !== ""
                                spacing: Theme.spacing.hairline

                                AppText {
                                    Layout.fillWidth: true
                                    text: chat.startDateLong
                                    textStyle: Theme.type.titleSmall
                                    wrapMode: Text.Wrap
                                }
                                AppText {
                                    Layout.fillWidth: true
                                    visible: text !== ""
                                    text: chat.rangeLine
                                    textStyle: Theme.type.bodyMedium
                                    color: Theme.scheme.onSurfaceVariant
                                }
                            }
                            JoinCallButton {
                                Layout.fillWidth: true
                                visible: chat.showJoin
                                session: chat.session
                            }
                            AppButton {
                                kind: "text"
                                text: "View session details"
                                Layout.leftMargin: -Theme.textButtonPaddingX
                                onClicked: chat.openDetails()
                            }
                        }
                    }
                    AppText {
                        width: parent.width
                        leftPadding: Theme.spacing.tight
                        rightPadding: Theme.spacing.tight
                        text: "Text messages only. Keep contact details and payments out of chat."
                        textStyle: Theme.type.bodySmall
                        color: Theme.scheme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    Component {
        id: closedView
        EmptyState {
            objectName: "chatClosed"
            icon: "lock"
            title: "Chat is not open yet"
            message: chat.closedMessage
            action: Component {
                AppButton {
                    kind: "outlined"
                    text: "Back to the session"
                    onClicked: chat.openDetails()
                }
            }
        }
    }

    Component {
        id: conversation
        Item {
            id: talk
            objectName: "chatConversation"

            Component.onCompleted: chat.startConversation()

            Item {
                id: area
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: composer.top

                Loader {
                    anchors.fill: parent
                    sourceComponent: {
                        switch (chat.messagesStatus) {
                        case "empty": return emptyChat
                        case "messages": return transcript
                        case "error": return streamError
                        default: return waiting
                        }
                    }
                }
            }

            Component {
                id: waiting
                Item {
                    LoadingSkeleton {
                        objectName: "chatWaiting"
                        x: 16
                        y: 16
                        width: parent.width - 32
                        lineCount: 3
                        lineHeight: 56
                    }
                }
            }
            Component {
                id: emptyChat
                Flickable {
                    contentWidth: width
                    contentHeight: Math.max(height, startState.implicitHeight)
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    EmptyState {
                        id: startState
                        objectName: "chatEmpty"
                        width: parent.width
                        height: Math.max(implicitHeight, talk.height - composer.height)
                        icon: chat.chatOpen ? "forum" : "lock"
                        // A closed chat had messages: an empty answer is not an empty chat.
                        title: chat.chatOpen ? "Start the conversation" : "The messages are not available"
                        message: chat.chatOpen ? chat.emptyMessage
                                               : "Tandrel could not read this chat's messages."
                    }
                }
            }
            Component {
                id: transcript
                MessageList {
                    objectName: "chatMessages"
                    model: chat.messageModel
                }
            }
            Component {
                id: streamError
                Flickable {
                    contentWidth: width
                    contentHeight: Math.max(height, errorState.implicitHeight)
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    ErrorState {
                        id: errorState
                        objectName: "chatStreamError"
                        width: parent.width
                        errorText: chat.messagesError
                        onRetry: chat.retryMessages()
                    }
                }
            }

            // The composer band under the messages.
            Rectangle {
                id: composer
                objectName: "chatComposer"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: (chat.chatOpen ? row.implicitHeight : closedRow.implicitHeight) + 24
                // On expanded windows the body's card shows through, rounded corners and all.
                color: Theme.isWide ? "transparent" : Theme.palette.card

                Rectangle {
                    width: parent.width
                    height: 1
                    color: Theme.palette.hairline
                }

                // A chat that closed with the session is read without a composer.
                RowLayout {
                    id: closedRow
                    objectName: "chatClosedNote"
                    visible: !chat.chatOpen
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: Theme.spacing.large
                    anchors.rightMargin: Theme.spacing.large
                    spacing: Theme.spacing.medium

                    Icon {
                        name: "lock"
                        color: Theme.scheme.onSurfaceVariant
                    }
                    AppText {
                        Layout.fillWidth: true
                        text: chat.closedMessage
                        textStyle: Theme.type.bodyMedium
                        color: Theme.scheme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }

                RowLayout {
                    id: row
                    visible: chat.chatOpen
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: Theme.spacing.large
                    anchors.rightMargin: Theme.spacing.large
                    spacing: Theme.spacing.small

                    Rectangle {
                        id: fieldBox
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBottom
                        // The field's own line height (a text edit keeps the font's spacing),
                        // so the box shows one to four lines and scrolls beyond.
                        readonly property real lineHeight: field.lineCount > 0
                            ? field.contentHeight / field.lineCount : metrics.lineSpacing
                        readonly property int maxLines: 4
                        readonly property int lines: Math.min(maxLines, Math.max(1, field.lineCount))
                        implicitHeight: Math.max(48, Math.ceil(lines * lineHeight) + 24)

                        FontMetrics {
                            id: metrics
                            font: field.font
                        }
                        radius: 24
                        color: Theme.scheme.surfaceContainerHigh
                        border.width: field.activeFocus ? 2 : 0
                        border.color: Theme.scheme.primary

                        Flickable {
                            id: scroller
                            anchors.fill: parent
                            anchors.leftMargin: 18
                            anchors.rightMargin: 10
                            anchors.topMargin: Theme.spacing.medium
                            anchors.bottomMargin: Theme.spacing.medium
                            contentWidth: width
                            contentHeight: field.implicitHeight
                            clip: true
                            boundsBehavior: Flickable.StopAtBounds

                            T.TextArea.flickable: T.TextArea {
                                id: field
                                objectName: "chatField"
                                leftPadding: 0
                                rightPadding: Theme.spacing.small
                                topPadding: 0
                                bottomPadding: 0
                                wrapMode: TextEdit.Wrap
                                textFormat: TextEdit.PlainText
                                selectByMouse: true
                                font: Theme.fontFor(Theme.type.bodyLarge)
                                color: Theme.scheme.onSurface
                                selectionColor: Theme.alpha(Theme.scheme.primary, 0.24)
                                selectedTextColor: Theme.scheme.onSurface
                                focus: true
                                cursorDelegate: TextCursor { }
                                Accessible.name: chat.composerHint

                                // Return sends; Shift+Return starts a new line.
                                Keys.onReturnPressed: event => {
                                    if (event.modifiers & Qt.ShiftModifier) {
                                        event.accepted = false
                                        return
                                    }
                                    event.accepted = true
                                    chat.send()
                                }
                                Keys.onEnterPressed: event => {
                                    event.accepted = true
                                    chat.send()
                                }
                                // Tab with Shift goes back, as Qt Quick takes it elsewhere.
                                Keys.onTabPressed: event => {
                                    const back = (event.modifiers & Qt.ShiftModifier) !== 0
                                    nextItemInFocusChain(!back).forceActiveFocus(back ? Qt.BacktabFocusReason : Qt.TabFocusReason)
                                }
                                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

                                // Typed and pasted text alike stops at the limit.
                                TextLimit.maxLength: chat.maxLength
                                PasteLimit.enabled: true
                                PasteLimit.maxLength: chat.maxLength
                                onTextChanged: if (length <= chat.maxLength) chat.draft = text

                                AppText {
                                    objectName: "chatFieldHint"
                                    width: parent.width
                                    visible: field.length === 0 && field.preeditText === ""
                                    text: chat.composerHint
                                    textStyle: Theme.type.bodyLarge
                                    color: Theme.scheme.onSurfaceVariant
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }

                    T.Button {
                        id: sendButton
                        ReturnKey.presses: true
                        objectName: "chatSend"
                        Layout.alignment: Qt.AlignBottom
                        implicitWidth: 48
                        implicitHeight: 48
                        padding: 0
                        enabled: chat.canSend
                        hoverEnabled: true
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: "Send message"
                        Accessible.onPressAction: if (enabled) clicked()
                        onClicked: chat.send()

                        contentItem: Item {
                            Icon {
                                anchors.centerIn: parent
                                visible: !chat.actions.busy
                                name: "send"
                                filled: true
                                size: 22
                                color: sendButton.enabled ? Theme.scheme.onPrimary
                                                          : Theme.alpha(Theme.scheme.onSurface, 0.38)
                            }
                            BusyIndicator {
                                objectName: "chatSending"
                                anchors.centerIn: parent
                                visible: chat.actions.busy
                                running: chat.actions.busy && sendButton.visible
                                implicitWidth: 22
                                implicitHeight: 22
                                padding: 0
                                Material.accent: Theme.alpha(Theme.scheme.onSurface, 0.45)
                                Accessible.name: "Working"
                            }
                        }
                        background: Rectangle {
                            radius: width / 2
                            color: sendButton.enabled ? Theme.scheme.primary
                                                      : Theme.alpha(Theme.scheme.onSurface, 0.12)
                            StateLayer {
                                target: sendButton
                                color: Theme.scheme.onPrimary
                            }
                            FocusRing {
                                shown: sendButton.visualFocus
                                shapeRadius: parent.width / 2
                            }
                        }

                        AppToolTip {
                            label: "Send message"
                            shown: sendButton.hovered || sendButton.visualFocus
                        }
                    }
                }

                Connections {
                    target: chat
                    function onDraftChanged() {
                        if (field.text !== chat.draft) field.text = chat.draft
                    }
                    function onFocusComposer() {
                        field.forceActiveFocus()
                    }
                }
            }
        }
    }
}
