// The page-sized placeholder of a first load: a skeleton with its header bar in a padded
// page frame; it does not scroll.
import QtQuick
import Tandrel

PageFrame {
    id: view

    property int lineCount: 4

    padded: true
    maxWidth: 1440
    clip: true

    LoadingSkeleton {
        objectName: "loadingSkeleton"
        y: 8
        width: parent.width
        lineCount: view.lineCount
        lineHeight: 88
        header: true
    }
}
