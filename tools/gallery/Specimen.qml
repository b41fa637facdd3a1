// One labelled example in a gallery section: a caption, then the component it shows. With
// `fill` the example gets the specimen's width; otherwise it keeps its own.
import QtQuick
import Tandrel

Column {
    id: specimen

    property string caption
    property bool fill: false
    default property alias content: holder.data

    spacing: 8

    AppText {
        width: specimen.fill ? specimen.width : implicitWidth
        text: specimen.caption
        textStyle: Theme.type.labelMedium
        color: Theme.scheme.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    Item {
        id: holder
        width: specimen.fill ? specimen.width : childrenRect.width
        height: childrenRect.height
    }
}
