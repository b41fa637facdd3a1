// The one indeterminate progress bar: a short run sliding along the track while shown and
// while motion is allowed; 4 px unless told, read out as "Working".
import QtQuick
import Tandrel

Item {
    id: progress

    property color trackColor: Theme.scheme.secondaryContainer

    implicitWidth: 120
    implicitHeight: 4
    Accessible.role: Accessible.ProgressBar
    Accessible.name: "Working"

    Rectangle {
        id: track
        width: parent.width
        height: parent.height
        radius: height / 2
        color: progress.trackColor
        clip: true

        Rectangle {
            id: run
            height: parent.height
            width: Math.max(24, track.width * 0.35)
            radius: height / 2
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
            running: progress.visible && !Theme.reducedMotion
        }
    }
}
