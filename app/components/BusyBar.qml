// A thin indeterminate progress bar for a change under way; it animates only while shown and
// while motion is allowed.
import QtQuick
import Tandrel

Rectangle {
    id: track

    implicitHeight: 4
    radius: 2
    clip: true
    color: Theme.scheme.secondaryContainer
    Accessible.role: Accessible.ProgressBar
    Accessible.name: StateViews.loadingLabel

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
        running: track.visible && !Theme.reducedMotion
    }
}
