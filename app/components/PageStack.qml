// A navigator's pages: shows a list of page entries ({key, screen, properties, motion}) in a
// StackView, handing each page its route's parameters as its typed `required property`
// values, keeping each page by key so that a list under a detail keeps its state, and
// entering pages with their motion (fade-through, shared axis or scaled shared axis). A page
// that asks for it (`keptWhenLeft`) is kept, hidden, for a while after it is left, and shown
// again on the next visit under its key, showing what a fresh page there would show: its views
// load again only when the pages changed stored data meanwhile. A page beneath another, shown
// again by going back, shows what the user left, with the keyboard on the control it was on;
// a page shown anew whose content does not take the keyboard itself gives it to its first
// control, so that the focus never falls to the window.
import QtQuick
import QtQuick.Templates as T
import Tandrel

Item {
    id: root

    property var pages: []
    readonly property alias busy: view.busy
    readonly property alias depth: view.depth
    readonly property Item currentPage: view.currentItem

    // key -> page item
    property var _live: ({})
    // Pages left that asked to be kept: key -> page item, and their keys, the oldest first.
    property var _kept: ({})
    property var _keptKeys: []
    // How many left pages are kept at most; the oldest goes first.
    property int keptLimit: 4
    // The entrances, made at the first animated change.
    property PageTransitions transitions: null
    // Where the keyboard was on each page that another covers: key -> {item, reason}.
    property var _focusOf: ({})
    // Whether the last change went back to a page beneath.
    property bool _wentBack: false
    // The keyboard was on the page that went: the page shown now takes it over.
    property bool _handOver: false

    function _within(item, ancestor) {
        for (let i = item; i; i = i.parent)
            if (i === ancestor) return true
        return false
    }

    // Notes where the keyboard is on the page on top, before the pages change.
    function _noteFocus() {
        const top = view.currentItem
        const focused = root.Window.activeFocusItem
        _handOver = !!top && !!focused && _within(focused, top)
        if (!_handOver) return
        const reason = focused.focusReason !== undefined ? focused.focusReason
                                                         : Qt.OtherFocusReason
        _focusOf[top.pageKey] = { item: focused, reason: reason }
    }

    // Once the pages have settled after a change that took the keyboard's page away (or
    // when the navigator above says so): the page on top gets the keyboard when nothing
    // visible holds it. A page holding a navigator of its own (the shell) lets that one
    // place it.
    function placeFocus(handOver) {
        const page = view.currentItem
        const window = root.Window.window
        if (!page || !window || view.busy) return
        if (!handOver && !_handOver) return
        _handOver = false
        if (page.navigator) {
            page.navigator.placeFocus(true)
            return
        }
        const active = window.activeFocusItem
        const lost = !active || active === window.contentItem || !active.visible
            || (!active.activeFocusOnTab && _within(active, root))
        const kept = _wentBack ? _focusOf[page.pageKey] : undefined
        delete _focusOf[page.pageKey]
        if (!lost) return
        if (kept && kept.item && kept.item.visible && kept.item.enabled
                && _within(kept.item, page)) {
            kept.item.forceActiveFocus(kept.reason)
            return
        }
        _focusFirst(page)
    }

    // A page shown anew has no field in focus and no ring shown: its first control that takes
    // no typing holds the keyboard quietly, and the next Tab goes on from there.
    function _focusFirst(page) {
        for (let item = page.nextItemInFocusChain(true); item && item !== page && _within(item, page);
             item = item.nextItemInFocusChain(true)) {
            if (item.cursorPosition !== undefined) continue
            item.forceActiveFocus(Qt.OtherFocusReason)
            return
        }
    }

    function _ensureTransitions() {
        if (transitions) return
        transitions = transitionsForm.createObject(root, { motion: Qt.binding(() => view.motion) })
    }

    // The page kept under the entry's key, when it shows the entry's screen; it is live again.
    function _revive(entry) {
        const item = _kept[entry.key]
        if (!item) return null
        _forget(entry.key)
        if (item.objectName !== entry.screen) {
            item.destroy()
            return null
        }
        _live[entry.key] = item
        return item
    }

    function _forget(key) {
        delete _kept[key]
        _keptKeys = _keptKeys.filter(k => k !== key)
    }

    function _keep(key, item) {
        _reset(item)
        // The view gives back a page's size when it lets go of it: a kept page keeps the
        // view's, so that what it laid out for that size (a table's rows) stays made.
        item.width = Qt.binding(() => view.width)
        item.height = Qt.binding(() => view.height)
        _kept[key] = item
        _keptKeys = _keptKeys.concat([key])
        while (_keptKeys.length > keptLimit) {
            const oldest = _keptKeys[0]
            const gone = _kept[oldest]
            _forget(oldest)
            if (gone) gone.destroy()
        }
    }

    function _itemFor(entry) {
        let item = _live[entry.key]
        const revived = !item
        if (revived) item = _revive(entry)
        if (item) {
            // Pages that are not AppPages (the shell's frame) have no visits.
            const paged = "pageVisit" in item
            const anew = paged && item.pageVisit !== entry.visit
            _give(item, entry.properties)
            if (paged) item.pageVisit = entry.visit
            // A transition cut short while the page went may have left it moved or scaled.
            if (revived) _reset(item)
            if (anew && item.keptWhenLeft === true) _showFresh(item)
            return item
        }
        let url = Screens.urlFor(entry.screen)
        if (url.toString() === "") {
            console.warn("No screen named", entry.screen)
            url = Screens.urlFor("NotFoundScreen")
        }
        const component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.warn("Cannot load", entry.screen + ":", component.errorString())
            return null
        }
        // The page is named after its screen, so tests and tools can tell which one is shown.
        item = component.createObject(pool, Object.assign(
            { pageKey: entry.key, objectName: entry.screen }, entry.properties))
        if (!item) {
            console.warn("Cannot create", entry.screen)
            return null
        }
        if ("pageVisit" in item) item.pageVisit = entry.visit
        _live[entry.key] = item
        return item
    }

    // A page shown again for a new location takes that location's parameters; one that did
    // not change is left alone, so that nothing bound to it runs again.
    function _give(item, properties) {
        for (const name in properties) {
            const value = properties[name]
            const old = item[name]
            // Two invalid times are the same; NaN equals nothing.
            const same = value instanceof Date && old instanceof Date
                ? value.getTime() === old.getTime() || (isNaN(value) && isNaN(old))
                : value === old
            if (!same) item[name] = value
        }
    }

    function _keysOnStack() {
        const keys = []
        for (let i = 0; i < view.depth; ++i) {
            const item = view.get(i, T.StackView.DontLoad)
            keys.push(item ? item.pageKey : "")
        }
        return keys
    }

    // A new navigation shows a kept page: it shows what a fresh page at its location would.
    // Its scrollers go back to their start here; the page puts back its own state (search,
    // filters) on `freshVisit`.
    function _showFresh(item) {
        _toStart(item)
        // A fresh page has no field in focus.
        for (let focused = item.Window.activeFocusItem; focused; focused = focused.parent) {
            if (focused !== item) continue
            item.forceActiveFocus()
            _focusFirst(item)
            break
        }
        item.freshVisit()
    }

    // Only what the user scrolls: a view that does not take the user's flicks is placed by a
    // binding of its own (a long table's rows follow the page), which setting it would break.
    function _toStart(item) {
        if (item.originY !== undefined && item.contentY !== undefined
            && item.cancelFlick !== undefined && item.interactive !== false) {
            item.cancelFlick()
            item.contentX = item.originX
            item.contentY = item.originY
        }
        const children = item.children
        for (let i = 0; i < children.length; ++i)
            _toStart(children[i])
    }

    function _reset(item) {
        item.opacity = 1
        item.scale = 1
        item.x = 0
    }

    function sync() {
        const entries = pages || []
        const items = []
        for (const entry of entries) {
            const item = _itemFor(entry)
            if (item) items.push(item)
        }
        const want = items.map(item => item.pageKey)
        const have = _keysOnStack()
        let common = 0
        while (common < want.length && common < have.length && want[common] === have[common])
            ++common
        if (common === want.length && common === have.length) {
            _collect()
            return
        }
        _noteFocus()
        _wentBack = common === want.length
        const instant = Theme.reducedMotion || view.depth === 0
        const operation = instant ? T.StackView.Immediate : T.StackView.Transition
        if (!instant) _ensureTransitions()
        if (instant) for (const item of items) _reset(item)

        if (items.length === 0) {
            view.clear(operation)
        } else if (common === have.length) {
            view.motion = entries[entries.length - 1].motion || "tab"
            view.push(items.slice(common), operation)
        } else if (common === want.length) {
            const top = view.get(view.depth - 1, T.StackView.DontLoad)
            view.motion = top && top.pageMotion ? top.pageMotion : "tab"
            view.pop(items[common - 1], operation)
        } else {
            view.motion = entries[entries.length - 1].motion || "tab"
            const target = common === 0 ? null : view.get(common, T.StackView.DontLoad)
            view.replace(target, items.slice(common), operation)
        }
        for (let i = 0; i < items.length; ++i)
            items[i].pageMotion = entries[i].motion || "tab"
        _collect()
        if (instant) placeFocus(false)
    }

    // Pages whose key left the list are destroyed (or kept, when they ask to be) once no
    // transition shows them any more.
    function _collect() {
        if (view.busy) return
        const wanted = {}
        for (const entry of (pages || [])) wanted[entry.key] = true
        for (const key in _live) {
            if (wanted[key]) continue
            const item = _live[key]
            delete _live[key]
            if (item && item.keptWhenLeft === true) _keep(key, item)
            else if (item) item.destroy()
        }
    }

    onPagesChanged: sync()
    Component.onCompleted: sync()

    // Declared before the pool: children are destroyed in order, and the view must let go of
    // its pages while they still exist.
    T.StackView {
        id: view
        z: 1

        // The entrance of the page that enters (push, replace) or leaves (pop).
        property string motion: "tab"

        anchors.fill: parent
        clip: true
        onBusyChanged: if (!busy) {
            root._collect()
            root.placeFocus(false)
        }

        pushEnter: root.transitions ? root.transitions.pushEnter : null
        pushExit: root.transitions ? root.transitions.pushExit : null
        popEnter: root.transitions ? root.transitions.popEnter : null
        popExit: root.transitions ? root.transitions.popExit : null
        replaceEnter: pushEnter
        replaceExit: pushExit
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scheme.surface
    }

    Item {
        id: pool
        visible: false
    }

    Component {
        id: transitionsForm
        PageTransitions {}
    }
}
