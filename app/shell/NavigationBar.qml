// The bottom navigation bar of compact windows: every destination with its label, the
// selected one on the accent indicator.
import QtQuick
import QtQuick.Templates as T
import Tandrel

Rectangle {
    id: bar

    property NavDestinationModel destinations
    // -1: nothing is selected; the first item is then the current one but looks unselected.
    property int selectedIndex: -1

    signal destinationChosen(int index)

    implicitHeight: Theme.navigationBarHeight
    color: Theme.palette.card

    Rectangle {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: Theme.palette.hairline
    }

    Row {
        anchors.fill: parent
        anchors.topMargin: 1

        Repeater {
            id: items
            model: bar.destinations
            delegate: T.AbstractButton {
                id: navItem
                ReturnKey.presses: true
                required property string label
                required property string iconName
                required property string selectedIconName
                required property int index
                readonly property bool selected: index === bar.selectedIndex

                width: items.count > 0 ? bar.width / items.count : 0
                height: parent.height
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.PageTab
                Accessible.name: label
                Accessible.selectable: true
                Accessible.selected: selected
                Accessible.onPressAction: if (enabled) clicked()
                onClicked: bar.destinationChosen(index)

                Column {
                    anchors.centerIn: parent
                    spacing: Theme.spacing.tight

                    Rectangle {
                        id: indicator
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 64
                        height: 32
                        radius: 16
                        color: navItem.selected ? Theme.palette.accent.background : "transparent"

                        StateLayer {
                            target: navItem
                            quiet: true
                        }
                        FocusRing {
                            shown: navItem.visualFocus
                            shapeRadius: 16
                        }
                        Icon {
                            anchors.centerIn: parent
                            name: navItem.selected ? navItem.selectedIconName
                                                   : navItem.iconName
                            size: 22
                            color: navItem.selected ? Theme.palette.accent.foreground
                                                    : Theme.scheme.onSurfaceVariant
                        }
                    }
                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, navItem.width - 4)
                        horizontalAlignment: Text.AlignHCenter
                        text: navItem.label
                        textStyle: Theme.type.labelMedium
                        weight: navItem.selected ? 700 : 500
                        color: navItem.selected ? Theme.palette.accent.foreground
                                                : Theme.scheme.onSurfaceVariant
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }
    }
}
