// The start-up benchmark's baseline: a Qt Quick Controls window with nothing in it, the size of
// the application's window.
import QtQuick
import QtQuick.Controls.Material

ApplicationWindow {
    width: 1280
    height: 860
    visible: true
}
