// Every session of the signed-in user: grouped into upcoming and history, or narrowed to one
// status by the chips (one column) or the "At a glance" panel (two columns).
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tandrel

AppPage {
    id: page
    keptWhenLeft: true

    title: "Sessions"

    SessionsScreenState {
        id: screen
    }
    onFreshVisit: screen.showAll()

    // A group of session tiles, two to a row where they fit.
    component SessionGrid: CardGrid {
        id: grid

        property SessionModel sessions
        // The least distance from the top of the window to the grid's first row: tiles are
        // made at once where the window may show them (rows 96 apart at least), the rest right
        // after the first frame.
        property real tilesTopAtLeast: 92

        minTileWidth: 360
        maxColumns: 2
        equalHeight: true
        // The tiles leave while the grid can still hear them, not after it went.
        Component.onDestruction: sessions = null

        Repeater {
            model: grid.sessions
            // Made at once where the window may show them, the rest right after the first frame.
            delegate: DeferredSection {
                id: slot
                required property int index
                topAtLeast: grid.tilesTopAtLeast + Math.floor(index / 2) * 96
                required property string sessionId
                required property sessionItem view

                SessionTile {
                    readonly property string sessionId: slot.sessionId
                    objectName: "sessionTile"
                    view: slot.view
                    tileWidth: slot.TileWidth.width
                    showNote: true
                    onClicked: screen.open(slot.sessionId)
                }
            }
        }
    }

    // The muted line standing in for an empty group.
    component GroupNote: AppText {
        textStyle: Theme.type.bodyMedium
        color: Theme.scheme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    // One status of the "At a glance" panel; chosen rows stand on the accent background.
    component StatusRow: T.AbstractButton {
        id: row
        ReturnKey.presses: true

        property string status
        property string label
        property string iconName
        property int count
        property bool selected: false

        implicitHeight: Math.max(48, content.implicitHeight + 16)
        leftPadding: Theme.spacing.small
        rightPadding: Theme.spacing.medium
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.checkable: true
        Accessible.checked: selected
        Accessible.name: label + ", " + count
        // Qt Quick's button puts its own checked state over these when accessibility comes on.
        Accessible.onCheckableChanged: if (Accessible.checkable !== true)
            Accessible.checkable = true
        Accessible.onCheckedChanged: if (Accessible.checked !== selected)
            Accessible.checked = Qt.binding(() => selected)
        Accessible.onPressAction: if (enabled) clicked()

        background: Rectangle {
            radius: 12
            color: row.selected ? Theme.palette.accent.background : "transparent"

            StateLayer {
                target: row
                quiet: true
            }
            FocusRing {
                shown: row.visualFocus
                shapeRadius: parent.radius
            }
        }
        contentItem: RowLayout {
            id: content
            spacing: Theme.spacing.medium

            IconBadge {
                iconName: row.iconName
                size: 32
                objectName: "glanceBadge"
                tone: CommonTexts.sessionBadgeTone(row.status, Theme.palette)
            }
            AppText {
                Layout.fillWidth: true
                text: row.label
                textStyle: Theme.type.bodyLarge
                color: row.selected ? Theme.palette.accent.foreground : Theme.scheme.onSurface
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            AppText {
                text: row.count
                textStyle: Theme.type.titleMedium
                color: row.selected ? Theme.palette.accent.foreground : Theme.scheme.onSurface
                Accessible.ignored: true
            }
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view

        emptyContent: Component {
            EmptyState {
                objectName: "noSessions"
                icon: "event_note"
                title: "No sessions yet"
                message: screen.emptyMessage
                action: Component {
                    AppButton {
                        kind: "filled"
                        iconName: screen.emptyActionIcon
                        text: screen.emptyActionLabel
                        onClicked: screen.emptyAction()
                    }
                }
            }
        }

        PaneLayout {
            id: pane
            maxWidth: 1440
            compactSide: "hidden"

            mainItems: [
                Column {
                    id: list
                    spacing: 0

                    Flickable {
                        id: statusChips
                        objectName: "statusChips"
                        width: list.width
                        height: visible ? chipRow.height + 8 : 0
                        visible: !Theme.isWide
                        contentWidth: chipRow.width
                        contentHeight: chipRow.height
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true

                        FocusInView { flickable: statusChips }
                        Row {
                            id: chipRow
                            spacing: Theme.spacing.small

                            Repeater {
                                model: screen.chips
                                delegate: AppChip {
                                    required property string status
                                    required text
                                    required selected
                                    objectName: "statusChip"
                                    kind: "choice"
                                    tapHeight: 48
                                    onClicked: screen.selectChip(status)
                                }
                            }
                        }
                    }

                    // Without a filter: upcoming, then history.
                    Column {
                        width: list.width
                        visible: !screen.hasFilter
                        spacing: Theme.dims.gap

                        SectionHeader {
                            width: parent.width
                            topPadding: Theme.spacing.small
                            title: "Upcoming"
                            subtitle: "Pending, confirmed and in progress"
                            count: screen.upcomingCount
                        }
                        SessionGrid {
                            objectName: "upcomingGrid"
                            width: parent.width
                            visible: screen.upcomingCount > 0
                            sessions: screen.upcoming
                        }
                        GroupNote {
                            width: parent.width
                            visible: screen.upcomingCount === 0
                            text: "Nothing on the calendar right now."
                        }
                        SectionHeader {
                            width: parent.width
                            topPadding: Theme.dims.sectionGap - Theme.dims.gap
                            title: "History"
                            subtitle: "Completed, cancelled and missed"
                            count: screen.historyCount
                        }
                        SessionGrid {
                            objectName: "historyGrid"
                            width: parent.width
                            visible: screen.historyCount > 0
                            sessions: screen.history
                            tilesTopAtLeast: 92 + Math.ceil(screen.upcomingCount / 2) * 96 + 60
                        }
                        GroupNote {
                            width: parent.width
                            visible: screen.historyCount === 0
                            text: "Past sessions will appear here."
                        }
                    }

                    // With a filter: that status's sessions, or a card saying there are none.
                    Column {
                        width: list.width
                        visible: screen.hasFilter
                        topPadding: Theme.spacing.small

                        SessionGrid {
                            objectName: "filteredGrid"
                            width: parent.width
                            visible: screen.filteredCount > 0
                            sessions: screen.filtered
                        }
                        SurfaceCard {
                            objectName: "filterEmptyCard"
                            width: parent.width
                            visible: screen.hasFilter && screen.filteredCount === 0

                            EmptyState {
                                compact: true
                                icon: screen.filterIcon
                                title: screen.filterEmptyTitle
                                message: "Sessions with this status will show up here."
                                action: Component {
                                    AppButton {
                                        kind: "text"
                                        text: "Show all sessions"
                                        onClicked: screen.showAll()
                                    }
                                }
                            }
                        }
                    }
                }
            ]

            sideItems: [
                SidePanel {
                    objectName: "atAGlance"
                    title: "At a glance"
                    iconName: "analytics"

                    Column {
                        width: parent.width
                        spacing: Theme.spacing.tight

                        Repeater {
                            model: screen.statusRows
                            delegate: StatusRow {
                                required status
                                required label
                                required iconName
                                required count
                                required selected
                                objectName: "statusRow"
                                width: parent.width
                                onClicked: screen.toggleStatus(status)
                            }
                        }
                    }
                }
            ]
        }
    }
}
