// The start-up benchmark's reference row: a plain Qt Quick window with nothing in it, the size
// of the application's window. The application's root is a plain `Window` too, so it does no
// work (a controls style, its fonts and palette) that the application does not.
import QtQuick

Window {
    width: 1280
    height: 860
    visible: true
}
