// A page's sections in one scrolling column, at most 1440 wide.
import QtQuick
import Tandrel

PaneLayout {
    id: body

    default property alias items: body.mainItems

    compactSide: "below"
    maxWidth: 1440
}
