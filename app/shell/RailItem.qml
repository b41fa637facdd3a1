// One destination of the navigation rail: a 48-high row on a pill when extended, a 56 × 32
// pill with the label under it otherwise.
import QtQuick
import QtQuick.Templates as T
import Tandrel

T.AbstractButton {
    id: railItem
    ReturnKey.presses: true

    property string label
    property string iconName
    property string selectedIconName
    property bool selected: false
    property bool extended: false

    readonly property color iconColor: selected ? Theme.palette.accent.foreground
                                                : Theme.scheme.onSurfaceVariant
    readonly property color labelColor: selected ? Theme.palette.accent.foreground
                                                 : Theme.scheme.onSurface

    implicitHeight: extended ? 48
        : Math.max(48, (content.item ? content.item.implicitHeight : 0) + 8)
    implicitWidth: extended ? 216 : 72
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: if (enabled) clicked()

    // Only the form the rail shows is made: a window changes class far less often than the
    // rail is drawn.
    Loader {
        id: content
        anchors.fill: parent
        sourceComponent: railItem.extended ? extendedForm : collapsedForm
    }

    // Extended: the whole row is the pill.
    Component {
        id: extendedForm

        Rectangle {
            radius: height / 2
            color: railItem.selected ? Theme.palette.accent.background : "transparent"

            StateLayer {
                target: railItem
                quiet: true
            }
            Row {
                anchors.left: parent.left
                anchors.leftMargin: Theme.spacing.large
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacing.large
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacing.medium

                Icon {
                    id: extendedIcon
                    anchors.verticalCenter: parent.verticalCenter
                    name: railItem.selected ? railItem.selectedIconName : railItem.iconName
                    size: 22
                    color: railItem.iconColor
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - extendedIcon.width - parent.spacing
                    text: railItem.label
                    textStyle: Theme.type.labelLarge
                    weight: railItem.selected ? 700 : 500
                    color: railItem.labelColor
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            // Keyboard focus: a 2-pixel ring (the toolkit's own highlight is not drawn).
            FocusRing {
                shown: railItem.visualFocus
                shapeRadius: parent.height / 2
            }
        }
    }

    // Collapsed: the pill holds the icon, the label stands under it.
    Component {
        id: collapsedForm

        Item {
            implicitHeight: column.implicitHeight

            Column {
                id: column
                anchors.centerIn: parent
                spacing: Theme.spacing.tight

                Rectangle {
                    id: collapsedPill
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 56
                    height: 32
                    radius: 16
                    color: railItem.selected ? Theme.palette.accent.background : "transparent"

                    StateLayer {
                        target: railItem
                        quiet: true
                    }
                    Icon {
                        anchors.centerIn: parent
                        name: railItem.selected ? railItem.selectedIconName : railItem.iconName
                        size: 22
                        color: railItem.iconColor
                    }
                    FocusRing {
                        shown: railItem.visualFocus
                        shapeRadius: 16
                    }
                }
                AppText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, railItem.width - 8)
                    horizontalAlignment: Text.AlignHCenter
                    text: railItem.label
                    textStyle: Theme.type.labelSmall
                    weight: railItem.selected ? 700 : 500
                    color: railItem.labelColor
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}
