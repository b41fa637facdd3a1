// A page's sections: one scrolling column, or on expanded windows with at least 820 of
// content width a main column and a side column that scroll on their own.
import QtQuick
import QtQuick.Templates as T
import Tandrel

Item {
    id: pane

    property list<Item> mainItems
    property list<Item> sideItems
    // Where the side items go in one column: "below", "above" or "hidden".
    property string compactSide: "below"
    property real maxWidth: 1440

    readonly property real availableWidth: frame.contentWidth
    readonly property real contentWidth: availableWidth - 2 * Theme.dims.pagePadding
    readonly property bool twoColumns: PageLayout.twoColumns(sideItems.length > 0, Theme.windowClass,
                                                             availableWidth, Theme.dims.pagePadding)
    readonly property real sideWidth: twoColumns ? PageLayout.sidePanelWidth(contentWidth) : 0

    // The columns are chosen once the width is known: laid out at width 0 first, every
    // section would move to the other column a moment later, drawing a frame again.
    readonly property bool sized: availableWidth > 0

    onMainItemsChanged: Qt.callLater(relayout)
    onSideItemsChanged: Qt.callLater(relayout)
    onTwoColumnsChanged: relayout()
    onCompactSideChanged: relayout()
    onSizedChanged: relayout()
    Component.onCompleted: relayout()

    // Puts every item into its column, in order (re-parenting keeps each item's own state).
    // Items already in their places stay: moving them again draws a frame that looks the same.
    function relayout() {
        if (!pane || !sized) return // asked for just before the layout went, or too soon
        const main = []
        for (let i = 0; i < mainItems.length; ++i) main.push(mainItems[i])
        const side = []
        for (let i = 0; i < sideItems.length; ++i) side.push(sideItems[i])

        let mainOrder = main
        let sideOrder = []
        let hidden = []
        if (twoColumns) {
            sideOrder = side
        } else if (side.length > 0 && compactSide === "above") {
            mainOrder = side.concat([aboveGap]).concat(main)
        } else if (side.length > 0 && compactSide === "below") {
            mainOrder = main.concat([belowGap]).concat(side)
        } else {
            hidden = side
        }
        if (holds(mainColumn, mainOrder) && holds(sideColumn, sideOrder)
                && hidden.every(item => item.parent === parking && !item.visible))
            return

        // Only what stands in a column leaves it: an item not placed yet goes straight to its
        // place (each move re-lays out and redraws it).
        for (const item of main.concat(side, [aboveGap, belowGap]))
            if (item.parent === mainColumn || item.parent === sideColumn) item.parent = parking
        for (const item of hidden) {
            item.visible = false
            item.parent = parking
        }
        // Each item has its column's width before it shows there: what lays out as it is
        // shown (a card grid) lays out at that width, not at the width it had while parked,
        // in the frame that shows it first.
        for (const item of mainOrder) {
            item.width = Qt.binding(() => mainColumn.width)
            item.parent = mainColumn
            if (side.indexOf(item) >= 0) item.visible = true
        }
        for (const item of sideOrder) {
            item.width = Qt.binding(() => sideColumn.width)
            item.parent = sideColumn
            item.visible = true
        }
    }

    // The column holds exactly these items, in this order.
    function holds(column, items) {
        const children = column.children
        if (children.length !== items.length) return false
        for (let i = 0; i < items.length; ++i)
            if (children[i] !== items[i]) return false
        return true
    }

    // The main column from its top (a new page of results).
    function mainToTop() {
        mainFlick.contentY = 0
    }

    // Scrolls the main column as little as needed to show the item (one of its descendants)
    // with a margin around it.
    function revealInMain(item) {
        if (!item || !item.visible) return
        mainColumn.forceLayout()
        const place = item.mapToItem(mainFlick.contentItem, 0, 0, item.width, item.height)
        const margin = 16
        let y = mainFlick.contentY
        if (place.y + place.height + margin > y + mainFlick.height)
            y = place.y + place.height + margin - mainFlick.height
        if (place.y - margin < y) y = place.y - margin
        mainFlick.contentY = Math.max(0, Math.min(y, mainFlick.contentHeight - mainFlick.height))
    }

    Item {
        id: parking
        visible: false
    }
    Item {
        id: aboveGap
        height: Theme.dims.gap
    }
    Item {
        id: belowGap
        height: Math.max(0, Theme.dims.sectionGap - Theme.dims.gap)
    }

    PageFrame {
        id: frame
        anchors.fill: parent
        maxWidth: pane.maxWidth
        padded: false

        Item {
            // Room inside each column's clip, on the side it meets the other, for the focus
            // ring that stands outside a full-width card.
            id: columns
            readonly property real ringRoom: 6

            anchors.fill: parent

            Flickable {
                id: mainFlick
                objectName: "mainColumn"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                width: pane.twoColumns
                    // The side column's width holds its own room.
                    ? parent.width - sideFlick.width - Theme.dims.paneGap + 2 * columns.ringRoom
                    : parent.width
                contentWidth: width
                contentHeight: mainColumn.implicitHeight + 8 + 64
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                T.ScrollBar.vertical: AppScrollBar { }

                Column {
                    id: mainColumn
                    x: Theme.dims.pagePadding
                    y: 8
                    width: mainFlick.width - Theme.dims.pagePadding
                           - (pane.twoColumns ? columns.ringRoom : Theme.dims.pagePadding)
                }
            }

            Flickable {
                id: sideFlick
                objectName: "sideColumn"
                visible: pane.twoColumns
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                width: pane.twoColumns ? pane.sideWidth + Theme.dims.pagePadding + columns.ringRoom : 0
                contentWidth: width
                contentHeight: sideColumn.implicitHeight + 8 + 64
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                T.ScrollBar.vertical: AppScrollBar { }

                Column {
                    id: sideColumn
                    x: columns.ringRoom
                    y: 8
                    width: Math.max(0, sideFlick.width - Theme.dims.pagePadding - x)
                }
            }
            FocusInView { flickable: mainFlick }
            FocusInView { flickable: sideFlick }
        }
    }
}
