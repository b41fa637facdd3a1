// Cards in rows whose column count follows the width: floor((width + gap) / (minimum tile
// width + gap)) columns within 1..maxColumns. Each card learns its tile's width through
// `TileWidth.width`; with `equalHeight` every card of a row is as tall as the tallest.
import QtQuick
import Tandrel

Item {
    id: grid

    property real minTileWidth: 300
    property int maxColumns: 2
    property bool equalHeight: false
    property real gap: Theme.dims.gap
    default property alias tiles: holder.data

    readonly property int columns: PageLayout.cardGridColumns(width, minTileWidth, maxColumns, gap)
    readonly property real tileWidth: columns <= 1 ? width
                                                   : PageLayout.cardGridTileWidth(width, columns, gap)

    implicitHeight: holder.laidOutHeight

    onWidthChanged: schedule()
    onColumnsChanged: schedule()
    onEqualHeightChanged: schedule()
    onGapChanged: schedule()
    // While an ancestor hides the grid (a page under another page) every tile reads as
    // hidden, so the layout waits until the grid is shown again; a layout still queued is
    // done as it shows, so that its first frame has it.
    onVisibleChanged: if (visible && (_stale || _pending)) layout()
    Component.onCompleted: schedule()

    property bool _pending: false
    property bool _stale: false
    property var _watched: []
    function schedule() {
        // A tile that outlives the grid (a Repeater's delegate while the page goes) still
        // reports its last changes; by then the grid is gone and nothing is laid out.
        if (!grid || grid._pending) return
        grid._pending = true
        Qt.callLater(grid.layout)
    }

    function _tiles() {
        const list = []
        for (let i = 0; i < holder.children.length; ++i) {
            const child = holder.children[i]
            // Repeaters and hidden items take no cell (the grid itself is shown here, so
            // `visible` is the tile's own choice).
            if (!child.visible || child.delegate !== undefined) continue
            list.push(child)
        }
        return list
    }

    function layout() {
        // A layout asked for just before the grid went arrives after its scope is gone.
        if (!grid) return
        grid._pending = false
        if (!grid.visible) {
            grid._stale = true
            return
        }
        grid._stale = false
        const tiles = _tiles()
        const cols = Math.max(1, columns)
        const rows = []
        for (let start = 0; start < tiles.length; start += cols)
            rows.push(tiles.slice(start, start + cols))
        const equal = equalHeight && cols > 1
        // Heights and tops are bindings over the tiles' implicit heights: a text that wraps
        // on the polish after this layout moves its row and the rows below in that same
        // polish, before the frame is drawn, instead of a frame later (or never, when that
        // frame is the last one drawn).
        const rowHeight = row => {
            let tallest = 0
            for (const tile of row) {
                // A tile that has gone (a Repeater's delegate) reads as nothing until the
                // next layout leaves it out.
                const height = tile ? tile.implicitHeight : 0
                if (height > tallest) tallest = height
            }
            return tallest
        }
        const rowTop = index => {
            let top = 0
            for (let r = 0; r < index; ++r) top += rowHeight(rows[r]) + gap
            return top
        }
        for (let r = 0; r < rows.length; ++r) {
            const row = rows[r]
            for (let c = 0; c < row.length; ++c) {
                const tile = row[c]
                PageLayout.setTileWidth(tile, tileWidth)
                tile.x = c * (tileWidth + gap)
                tile.width = tileWidth
                tile.y = Qt.binding(() => rowTop(r))
                tile.height = equal ? Qt.binding(() => rowHeight(row))
                                    : Qt.binding(() => tile ? tile.implicitHeight : 0)
                if (_watched.indexOf(tile) < 0) {
                    tile.visibleChanged.connect(grid.schedule)
                    _watched.push(tile)
                }
            }
        }
        holder.laidOutHeight = Qt.binding(
            () => rows.length > 0 ? rowTop(rows.length - 1) + rowHeight(rows[rows.length - 1]) : 0)
    }

    Item {
        id: holder
        property real laidOutHeight: 0
        anchors.fill: parent
        onChildrenChanged: grid.schedule()
    }
}
