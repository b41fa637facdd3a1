// The header's bell: the unread count as a badge, leading to "/notifications".
import QtQuick
import Tandrel

AppIconButton {
    id: bell

    NotificationBellState {
        id: bellState
    }

    iconName: "notifications"
    filled: bellState.count > 0
    iconColor: Theme.scheme.onSurfaceVariant
    badgeCount: bellState.count
    tooltip: bellState.tooltip
    onClicked: bellState.open()
}
