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
    Accessible.ignored: true

    LinearProgress {
        width: parent.width
    }
}
