// A session in a list: the person's avatar, the title and when, the status pill and the
// unread pill, a chevron; optionally the request note and a trailing item below. Wide tiles
// put the pills at the right end of the row, narrow ones under the title. One button for
// screen readers, labelled "<title>, <when>, <status>"; a trailing item stays reachable.
import QtQuick
import QtQuick.Layouts
import Tandrel

Item {
    id: tile

    property sessionItem view
    // False in administrators' lists: the tile then names both people.
    property bool forViewer: true
    property bool showNote: false
    // Leaves Theme.dims.gap below the tile.
    property bool bottomGap: false
    // Whom the session is with, for the controls a list repeats on each tile.
    readonly property string personName: tileState.person && tileState.person.name !== undefined
                                         ? tileState.person.name : ""
    // The session as a reader hears it: whom it is with and when.
    readonly property string sessionText: tileState.title + ", " + tileState.whenText
    // Shown under the row (a button row, a banner); none by default.
    default property alias trailing: trailingSlot.data

    // The width of the grid tile it fills; a tile made inside a grid's own tile reads that one.
    property real tileWidth: TileWidth.width
    readonly property bool wide: tileState.isWide(tileWidth, Theme.windowClass)
    readonly property real avatarSize: Theme.dims.avatarSize
    readonly property real rowSpacing: Theme.spacing.medium

    signal clicked()

    implicitWidth: card.implicitWidth
    implicitHeight: card.implicitHeight + (bottomGap ? Theme.dims.gap : 0)

    // Each pill is made only where it shows: at the row's end when wide, under the title
    // when narrow.
    Component {
        id: statusPill
        SessionStatusPill {
            status: tileState.status
            Accessible.ignored: true
        }
    }
    Component {
        id: unreadPill
        Pill {
            text: tileState.unreadText
            iconName: "chat_bubble"
            iconFilled: true
            tone: Theme.palette.accent
            Accessible.ignored: true
        }
    }

    SessionTileState {
        id: tileState
        view: tile.view
        forViewer: tile.forViewer
        showNote: tile.showNote
    }

    SurfaceCard {
        id: card
        objectName: "sessionTileCard"
        width: tile.width
        clickable: true
        accessibleLabel: tileState.accessibleLabel
        onClicked: tile.clicked()

        ColumnLayout {
            spacing: Theme.spacing.small

            RowLayout {
                Layout.fillWidth: true
                spacing: tile.rowSpacing

                PersonAvatar {
                    objectName: "sessionTileAvatar"
                    Layout.alignment: Qt.AlignVCenter
                    person: tileState.person
                    size: tile.avatarSize
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacing.tight

                    AppText {
                        objectName: "sessionTileTitle"
                        Layout.fillWidth: true
                        text: tileState.title
                        textStyle: Theme.type.titleMedium
                        weight: 600
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Accessible.ignored: true
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacing.compact

                        Icon {
                            name: "schedule"
                            size: 16
                            color: Theme.scheme.onSurfaceVariant
                        }
                        AppText {
                            objectName: "sessionTileWhen"
                            Layout.fillWidth: true
                            text: tileState.whenText
                            textStyle: Theme.type.bodyMedium
                            color: Theme.scheme.onSurfaceVariant
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            Accessible.ignored: true
                        }
                    }
                    Loader {
                        objectName: "sessionTileNarrowPills"
                        Layout.fillWidth: true
                        Layout.topMargin: Theme.spacing.hairline
                        active: !tile.wide
                        visible: active
                        sourceComponent: Flow {
                            spacing: Theme.spacing.compact

                            Loader { sourceComponent: statusPill }
                            Loader {
                                active: tileState.unreadCount > 0
                                visible: active
                                sourceComponent: unreadPill
                            }
                        }
                    }
                }
                Loader {
                    Layout.alignment: Qt.AlignVCenter
                    active: tile.wide && tileState.unreadCount > 0
                    visible: active
                    sourceComponent: unreadPill
                }
                Loader {
                    objectName: "sessionTileWidePills"
                    Layout.alignment: Qt.AlignVCenter
                    active: tile.wide
                    visible: active
                    sourceComponent: statusPill
                }
                Icon {
                    Layout.alignment: Qt.AlignVCenter
                    name: "chevron_right"
                    color: Theme.scheme.onSurfaceVariant
                }
            }

            // A plain column: the note's lines and the trailing item's height follow the
            // width as it comes (a tile is made before its list has its width), where a
            // layout would keep the heights it measured at the first width.
            Column {
                objectName: "sessionTileBelow"
                Layout.fillWidth: true
                Layout.leftMargin: tile.wide ? tile.avatarSize + tile.rowSpacing : 0
                // Not from the children's visibility, which follows this item's own.
                visible: tileState.note !== "" || trailingSlot.children.length > 0
                spacing: Theme.spacing.small

                AppText {
                    id: note
                    objectName: "sessionTileNote"
                    width: parent.width
                    visible: tileState.note !== ""
                    text: tileState.note
                    textStyle: Theme.type.bodyMedium
                    color: Theme.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                Item {
                    id: trailingSlot
                    width: parent.width
                    height: childrenRect.height
                    implicitWidth: childrenRect.width
                    implicitHeight: childrenRect.height
                }
            }
        }
    }
}
