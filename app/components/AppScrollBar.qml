// The theme's scroll bar: a fully rounded thumb in the outline colour at half opacity.
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.ScrollBar {
    id: bar

    implicitWidth: 10
    implicitHeight: 10
    padding: Theme.spacing.hairline
    minimumSize: 0.08
    visible: policy !== T.ScrollBar.AlwaysOff && size < 1
    // Assistive tools may move it: it says which way.
    Accessible.name: orientation === Qt.Vertical ? "Vertical scroll bar" : "Horizontal scroll bar"

    contentItem: Rectangle {
        implicitWidth: 6
        implicitHeight: 6
        radius: width / 2
        color: Theme.alpha(Theme.scheme.outline, bar.pressed ? 0.8 : 0.5)
        opacity: bar.policy === T.ScrollBar.AlwaysOn || bar.active ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.reducedMotion ? 0 : 200 } }
    }
}
