// Keeps the keyboard focus in sight: when focus moves to a control inside the flickable's
// content that lies outside its shown part (Tab onto a field below the fold, or focus given
// to a control further down), the content scrolls just far enough to show it with a margin.
//
//     Flickable { id: body; ... }
//     FocusInView { flickable: body }
import QtQuick

Item {
    id: follower

    required property Flickable flickable
    property real margin: 16

    visible: false

    function holds(item) {
        for (let p = item; p; p = p.parent)
            if (p === flickable.contentItem) return true
        return false
    }

    function reveal(item) {
        if (!item || !flickable || !flickable.visible || !holds(item)) return
        const top = item.mapToItem(flickable.contentItem, 0, 0).y
        const bottom = top + item.height
        const maxY = Math.max(0, flickable.contentHeight - flickable.height)
        if (top - margin < flickable.contentY)
            flickable.contentY = Math.max(0, Math.min(maxY, top - margin))
        else if (bottom + margin > flickable.contentY + flickable.height)
            flickable.contentY = Math.max(0, Math.min(maxY, bottom + margin - flickable.height,
                                                      top - margin))
    }

    Connections {
        target: follower.Window.window
        function onActiveFocusItemChanged() { follower.reveal(follower.Window.activeFocusItem) }
    }
}
