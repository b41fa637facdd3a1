// A section of a page, or a tile of a long list, that is made at once only when the window may
// show it, and otherwise on the turn of the event loop right after the first frame: the page's
// first frame makes little more than it draws, and the settled page is the same page as one
// made at once (its Tab order, its screen-reader tree, its height).
//
//     Repeater {
//         model: screen.mentors
//         delegate: DeferredSection {
//             required property int index
//             topAtLeast: 400 + Math.floor(index / 3) * 180  // three to a row, rows 180 apart at least
//             MentorCard { ... }
//         }
//     }
//
// Where it will stand is not known before the page is laid out, so the page says the least
// distance there can be from the top of the window to its top, at every window size and with
// any data. Until it is made it stands as `placeholderHeight` tall; it is wholly below the
// window then, so nothing shown moves when it comes.
import QtQuick
import Tandrel

Item {
    id: section

    default property Component content
    property real topAtLeast: 0
    // Not 0: a column leaves an item of no height unplaced, at its own top.
    property real placeholderHeight: 1
    readonly property bool made: shown.active

    implicitWidth: shown.item ? shown.item.implicitWidth : 0
    implicitHeight: shown.item ? shown.item.implicitHeight : placeholderHeight

    function make() {
        if (section) shown.active = true // the page may have gone before the later turn
    }

    // Once, as soon as it is in a window (a delegate is put in its place after it is made).
    property bool _placed: false
    function place() {
        if (_placed || !Window.window) return
        _placed = true
        if (topAtLeast < Window.window.height) make()
    }
    Component.onCompleted: place()
    Window.onWindowChanged: place()

    Connections {
        target: section.Window.window
        enabled: !shown.active
        // The later turn lets the frame be shown (and counted) before the section is made. A
        // section the frame showed without its content was promised a top it did not keep.
        function onFrameSwapped() {
            const top = section.mapToItem(null, 0, 0).y
            if (section.visible && top < section.Window.window.height)
                console.warn("DeferredSection", section.objectName, "stands at", top,
                             "in a frame it was left out of; it promised no less than",
                             section.topAtLeast)
            Qt.callLater(section.make)
        }
    }

    Loader {
        id: shown
        width: parent.width
        active: false
        sourceComponent: section.content
    }
}
