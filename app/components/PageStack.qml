// A navigator's pages: shows a list of page entries ({key, screen, params, motion}) in a
// StackView, keeping each page by key so that a list under a detail keeps its state, and
// entering pages with their motion (fade-through, shared axis or scaled shared axis).
import QtQuick
import QtQuick.Controls
import Tandrel

Item {
    id: root

    property var pages: []
    readonly property alias busy: view.busy
    readonly property alias depth: view.depth
    readonly property Item currentPage: view.currentItem

    // key -> page item
    property var _live: ({})

    function _itemFor(entry) {
        let item = _live[entry.key]
        if (item) {
            if (JSON.stringify(item.params) !== JSON.stringify(entry.params))
                item.params = entry.params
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
        item = component.createObject(pool,
            { params: entry.params, pageKey: entry.key, objectName: entry.screen })
        if (!item) {
            console.warn("Cannot create", entry.screen)
            return null
        }
        _live[entry.key] = item
        return item
    }

    function _keysOnStack() {
        const keys = []
        for (let i = 0; i < view.depth; ++i) {
            const item = view.get(i, StackView.DontLoad)
            keys.push(item ? item.pageKey : "")
        }
        return keys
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
        const instant = Theme.reducedMotion || view.depth === 0
        const operation = instant ? StackView.Immediate : StackView.Transition
        if (instant) for (const item of items) _reset(item)

        if (items.length === 0) {
            view.clear(operation)
        } else if (common === have.length) {
            view.motion = entries[entries.length - 1].motion || "tab"
            view.push(items.slice(common), operation)
        } else if (common === want.length) {
            const top = view.get(view.depth - 1, StackView.DontLoad)
            view.motion = top && top.pageMotion ? top.pageMotion : "tab"
            view.pop(items[common - 1], operation)
        } else {
            view.motion = entries[entries.length - 1].motion || "tab"
            const target = common === 0 ? null : view.get(common, StackView.DontLoad)
            view.replace(target, items.slice(common), operation)
        }
        for (let i = 0; i < items.length; ++i)
            items[i].pageMotion = entries[i].motion || "tab"
        _collect()
    }

    // Pages whose key left the list are destroyed once no transition shows them any more.
    function _collect() {
        if (view.busy) return
        const wanted = {}
        for (const entry of (pages || [])) wanted[entry.key] = true
        for (const key in _live) {
            if (wanted[key]) continue
            const item = _live[key]
            delete _live[key]
            if (item) item.destroy()
        }
    }

    onPagesChanged: sync()
    Component.onCompleted: sync()

    // Declared before the pool: children are destroyed in order, and the view must let go of
    // its pages while they still exist.
    StackView {
        id: view
        z: 1

        // The entrance of the page that enters (push, replace) or leaves (pop).
        property string motion: "tab"
        readonly property int enterDuration: 300
        readonly property int leaveDuration: 250

        anchors.fill: parent
        clip: true
        onBusyChanged: if (!busy) root._collect()

        pushEnter: motion === "detail" ? axisIn : motion === "task" ? scaleIn : fadeIn
        pushExit: motion === "detail" ? axisOut : motion === "task" ? scaleOut : fadeOut
        popEnter: motion === "detail" ? axisBackIn : motion === "task" ? scaleBackIn : fadeBackIn
        popExit: motion === "detail" ? axisBackOut : motion === "task" ? scaleBackOut : fadeBackOut
        replaceEnter: pushEnter
        replaceExit: pushExit

        // Fade-through: the old page fades out, then the new one fades and grows in.
        property Transition fadeIn: Transition {
            SequentialAnimation {
                PropertyAction { property: "opacity"; value: 0 }
                PauseAnimation { duration: view.enterDuration * 0.3 }
                ParallelAnimation {
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: view.enterDuration * 0.7; easing.type: Easing.OutCubic }
                    NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: view.enterDuration * 0.7; easing.type: Easing.OutCubic }
                }
            }
        }
        property Transition fadeOut: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: view.enterDuration * 0.3; easing.type: Easing.InCubic }
        }
        property Transition fadeBackIn: Transition {
            SequentialAnimation {
                PropertyAction { property: "opacity"; value: 0 }
                PauseAnimation { duration: view.leaveDuration * 0.3 }
                ParallelAnimation {
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: view.leaveDuration * 0.7; easing.type: Easing.OutCubic }
                    NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: view.leaveDuration * 0.7; easing.type: Easing.OutCubic }
                }
            }
        }
        property Transition fadeBackOut: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: view.leaveDuration * 0.3; easing.type: Easing.InCubic }
        }

        // Horizontal shared axis: forward slides in from the right, back from the left.
        property Transition axisIn: Transition {
            ParallelAnimation {
                NumberAnimation { property: "x"; from: 30; to: 0; duration: view.enterDuration; easing.type: Easing.OutCubic }
                SequentialAnimation {
                    PropertyAction { property: "opacity"; value: 0 }
                    PauseAnimation { duration: view.enterDuration * 0.3 }
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: view.enterDuration * 0.7; easing.type: Easing.OutCubic }
                }
            }
        }
        property Transition axisOut: Transition {
            ParallelAnimation {
                NumberAnimation { property: "x"; from: 0; to: -30; duration: view.enterDuration; easing.type: Easing.OutCubic }
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: view.enterDuration * 0.3; easing.type: Easing.InCubic }
            }
        }
        property Transition axisBackIn: Transition {
            ParallelAnimation {
                NumberAnimation { property: "x"; from: -30; to: 0; duration: view.leaveDuration; easing.type: Easing.OutCubic }
                SequentialAnimation {
                    PropertyAction { property: "opacity"; value: 0 }
                    PauseAnimation { duration: view.leaveDuration * 0.3 }
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: view.leaveDuration * 0.7; easing.type: Easing.OutCubic }
                }
            }
        }
        property Transition axisBackOut: Transition {
            ParallelAnimation {
                NumberAnimation { property: "x"; from: 0; to: 30; duration: view.leaveDuration; easing.type: Easing.OutCubic }
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: view.leaveDuration * 0.3; easing.type: Easing.InCubic }
            }
        }

        // Scaled shared axis: a task page grows in over the page it covers.
        property Transition scaleIn: Transition {
            ParallelAnimation {
                NumberAnimation { property: "scale"; from: 0.8; to: 1; duration: view.enterDuration; easing.type: Easing.OutCubic }
                SequentialAnimation {
                    PropertyAction { property: "opacity"; value: 0 }
                    PauseAnimation { duration: view.enterDuration * 0.3 }
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: view.enterDuration * 0.7; easing.type: Easing.OutCubic }
                }
            }
        }
        property Transition scaleOut: Transition {
            ParallelAnimation {
                NumberAnimation { property: "scale"; from: 1; to: 1.1; duration: view.enterDuration; easing.type: Easing.OutCubic }
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: view.enterDuration * 0.3; easing.type: Easing.InCubic }
            }
        }
        property Transition scaleBackIn: Transition {
            ParallelAnimation {
                NumberAnimation { property: "scale"; from: 1.1; to: 1; duration: view.leaveDuration; easing.type: Easing.OutCubic }
                SequentialAnimation {
                    PropertyAction { property: "opacity"; value: 0 }
                    PauseAnimation { duration: view.leaveDuration * 0.3 }
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: view.leaveDuration * 0.7; easing.type: Easing.OutCubic }
                }
            }
        }
        property Transition scaleBackOut: Transition {
            ParallelAnimation {
                NumberAnimation { property: "scale"; from: 1; to: 0.8; duration: view.leaveDuration; easing.type: Easing.OutCubic }
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: view.leaveDuration * 0.3; easing.type: Easing.InCubic }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scheme.surface
    }

    Item {
        id: pool
        visible: false
    }
}
