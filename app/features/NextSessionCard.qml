// The homes' card of the next session on the hero gradient: "Next session" or "Live now",
// the day, the time range, who it is with, and the join, details and chat buttons. Judged
// again every 15 seconds. The two columns stand side by side from 640 px inside the card on,
// else the actions go under the information. One labelled group for screen readers; its
// buttons stay reachable.
import QtQuick
import QtQuick.Layouts
import Tandrel

Item {
    id: card

    // Its session has a scheduled start.
    property sessionItem view

    readonly property real padding: Theme.isCompact ? 20 : Theme.spacing.wide
    readonly property real contentWidth: width - 2 * padding
    readonly property bool wide: cardState.isWide(contentWidth)
    readonly property color softColor: Theme.palette.onGradientMuted
    readonly property color textColor: Theme.palette.onGradient

    implicitWidth: 2 * padding + Math.max(info.implicitWidth, actions.implicitWidth)
    implicitHeight: 2 * padding + content.implicitHeight

    Accessible.role: Accessible.Grouping
    Accessible.name: cardState.accessibleLabel

    Ticker {
        id: ticker
        objectName: "nextSessionTicker"
        period: 15000
    }
    NextSessionCardState {
        id: cardState
        view: card.view
        now: ticker.now
    }

    GradientBox {
        anchors.fill: parent
        radius: 24
        diagonal: true
        startColor: Theme.palette.heroGradient.start
        endColor: Theme.palette.heroGradient.end
    }

    GridLayout {
        id: content
        x: card.padding
        y: card.padding
        width: card.contentWidth
        columns: card.wide ? 2 : 1
        columnSpacing: Theme.spacing.wide
        rowSpacing: Theme.spacing.large

        ColumnLayout {
            id: info
            objectName: "nextSessionInfo"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignLeft | Qt.AlignBottom
            spacing: Theme.spacing.compact

            RowLayout {
                spacing: Theme.spacing.compact
                AppText {
                    objectName: "nextSessionHeading"
                    text: cardState.heading
                    textStyle: Theme.type.labelLarge
                    color: card.softColor
                    Accessible.ignored: true
                }
                LiveDot {
                    objectName: "nextSessionLiveDot"
                    Layout.alignment: Qt.AlignVCenter
                    visible: cardState.live
                    color: card.textColor
                }
            }
            AppText {
                Layout.fillWidth: true
                text: cardState.dayText
                textStyle: Theme.type.titleMedium
                weight: 600
                color: card.textColor
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
            RowLayout {
                spacing: Theme.spacing.small
                AppText {
                    objectName: "nextSessionRange"
                    Layout.alignment: Qt.AlignBaseline
                    text: cardState.rangeText
                    textStyle: Theme.type.headlineMedium
                    weight: 700
                    color: card.textColor
                    Accessible.ignored: true
                }
                AppText {
                    Layout.alignment: Qt.AlignBaseline
                    text: "SAST"
                    textStyle: Theme.type.titleSmall
                    color: card.softColor
                    Accessible.ignored: true
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacing.compact
                spacing: Theme.spacing.medium

                Rectangle {
                    Layout.alignment: Qt.AlignVCenter
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 20
                    color: card.textColor
                    Accessible.ignored: true

                    AppText {
                        anchors.centerIn: parent
                        text: cardState.counterpartInitials
                        textStyle: Theme.type.titleSmall
                        weight: 700
                        color: Theme.palette.brand.background
                        // The counterpart's name stands beside the initials.
                        decorative: true
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    AppText {
                        objectName: "nextSessionCounterpart"
                        Layout.fillWidth: true
                        text: cardState.counterpartName
                        textStyle: Theme.type.titleSmall
                        weight: 600
                        color: card.textColor
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Accessible.ignored: true
                    }
                    AppText {
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: cardState.counterpartLine
                        textStyle: Theme.type.bodySmall
                        color: card.softColor
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Accessible.ignored: true
                    }
                }
            }
        }

        ColumnLayout {
            id: actions
            objectName: "nextSessionActions"
            Layout.fillWidth: !card.wide
            Layout.preferredWidth: card.wide ? 300 : -1
            Layout.alignment: Qt.AlignBottom
            spacing: Theme.spacing.small

            AppButton {
                objectName: "nextSessionJoin"
                Layout.fillWidth: true
                text: cardState.call.label
                iconName: "videocam"
                enabled: cardState.live
                containerColor: enabled ? card.textColor : Theme.alpha(card.textColor, 0.35)
                contentColor: enabled ? Theme.palette.brand.background
                                      : Theme.alpha(card.textColor, 0.8)
                ringColor: card.textColor
                onClicked: cardState.call.join()
            }
            AppText {
                objectName: "nextSessionCaption"
                Layout.fillWidth: true
                text: cardState.call.caption
                textStyle: Theme.type.bodySmall
                color: card.softColor
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing.small

                AppButton {
                    id: details
                    Layout.fillWidth: true
                    Layout.preferredWidth: Math.max(details.implicitWidth, chat.implicitWidth)
                    text: "Details"
                    iconName: "info"
                    containerColor: "transparent"
                    contentColor: card.textColor
                    borderColor: Theme.alpha(card.textColor, 0.6)
                    ringColor: card.textColor
                    onClicked: cardState.call.openDetails()
                }
                AppButton {
                    id: chat
                    Layout.fillWidth: true
                    Layout.preferredWidth: Math.max(details.implicitWidth, chat.implicitWidth)
                    text: "Chat"
                    iconName: "chat_bubble"
                    containerColor: "transparent"
                    contentColor: card.textColor
                    borderColor: Theme.alpha(card.textColor, 0.6)
                    ringColor: card.textColor
                    onClicked: cardState.call.openChat()
                }
            }
        }
    }
}
