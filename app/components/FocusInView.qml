// Keeps the keyboard focus in sight: when focus moves to a control inside the flickable's
// content that lies outside its shown part (Tab onto a field below the fold, or focus given
// to a control further down), the content scrolls just far enough to show it with a margin,
// down or sideways.
//
//     Flickable { id: body; ... }
//     FocusInView { flickable: body }
import QtQuick
import Tandrel

Item {
    id: follower

    required property Flickable flickable
    property real margin: Theme.spacing.large

    visible: false

    function holds(item) {
        for (let p = item; p; p = p.parent)
            if (p === flickable.contentItem) return true
        return false
    }

    // The content's position on one axis that shows [start, end] with the margin, moving as
    // little as needed.
    function shown(position, start, end, view, content) {
        const limit = Math.max(0, content - view)
        if (start - margin < position) return Math.max(0, Math.min(limit, start - margin))
        if (end + margin > position + view)
            return Math.max(0, Math.min(limit, end + margin - view, start - margin))
        return position
    }

    function reveal(item) {
        if (!item || !flickable || !flickable.visible || !holds(item)) return
        const place = item.mapToItem(flickable.contentItem, 0, 0)
        // A row that scrolls sideways (a row of chips) follows along its own axis too.
        if (flickable.contentWidth > flickable.width)
            flickable.contentX = shown(flickable.contentX, place.x, place.x + item.width,
                                       flickable.width, flickable.contentWidth)
        if (flickable.contentHeight > flickable.height)
            flickable.contentY = shown(flickable.contentY, place.y, place.y + item.height,
                                       flickable.height, flickable.contentHeight)
    }

    Connections {
        target: follower.Window.window
        function onActiveFocusItemChanged() { follower.reveal(follower.Window.activeFocusItem) }
    }
}
