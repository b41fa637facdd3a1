// A pulsing placeholder of full-width blocks, optionally under a short header bar. Screen
// readers hear one "Loading" region; with reduced motion, or hidden, it stands still at 0.8
// opacity.
import QtQuick
import Tandrel

Item {
    id: skeleton

    property int lineCount: 4
    property real lineHeight: 88
    property bool header: false

    readonly property color blockColor: Theme.alpha(
        Theme.scheme.surfaceContainerHigh.a > 0 ? Theme.scheme.surfaceContainerHigh : Theme.scheme.surface, 0.7)
    readonly property bool pulsing: pulse.running

    implicitWidth: 320
    implicitHeight: column.implicitHeight
    opacity: 0.8

    Accessible.role: Accessible.ProgressBar
    Accessible.name: StateViews.loadingLabel

    Column {
        id: column
        width: parent.width

        Rectangle {
            objectName: "skeletonHeader"
            visible: skeleton.header
            width: 220
            height: 28
            radius: 12
            color: skeleton.blockColor
            Accessible.ignored: true
        }
        Item {
            visible: skeleton.header
            width: 1
            height: 16
        }
        Repeater {
            model: Math.max(0, skeleton.lineCount)
            delegate: Item {
                width: column.width
                height: skeleton.lineHeight + 12
                Accessible.ignored: true

                Rectangle {
                    objectName: "skeletonLine"
                    width: parent.width
                    height: skeleton.lineHeight
                    radius: 20
                    color: skeleton.blockColor
                }
            }
        }
    }

    // Pulses only while it is shown and motion is allowed: a hidden placeholder that kept
    // pulsing would keep the window drawing frames.
    SequentialAnimation {
        id: pulse
        loops: Animation.Infinite
        running: skeleton.visible && !Theme.reducedMotion
        onRunningChanged: if (!running) skeleton.opacity = 0.8
        NumberAnimation { target: skeleton; property: "opacity"; from: 0.45; to: 1; duration: 1400; easing.type: Easing.InOutSine }
        NumberAnimation { target: skeleton; property: "opacity"; from: 1; to: 0.45; duration: 1400; easing.type: Easing.InOutSine }
    }
}
