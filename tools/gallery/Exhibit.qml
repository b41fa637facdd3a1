// One labelled example in a gallery section: a caption, then the component it shows. With
// `fill` the example gets the exhibit's width; otherwise it keeps its own.
import QtQuick
import Tandrel

Column {
    id: exhibit

    property string caption
    property bool fill: false
    default property alias content: holder.data

    spacing: Theme.spacing.small

    AppText {
        width: exhibit.fill ? exhibit.width : implicitWidth
        text: exhibit.caption
        textStyle: Theme.type.labelMedium
        color: Theme.scheme.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    Item {
        id: holder
        width: exhibit.fill ? exhibit.width : childrenRect.width
        height: childrenRect.height
    }
}
