// The thin indeterminate bar at the top of a page's column while one of its changes runs.
import QtQuick
import Tandrel

Item {
    id: busyBar

    property bool running: false

    visible: running
    implicitHeight: 4 + 8
    Accessible.role: Accessible.ProgressBar
    Accessible.name: "Working"

    Rectangle {
        id: track
        width: parent.width
        height: 4
        radius: 2
        color: Theme.scheme.secondaryContainer
        clip: true

        Rectangle {
            id: run
            height: parent.height
            width: Math.max(24, track.width * 0.35)
            radius: 2
            color: Theme.scheme.primary
            x: Theme.reducedMotion ? 0 : -width
        }
        NumberAnimation {
            target: run
            property: "x"
            from: -run.width
            to: track.width
            duration: 1200
            loops: Animation.Infinite
            easing.type: Easing.InOutQuad
            running: busyBar.running && busyBar.visible && !Theme.reducedMotion
        }
    }
}
