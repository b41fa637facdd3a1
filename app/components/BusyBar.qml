// The thin bar at the top of a page while one of its actions (and the reload after it) runs;
// it takes no room while idle and animates only while shown and motion is allowed.
//
//     BusyBar { running: screen.busy }
import QtQuick
import Tandrel

Item {
    id: bar

    property bool running: false

    objectName: "busyBar"
    visible: running
    implicitHeight: running ? 4 + 8 : 0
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
            running: bar.running && bar.visible && !Theme.reducedMotion
        }
    }
}
