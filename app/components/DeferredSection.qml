// A section of a page that is made only when it would show in the first frame, and otherwise
// on the turn of the event loop right after that frame: a page's first frame makes only what
// it draws, and the settled page is the same page as one made at once (its Tab order, its
// screen-reader tree and its height).
//
//     DeferredSection {
//         Column { SectionHeader { title: "Mentors" } CardGrid { ... } }
//     }
//
// It goes below something in its column: the first item of a column never moves, so it is made
// only after the first frame. Until it is made it stands as `placeholderHeight` tall. Its place is checked each time its
// column moves it (the positioner does that while the frame is polished, before it is drawn)
// and once a card grid has placed it as a tile, so a section laid out inside the window is made
// in time for that frame. A tile's content fills the tile (the grid may make it taller).
import QtQuick
import Tandrel

Item {
    id: section

    default property Component content
    property real placeholderHeight: 0
    readonly property bool made: shown.active

    implicitWidth: shown.item ? shown.item.implicitWidth : 0
    implicitHeight: shown.item ? shown.item.implicitHeight : placeholderHeight

    function make() {
        if (section) shown.active = true // the page may have gone before the later turn
    }
    function makeIfInWindow() {
        if (!section || shown.active || !Window.window) return
        if (mapToItem(null, 0, 0).y < Window.window.height) make()
    }

    // Not on a change of parent: a column takes in its items at its top and moves them to
    // their places only when it lays them out. A card grid places all its tiles at once, each
    // below the ones before as they stand then: a tile looks once they all have their places
    // and the tiles before it have been made, and those of the first row, which never move,
    // look when they are given their width.
    onYChanged: TileWidth.inGrid ? Qt.callLater(makeIfInWindow) : makeIfInWindow()
    TileWidth.onWidthChanged: Qt.callLater(makeIfInWindow)

    Connections {
        target: section.Window.window
        enabled: !shown.active
        // The later turn lets the frame be shown (and counted) before the section is made.
        function onFrameSwapped() {
            Qt.callLater(section.make)
        }
    }

    Loader {
        id: shown
        width: parent.width
        height: parent.height
        active: false
        sourceComponent: section.content
    }
}
