// The join button of a session with the caption under it. Shows nothing unless the session is
// scheduled and confirmed or in progress; judged again every 15 seconds, so it opens and
// ends by itself.
import QtQuick
import QtQuick.Layouts
import Tandrel

Item {
    id: root

    property sessionItem session
    // The view of the page the button stands on, reloaded once the call page has closed.
    property AsyncViewState reloadAfter: null

    visible: join.shown
    implicitWidth: join.shown ? column.implicitWidth : 0
    implicitHeight: join.shown ? column.implicitHeight : 0

    Ticker {
        id: ticker
        objectName: "joinCallTicker"
        period: 15000
        running: join.shown
    }
    JoinCallState {
        id: join
        session: root.session
        now: ticker.now
        reloadAfter: root.reloadAfter
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: Theme.spacing.small
        visible: join.shown

        AppButton {
            objectName: "joinCallButton"
            Layout.alignment: Qt.AlignLeft
            text: join.label
            iconName: "videocam"
            enabled: join.open
            containerColor: enabled ? Theme.palette.brand.background
                                    : Theme.alpha(Theme.scheme.onSurface, 0.12)
            contentColor: enabled ? Theme.palette.brand.foreground
                                  : Theme.alpha(Theme.scheme.onSurface, 0.38)
            onClicked: join.join()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.compact

            LiveDot {
                objectName: "joinCallLiveDot"
                visible: join.open
                Layout.alignment: Qt.AlignVCenter
            }
            AppText {
                objectName: "joinCallCaption"
                Layout.fillWidth: true
                text: join.caption
                textStyle: Theme.type.bodySmall
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
    }
}
