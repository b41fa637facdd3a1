// The signed-in user's notifications, newest first, with "Mark all as read", and beside them
// the kinds of notification the user's role hears about with how many of each arrived.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    keptWhenLeft: true

    title: "Notifications"
    bell: false
    backPath: page.isAdmin ? Paths.adminOverview() : Paths.home()

    NotificationsScreenState {
        id: screen
        objectName: "notificationsState"
    }

    // One notification; it has no tap action.
    component NotificationTile: Item {
        id: tile

        required property string title
        required property string iconName
        required property string message
        required property string ageText
        required property bool unread

        implicitHeight: card.implicitHeight + Theme.dims.gap

        SurfaceCard {
            id: card
            objectName: "notificationCard"
            width: parent.width
            color: tile.unread ? Theme.palette.card : Theme.scheme.surfaceContainerLow
            Accessible.role: Accessible.StaticText
            Accessible.name: (tile.unread ? "Unread, " : "") + tile.title + ", " + tile.ageText
                             + ", " + tile.message

            RowLayout {
                spacing: Theme.spacing.medium

                IconBadge {
                    Layout.alignment: Qt.AlignTop
                    iconName: tile.iconName
                    size: Theme.isCompact ? 36 : 40
                    tone: tile.unread ? Theme.palette.accent : Theme.palette.neutral
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacing.tight

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacing.small
                        AppText {
                            objectName: "notificationTitle"
                            Layout.fillWidth: true
                            text: tile.title
                            textStyle: Theme.type.titleSmall
                            weight: tile.unread ? 700 : 500
                            wrapMode: Text.Wrap
                            Accessible.ignored: true
                        }
                        AppText {
                            objectName: "notificationAge"
                            Layout.alignment: Qt.AlignTop
                            text: tile.ageText
                            textStyle: Theme.type.bodySmall
                            color: Theme.scheme.onSurfaceVariant
                            Accessible.ignored: true
                        }
                    }
                    AppText {
                        objectName: "notificationMessage"
                        Layout.fillWidth: true
                        text: tile.message
                        textFormat: Text.PlainText
                        textStyle: Theme.type.bodyMedium
                        color: Theme.scheme.onSurfaceVariant
                        wrapMode: Text.Wrap
                        Accessible.ignored: true
                    }
                }
                Rectangle {
                    objectName: "unreadDot"
                    Layout.alignment: Qt.AlignVCenter
                    visible: tile.unread
                    implicitWidth: 10
                    implicitHeight: 10
                    radius: 5
                    color: Theme.scheme.primary
                }
            }
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view

        loadingContent: Component {
            LoadingView {
                objectName: "asyncLoading"
                lineCount: 5
            }
        }
        emptyContent: Component {
            EmptyState {
                objectName: "noNotifications"
                icon: "notifications"
                title: "You are all caught up"
                message: "Updates about your requests, sessions and account will appear here."
            }
        }

        PaneLayout {
            maxWidth: 1440
            compactSide: "below"

            mainItems: [
                Item {
                    objectName: "headerRow"
                    implicitHeight: Math.max(headerText.implicitHeight, markAll.implicitHeight) + 8

                    AppText {
                        id: headerText
                        objectName: "unreadHeader"
                        anchors.left: parent.left
                        anchors.right: markAll.left
                        anchors.rightMargin: Theme.spacing.medium
                        anchors.verticalCenter: markAll.verticalCenter
                        text: screen.headerText
                        textStyle: Theme.type.titleMedium
                        elide: Text.ElideRight
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    AppButton {
                        id: markAll
                        objectName: "markAllRead"
                        anchors.right: parent.right
                        kind: "text"
                        iconName: "done_all"
                        text: "Mark all as read"
                        enabled: screen.canMarkAllRead
                        onClicked: screen.markAllRead()
                    }
                },
                Column {
                    objectName: "notificationList"

                    Repeater {
                        model: screen.notifications
                        delegate: NotificationTile {
                            width: parent ? parent.width : 0
                        }
                    }
                }
            ]

            sideItems: [
                SidePanel {
                    objectName: "aboutPanel"
                    title: "What you hear about"
                    iconName: "notifications_active"

                    Column {
                        width: parent.width
                        spacing: Theme.spacing.small

                        Repeater {
                            model: screen.typeRows
                            delegate: RowLayout {
                                required property string title
                                required property string iconName
                                required property int count
                                objectName: "typeRow"
                                width: parent.width
                                spacing: Theme.spacing.medium
                                Accessible.role: Accessible.StaticText
                                Accessible.name: title + ", " + count

                                IconBadge {
                                    iconName: parent.iconName
                                    size: 32
                                }
                                AppText {
                                    Layout.fillWidth: true
                                    text: parent.title
                                    textStyle: Theme.type.bodyMedium
                                    elide: Text.ElideRight
                                    Accessible.ignored: true
                                }
                                AppText {
                                    objectName: "typeCount"
                                    text: parent.count
                                    textStyle: Theme.type.titleSmall
                                    Accessible.ignored: true
                                }
                            }
                        }
                        AppText {
                            width: parent.width
                            topPadding: Theme.spacing.small
                            text: "Notifications stay here after you read them. Times are SAST."
                            textStyle: Theme.type.bodySmall
                            color: Theme.scheme.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                    }
                }
            ]
        }
    }
}
