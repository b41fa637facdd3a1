// A quiet table in a card over a list model: a header band of upper-cased column labels, then
// one line per row after a hairline, each row one tappable node with its own label.
//
//     CalmTable {
//         model: screen.shown
//         labelRole: "label"
//         action: row => screen.open(row.sessionId)
//         columns: [
//             CalmColumn { label: "Mentor"; flex: 3; role: "mentorName" },
//             CalmColumn { label: "Status"; width: 136; delegate: statusCell }
//         ]
//     }
//     Component {                       // outside the table: its children are the card's content
//         id: statusCell
//         SessionStatusPill { required property var model; status: model.status }
//     }
//
// A column is a CalmColumn {label, flex (default 1), width (fixed, wins over flex),
// endAligned, role, delegate}: its cell shows the row's value of `role` as a text or, with a
// delegate, an object made from it for the row, given the row's roles as `model` (as a
// view's delegate is). A row's spoken label is its value of `labelRole`; with an `action`
// (a function of the row's roles) the rows are tappable.
import QtQuick
import Tandrel

SurfaceCard {
    id: table

    property alias columns: columnSet.columns
    // A list model (a QAbstractItemModel, or a ListModel); null shows the header alone.
    property var model: null
    property string labelRole: ""
    property var action: null
    // How many rows the model holds. Read from the model itself: the rows a table is made
    // with must decide at once whether it is windowed, before the counter below has its
    // model (else the short table's repeater would make every row for a moment).
    readonly property int count: {
        void rowCount.count
        return rowCount.rowsOf(table.model)
    }

    readonly property CalmColumnSet columnSet: CalmColumnSet { id: columnSet }
    readonly property CalmRowCount rowCount: CalmRowCount {
        id: rowCount
        model: table.model
    }

    readonly property real sidePadding: Theme.dims.cardPadding - 4

    // From this many rows on, only the rows near the visible part are made; Tab still walks
    // every row, bringing the next into view.
    property int windowedFrom: 20
    readonly property bool windowed: count >= windowedFrom

    // The part of the rows' frame that shows, followed wherever the table sits: the page may
    // place it into its scroller only after it is made, and move it again later.
    readonly property VisiblePart shownPart: VisiblePart {
        item: table.windowed ? windowFrame : null
    }
    // The nearest scroller, which Tab moves to bring the next row into view.
    readonly property Flickable scroller: shownPart.flickable as Flickable
    readonly property real visibleTop: shownPart.top
    readonly property real viewportHeight: shownPart.height

    padding: 0

    // Gives the focus to the row after (step 1) or before (step -1) a windowed row; false at
    // either end, where Tab leaves the table. The follower below scrolls it into view.
    function focusNextRow(index, step) {
        const next = index + step
        if (next < 0 || next >= count) return false
        let item = rowList.itemAtIndex(next)
        const current = rowList.itemAtIndex(index)
        if (!item && current && scroller) {
            // Bring the neighbour's side of the window up to the focused row, so that the
            // list makes the neighbour.
            const top = current.mapToItem(scroller.contentItem, 0, 0).y
            const maxY = Math.max(0, scroller.contentHeight - scroller.height)
            scroller.contentY = Math.max(0, Math.min(maxY, step < 0
                ? top - current.height : top + 2 * current.height - scroller.height))
            rowList.forceLayout()
            item = rowList.itemAtIndex(next)
        }
        if (!item) return false
        item.forceActiveFocus(step > 0 ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        return true
    }

    // One line of cells: at least minHeight tall, cells centred in it.
    component Line: Item {
        id: line

        property real minHeight: 64
        // The row's roles; none in the header.
        property var rowModel: null
        property bool header: false

        readonly property var widths: {
            // Read so that the line is laid out again whenever a column changes.
            void columnSet.count
            return columnSet.cellWidths(width - 2 * table.sidePadding)
        }

        implicitHeight: Math.max(minHeight, cellRow.implicitHeight + 16)
        Accessible.ignored: true

        Row {
            id: cellRow
            x: table.sidePadding
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacing.large

            Repeater {
                model: columnSet.count
                delegate: Cell {
                    required property int index
                    // None for a moment while the list is given anew.
                    column: table.columns[index] || null
                    width: line.widths[index] || 0
                    rowModel: line.rowModel
                    header: line.header
                }
            }
        }
    }

    // One cell: its content aligned at the centre left, or centre right when end-aligned.
    component Cell: Item {
        id: cell

        property CalmColumn column
        property var rowModel: null
        property bool header: false
        property Item made: null
        readonly property bool endAligned: column ? column.endAligned : false
        readonly property Component cellDelegate: column && !header ? column.delegate : null
        readonly property string cellText: {
            if (header) return column ? column.headerLabel : ""
            if (!rowModel || !column || column.role === "") return ""
            const value = rowModel[column.role]
            return value === undefined || value === null ? "" : String(value)
        }

        implicitHeight: made ? made.height : 0
        height: implicitHeight
        // The row places cells side by side only: each stands in the middle of the line's
        // tallest cell, so a pill sits level with a two-line name.
        y: parent ? Math.round((parent.height - height) / 2) : 0

        function rebuild() {
            if (made) {
                made.destroy()
                made = null
            }
            const component = cellDelegate || textCell
            const item = cellDelegate ? component.createObject(cell, { model: rowModel })
                                      : component.createObject(cell)
            if (!item) return
            // Texts take the whole cell and align within it (their implicit width follows
            // their wrapping); other content keeps its own width up to the cell's.
            if (component === textCell)
                item.width = Qt.binding(() => cell.width)
            else
                item.width = Qt.binding(() => Math.min(item.implicitWidth, cell.width))
            item.x = Qt.binding(() => cell.endAligned ? cell.width - item.width : 0)
            made = item
        }

        Component.onCompleted: rebuild()
        onCellDelegateChanged: if (made) rebuild()
        Component.onDestruction: if (made) made.destroy()

        Component {
            id: textCell
            AppText {
                text: cell.cellText
                textStyle: cell.header ? Theme.type.labelMedium : Theme.type.bodyMedium
                font: {
                    const f = Theme.fontFor(textStyle, cell.header ? 600 : -1)
                    if (cell.header) f.letterSpacing = 0.4
                    return f
                }
                color: cell.header ? Theme.scheme.onSurfaceVariant : Theme.scheme.onSurface
                horizontalAlignment: cell.endAligned ? Text.AlignRight : Text.AlignLeft
                wrapMode: Text.Wrap
                maximumLineCount: cell.header ? 1 : 2
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
    }

    component RowItem: Item {
        id: row

        // The row's roles by name, as the cells' delegates get them.
        required property var model
        required property int index
        readonly property bool last: index === table.count - 1
        readonly property string label: {
            const value = model && table.labelRole !== "" ? model[table.labelRole] : undefined
            return value === undefined || value === null ? "" : String(value)
        }
        readonly property bool tappable: typeof table.action === "function"

        function activate() {
            if (tappable) table.action(model)
        }

        objectName: "calmRow"
        width: parent ? parent.width : 0
        // Tab goes through the made rows in the order they are placed in.
        Component.onCompleted: if (table.windowed) CalmRowOrder.place(row)
        onParentChanged: if (table.windowed) CalmRowOrder.place(row)
        height: 1 + rowLine.height
        activeFocusOnTab: tappable
        Accessible.role: tappable ? Accessible.Button : Accessible.Row
        Accessible.name: label
        Accessible.onPressAction: activate()
        Keys.onReturnPressed: activate()
        Keys.onEnterPressed: activate()
        Keys.onSpacePressed: activate()
        // The focus chain knows only the rows that are made: in a windowed table Tab moves to
        // the next row itself, scrolled into view.
        Keys.onTabPressed: event => {
            event.accepted = table.windowed && table.focusNextRow(index, 1)
        }
        Keys.onBacktabPressed: event => {
            event.accepted = table.windowed && table.focusNextRow(index, -1)
        }

        Rectangle {
            objectName: "calmDivider"
            width: parent.width
            height: 1
            color: Theme.palette.hairline
        }
        Item {
            // The state layer of a press or hover; the last row's follows the card's
            // rounded bottom corners.
            y: 1
            width: parent.width
            height: rowLine.height
            opacity: !row.tappable ? 0 : tap.pressed ? Theme.quietStates.press
                : hover.hovered ? Theme.quietStates.hover : 0
            // Drawn as one, so that the two parts do not darken where they overlap.
            layer.enabled: row.last && opacity > 0

            Rectangle {
                anchors.fill: parent
                radius: row.last ? table.radius - 1 : 0
                color: Theme.scheme.onSurface
            }
            Rectangle {
                visible: row.last
                width: parent.width
                height: parent.height / 2
                color: Theme.scheme.onSurface
            }
        }
        FocusRing {
            shown: row.activeFocus
        }
        Line {
            id: rowLine
            y: 1
            width: parent.width
            rowModel: row.model
        }
        HoverHandler {
            id: hover
            enabled: row.tappable
        }
        TapHandler {
            id: tap
            enabled: row.tappable
            // A tapped row holds the focus as a pressed button does: going back to the table
            // gives it back to the row.
            onTapped: {
                row.forceActiveFocus(Qt.MouseFocusReason)
                row.activate()
            }
        }
    }

    Column {
        width: table.availableWidth

        // Keeps a row that Tab reached in a windowed table in view (hidden: takes no place).
        FocusInView {
            flickable: table.windowed ? table.scroller : null
        }

        // The header band follows the card's rounded top corners, inside its border.
        Item {
            objectName: "calmTableHeader"
            width: parent.width
            height: headerLine.height
            Accessible.role: Accessible.Heading
            Accessible.name: Array.prototype.map.call(table.columns, c => c.headerLabel).join(", ")

            Rectangle {
                x: 1
                y: 1
                width: parent.width - 2
                height: parent.height - 1
                radius: table.radius - 1
                color: Theme.scheme.surfaceContainerLow
            }
            Rectangle {
                x: 1
                y: parent.height / 2
                width: parent.width - 2
                height: parent.height / 2
                color: Theme.scheme.surfaceContainerLow
            }
            Line {
                id: headerLine
                width: parent.width
                minHeight: 44
                header: true
            }
        }

        Repeater {
            model: table.windowed ? null : table.model
            delegate: RowItem { }
        }

        // A long table makes only the rows near the visible part: a list as tall as that
        // part, kept in view as the page scrolls, inside a frame as tall as all the rows.
        Item {
            id: windowFrame
            objectName: "calmWindow"
            width: parent.width
            height: table.windowed ? rowList.contentHeight : 0
            visible: table.windowed

            ListView {
                id: rowList
                width: parent.width
                height: Math.max(0, Math.min(windowFrame.height, table.viewportHeight))
                y: Math.max(0, Math.min(table.visibleTop, windowFrame.height - height))
                // Shows the rows where it stands in the frame. Set, not bound: moved far at
                // once (a kept page shown anew, at its top again), the list finds its origin
                // anew while it moves, which a binding would take for a loop.
                property bool _following: false
                property bool _followAgain: false
                function follow() {
                    if (_following) {
                        _followAgain = true
                        return
                    }
                    _following = true
                    for (let round = 0; round < 4; ++round) {
                        _followAgain = false
                        if (contentY !== originY + y) contentY = originY + y
                        if (!_followAgain) break
                    }
                    _following = false
                }
                onYChanged: follow()
                onOriginYChanged: follow()
                onContentYChanged: follow()
                Component.onCompleted: follow()
                interactive: false
                // No current row: a list keeps its current delegate however far away. A view
                // given its model later makes its first row current all the same, so nothing
                // may follow it either: an invisible highlight would glide after it.
                currentIndex: -1
                highlightFollowsCurrentItem: false
                cacheBuffer: 320
                model: table.windowed ? table.model : null
                delegate: RowItem { }
            }
        }
    }
}
