// Every session of the platform for administrators, newest first: status chips with their
// counts, then a table where the list is wide enough or session tiles where it is not; a row
// or tile opens the session read only.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    keptWhenLeft: true

    title: "Sessions"

    AdminSessionsScreenState {
        id: screen
        objectName: "adminSessionsState"
    }
    onFreshVisit: screen.showAll()

    // A person in a table cell: a small avatar and the name, cut when too long.
    component PersonCell: RowLayout {
        id: cell

        property personItem person

        spacing: Theme.spacing.small

        PersonAvatar {
            person: cell.person
            size: 32
        }
        AppText {
            Layout.fillWidth: true
            text: cell.person.name
            textStyle: Theme.type.titleSmall
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.ignored: true
        }
    }
    Component {
        id: mentorCell
        PersonCell {
            required property var model
            person: model.mentor
        }
    }
    Component {
        id: menteeCell
        PersonCell {
            required property var model
            person: model.mentee
        }
    }
    Component {
        id: statusCell
        SessionStatusPill {
            required property var model
            status: model.status
            Accessible.ignored: true
        }
    }

    // One chip of either arrangement.
    component StatusChip: AppChip {
        required property string status
        required text
        required selected

        objectName: "statusChip"
        kind: "choice"
        tapHeight: 48
        onClicked: screen.selectChip(status)
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view

        emptyContent: Component {
            EmptyState {
                objectName: "noSessions"
                icon: "event_note"
                title: "No sessions yet"
                message: "Sessions appear here as soon as a mentee sends a request."
            }
        }

        PageBody {
            Column {
                id: list
                objectName: "sessionList"
                spacing: 0

                readonly property bool table: screen.tableFits(width)

                // Compact windows: one row that scrolls sideways.
                Flickable {
                    id: chipScroller
                    objectName: "chipScroller"
                    width: list.width
                    height: visible ? chipRow.height : 0
                    visible: Theme.isCompact
                    contentWidth: chipRow.width
                    contentHeight: chipRow.height
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    FocusInView { flickable: chipScroller }
                    Row {
                        id: chipRow
                        spacing: Theme.spacing.small

                        Repeater {
                            model: Theme.isCompact ? screen.chips : null
                            delegate: StatusChip { }
                        }
                    }
                }
                // Other windows: as many rows as needed.
                Flow {
                    objectName: "chipFlow"
                    width: list.width
                    visible: !Theme.isCompact
                    spacing: Theme.spacing.small

                    Repeater {
                        model: Theme.isCompact ? null : screen.chips
                        delegate: StatusChip { }
                    }
                }

                AppText {
                    objectName: "countLine"
                    width: list.width
                    topPadding: Theme.spacing.large
                    text: screen.countLine
                    textStyle: Theme.type.bodyMedium
                    color: Theme.scheme.onSurfaceVariant
                }

                Item {
                    width: list.width
                    height: 12
                }

                SurfaceCard {
                    objectName: "filterEmptyCard"
                    width: list.width
                    visible: screen.shownCount === 0

                    EmptyState {
                        compact: true
                        icon: screen.filterIcon || "event_note"
                        title: screen.filterEmptyTitle
                        message: "Sessions with this status will show up here."
                        action: Component {
                            AppButton {
                                kind: "text"
                                text: "Show all"
                                onClicked: screen.showAll()
                            }
                        }
                    }
                }

                CalmTable {
                    objectName: "sessionTable"
                    width: list.width
                    visible: screen.shownCount > 0 && list.table
                    columns: [
                        CalmColumn { label: "Mentor"; flex: 3; delegate: mentorCell },
                        CalmColumn { label: "Mentee"; flex: 3; delegate: menteeCell },
                        CalmColumn { label: "When (SAST)"; flex: 3; role: "whenText" },
                        CalmColumn { label: "Status"; width: 136; delegate: statusCell }
                    ]
                    // Not its own visibility: a kept page is hidden, and keeps its rows.
                    model: screen.shownCount > 0 && list.table ? screen.shown : null
                    labelRole: "label"
                    action: row => screen.open(row.sessionId)
                }

                Column {
                    objectName: "sessionTiles"
                    width: list.width
                    visible: screen.shownCount > 0 && !list.table

                    Repeater {
                        model: screen.shownCount > 0 && !list.table ? screen.shown : null
                        delegate: SessionTile {
                            required property string sessionId
                            required view
                            objectName: "sessionTile"
                            width: list.width
                            forViewer: false
                            bottomGap: true
                            onClicked: screen.open(sessionId)
                        }
                    }
                }
            }
        }
    }
}
