// A 10 px bar filled from the left by a fraction (kept within 0..1, not-a-number as 0), in
// the primary colour unless given; hidden from screen readers.
import QtQuick
import Tandrel

Item {
    id: bar

    property real fraction: 0
    property color color: Theme.scheme.primary
    readonly property real shownFraction: AnalyticsTexts.meterFraction(fraction)

    implicitWidth: 120
    implicitHeight: 10
    Accessible.ignored: true

    Rectangle {
        objectName: "meterTrack"
        anchors.fill: parent
        radius: 4
        color: Theme.scheme.surfaceContainerHighest
        clip: true

        Rectangle {
            objectName: "meterFill"
            width: parent.width * bar.shownFraction
            height: parent.height
            radius: 4
            color: bar.color
            visible: width > 0
        }
    }
}
