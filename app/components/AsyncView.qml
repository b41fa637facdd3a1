// A screen's loader view: the placeholder while the first answer is awaited, then the
// screen's content (or its empty view), or the error view with "Retry". Reloads keep the
// content in place under a thin progress bar; so does the reload of a view that is shown
// again after data changed elsewhere in the application.
//
//     AsyncView {
//         id: view
//         state: screen.view          // the screen's state sets the loader and keeps the data
//         reloadKey: screen.filter
//         emptyContent: Component { EmptyState { title: "No sessions yet" } }
//         SessionCards { model: screen.sessions; onChanged: view.reload() }
//     }
import QtQuick
import Tandrel

Item {
    id: view

    // The state that loads, from the screen's state.
    property AsyncViewState state
    // A new key that is not equal to the old one reloads.
    property var reloadKey
    // The content, made once there is data; it reads the data from the screen's state.
    default property Component content
    property Component emptyContent
    property Component loadingContent
    property Component errorContent
    property bool compact: false

    readonly property string status: state ? state.status : "loading"
    readonly property bool reloading: state !== null && state.loading && state.hasData && !state.hasError
    readonly property Item shownItem: shown.item

    // The reload callback for the content and the screen.
    function reload() {
        if (state) state.reload()
    }

    implicitWidth: shown.implicitWidth
    implicitHeight: shown.implicitHeight

    Binding {
        target: view.state
        when: view.state !== null && view.reloadKey !== undefined
        property: "reloadKey"
        value: view.reloadKey
    }

    property bool completed: false
    Component.onCompleted: {
        completed = true
        if (state && reloadKey !== undefined) state.reloadKey = reloadKey
        if (state) state.start()
    }
    Component.onDestruction: {
        // The content goes first, so that it never sees the data vanish beneath it.
        shown.active = false
        if (state) state.stop()
    }
    onStateChanged: if (completed && state) state.start()
    // Hidden while a page lies over this one; shown again, the state reloads over what it
    // shows when the pages changed stored data meanwhile.
    onVisibleChanged: if (completed && state) state.setShown(visible)

    Component {
        id: defaultError
        ErrorState {
            objectName: "asyncError"
            compact: view.compact
            errorText: view.state ? view.state.errorText : ""
            onRetry: view.reload()
        }
    }
    Component {
        id: defaultLoading
        LoadingView {
            objectName: "asyncLoading"
            lineCount: 4
        }
    }
    Component {
        id: compactLoading
        Item {
            objectName: "asyncLoading"
            implicitWidth: skeleton.implicitWidth
            implicitHeight: skeleton.implicitHeight + 16
            LoadingSkeleton {
                id: skeleton
                objectName: "loadingSkeleton"
                y: 8
                width: parent.width
                lineCount: 2
                lineHeight: 88
                header: false
            }
        }
    }

    Loader {
        id: shown
        objectName: "asyncShown"
        width: parent.width
        height: parent.height
        sourceComponent: {
            switch (view.status) {
            case "error": return view.errorContent ? view.errorContent : defaultError
            case "loading":
                return view.loadingContent ? view.loadingContent
                    : view.compact ? compactLoading : defaultLoading
            case "empty": return view.emptyContent ? view.emptyContent : view.content
            default: return view.content
            }
        }
    }

    // Across the top edge of the content while a reload is under way.
    LinearProgress {
        id: progress
        objectName: "asyncProgress"
        width: parent.width
        height: 3
        visible: view.reloading
        Accessible.name: StateViews.loadingLabel
    }
}
