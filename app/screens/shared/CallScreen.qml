// A session's video call, full screen above the shell: the call stage with its clock, the
// button that opens the meeting outside the application and the call's actions; or why the
// call cannot be joined now.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tandrel

AppPage {
    id: page
    // The route's parameter (see PageStack).
    required property string sessionId

    title: "Call"
    backPath: Paths.parentOf("CallScreen", { sessionId: page.sessionId })
    closeIcon: true
    bell: false

    CallScreenState {
        id: call
        sessionId: page.sessionId
    }

    AsyncView {
        id: loader
        objectName: "callLoader"
        anchors.fill: parent
        state: call.view

        Item {
            Loader {
                anchors.fill: parent
                sourceComponent: call.shown === "stage" ? stage
                    : call.shown === "failed" ? failed : notOpen
            }
        }
    }

    Component {
        id: notOpen
        Flickable {
            contentWidth: width
            contentHeight: Math.max(height, notOpenState.implicitHeight)
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            EmptyState {
                id: notOpenState
                objectName: "callNotOpen"
                width: parent.width
                icon: call.notOpenIcon
                title: call.notOpenTitle
                message: call.notOpenMessage
                action: Component {
                    Flow {
                        readonly property real rowWidth: (checkAgain.visible ? checkAgain.implicitWidth + spacing : 0)
                                                         + backButton.implicitWidth
                        width: Math.min(rowWidth, Math.max(backButton.implicitWidth, notOpenState.width - 48))
                        spacing: Theme.spacing.small

                        AppButton {
                            id: checkAgain
                            visible: call.canCheckAgain
                            kind: "tonal"
                            text: "Check again"
                            onClicked: loader.reload()
                        }
                        AppButton {
                            id: backButton
                            kind: "outlined"
                            text: "Back to session"
                            onClicked: call.backToSession()
                        }
                    }
                }
            }
        }
    }

    Component {
        id: failed
        Flickable {
            contentWidth: width
            contentHeight: Math.max(height, failedState.implicitHeight)
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ErrorState {
                id: failedState
                objectName: "callFailed"
                width: parent.width
                errorText: call.failedText
                onRetry: loader.reload()
            }
        }
    }

    Component {
        id: stage
        Item {
            id: stageView
            objectName: "callStageView"

            readonly property bool wide: Theme.isWide
            readonly property real pad: Theme.dims.pagePadding
            readonly property real frameWidth: Math.min(width, 1440 + 2 * pad)
            readonly property real frameX: Math.max(0, (width - frameWidth) / 2)
            readonly property real sideWidth: 360

            Component.onCompleted: call.startStage()
            Component.onDestruction: call.stopStage()

            ColumnLayout {
                id: mainColumn
                x: stageView.frameX + stageView.pad
                y: 8
                width: Math.max(0, stageView.frameWidth - 2 * stageView.pad
                                   - (stageView.wide ? stageView.sideWidth + Theme.dims.paneGap : 0))
                height: Math.max(implicitHeight, stageView.height - y - stageView.pad)
                spacing: 0

                SurfaceCard {
                    objectName: "callHeaderCard"
                    visible: !stageView.wide
                    Layout.fillWidth: true
                    padding: Theme.spacing.medium

                    PersonHeader {
                        person: call.counterpart
                        subtitle: call.untilLine
                        avatarSize: 40
                        nameStyle: Theme.type.titleSmall
                    }
                }
                Item {
                    visible: !stageView.wide
                    implicitHeight: Theme.dims.gap
                }

                // The stage: a dark panel with the clock and the way into the meeting.
                Rectangle {
                    id: panel
                    objectName: "callStage"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: stageContent.implicitHeight + topRow.height + 64
                    radius: 20
                    color: Theme.palette.stage
                    // Dark on dark needs an edge.
                    border.width: Theme.dark ? 1 : 0
                    border.color: Theme.palette.hairline
                    Accessible.role: Accessible.Grouping
                    Accessible.name: call.stageLabel

                    RowLayout {
                        id: topRow
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: Theme.spacing.large
                        spacing: Theme.spacing.small

                        Pill {
                            text: "Live"
                            tone: Theme.palette.brand
                            iconName: "circle"
                            iconFilled: true
                        }
                        Item { Layout.fillWidth: true }
                        Rectangle {
                            objectName: "callClockChip"
                            implicitWidth: clockText.implicitWidth + 20
                            implicitHeight: clockText.implicitHeight + 8
                            radius: 10
                            color: Theme.alpha(Theme.palette.onStage, 0.14)
                            Accessible.role: Accessible.StaticText
                            Accessible.name: call.clockLabel

                            AppText {
                                id: clockText
                                objectName: "callClock"
                                anchors.centerIn: parent
                                text: call.clockText
                                textStyle: Theme.type.labelLarge
                                color: Theme.palette.onStage
                                Accessible.ignored: true
                            }
                        }
                    }

                    ColumnLayout {
                        id: stageContent
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: topRow.height / 2
                        width: Math.min(parent.width - 48, 440)
                        spacing: Theme.spacing.medium

                        Icon {
                            Layout.alignment: Qt.AlignHCenter
                            name: "videocam"
                            size: Theme.isCompact ? 56 : 72
                            color: Theme.palette.onStage
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: "Your video call is ready"
                            textStyle: Theme.isCompact ? Theme.type.titleLarge : Theme.type.headlineSmall
                            color: Theme.palette.onStage
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: "It opens in the Jitsi Meet app if you have it, otherwise in your browser."
                            textStyle: Theme.type.bodyMedium
                            color: Theme.alpha(Theme.palette.onStage, 0.78)
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                        }
                        Item { implicitHeight: 4 }
                        AppButton {
                            objectName: "callJoin"
                            Layout.alignment: Qt.AlignHCenter
                            kind: "filled"
                            iconName: "videocam"
                            text: "Join the video call"
                            onClicked: call.openExternalCall()
                        }
                    }
                }

                Item {
                    implicitHeight: stageView.wide ? Theme.dims.gap : 2 * Theme.dims.gap
                }

                // The actions: one centred row, or a column 12 apart where the row does not fit.
                Item {
                    id: actions
                    objectName: "callActions"
                    Layout.fillWidth: true

                    readonly property real gap: 12
                    // Full-width buttons where the row does not fit, so that no button is left
                    // alone on a row of its own.
                    readonly property var buttons: [chatButton, completeButton, leaveButton]
                    readonly property real rowWidth: {
                        let w = 0
                        for (const button of buttons)
                            w += button.implicitWidth
                        return w + gap * (buttons.length - 1)
                    }
                    readonly property bool stacked: rowWidth > width
                    readonly property var placement: {
                        const spots = []
                        let x = Math.max(0, (width - rowWidth) / 2)
                        let y = 0
                        for (const button of buttons) {
                            if (stacked) {
                                spots.push({ x: 0, y: y, width: width })
                                y += Theme.dims.controlHeight + gap
                            } else {
                                spots.push({ x: x, y: 0, width: button.implicitWidth })
                                x += button.implicitWidth + gap
                            }
                        }
                        return { spots: spots, height: stacked ? y - gap : Theme.dims.controlHeight }
                    }
                    implicitHeight: placement.height

                    AppButton {
                        id: chatButton
                        x: actions.placement.spots[0].x
                        y: actions.placement.spots[0].y
                        width: actions.placement.spots[0].width
                        kind: "tonal"
                        iconName: "chat"
                        text: "Chat"
                        onClicked: call.openChat()
                    }
                    AppButton {
                        id: completeButton
                        x: actions.placement.spots[1].x
                        y: actions.placement.spots[1].y
                        width: actions.placement.spots[1].width
                        kind: "outlined"
                        iconName: "task_alt"
                        text: "Complete session"
                        enabled: !call.ending
                        onClicked: call.endSession()
                    }
                    AppButton {
                        id: leaveButton
                        x: actions.placement.spots[2].x
                        y: actions.placement.spots[2].y
                        width: actions.placement.spots[2].width
                        kind: "filled"
                        destructive: true
                        iconName: "call_end"
                        text: "Leave call"
                        onClicked: call.leave()
                    }
                }
            }

            // Expanded: the call's facts beside the stage.
            Flickable {
                id: side
                objectName: "callSideColumn"
                visible: stageView.wide
                x: mainColumn.x + mainColumn.width + Theme.dims.paneGap
                y: 8
                width: stageView.wide ? stageView.sideWidth : 0
                height: Math.max(0, stageView.height - y)
                contentWidth: width
                contentHeight: facts.implicitHeight + stageView.pad
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                T.ScrollBar.vertical: AppScrollBar { }

                SidePanel {
                    id: facts
                    width: side.width
                    title: "In this call"
                    iconName: "group"

                    Column {
                        width: parent.width
                        spacing: Theme.spacing.large

                        PersonHeader {
                            width: parent.width
                            person: call.counterpart
                            subtitle: call.counterpartRoleLine
                            nameStyle: Theme.type.titleSmall
                        }
                        InfoRow {
                            width: parent.width
                            visible: call.scheduledLine !== ""
                            iconName: "calendar_today"
                            label: "Scheduled"
                            value: call.scheduledLine
                        }
                        InfoRow {
                            width: parent.width
                            iconName: "videocam"
                            label: "Room"
                            value: call.room
                        }
                        InfoRow {
                            width: parent.width
                            iconName: "schedule"
                            label: "Call closes"
                            value: call.closesText
                        }
                        Column {
                            width: parent.width
                            visible: call.requestNote !== ""
                            spacing: Theme.spacing.tight

                            AppText {
                                width: parent.width
                                text: "Request note"
                                textStyle: Theme.type.titleSmall
                            }
                            AppText {
                                width: parent.width
                                text: call.requestNote
                                textStyle: Theme.type.bodyMedium
                                color: Theme.scheme.onSurfaceVariant
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }
    }
}
