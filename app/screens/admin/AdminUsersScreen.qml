// Every account: the search field and the role and status filters (chips from 600 px, a
// sheet and input chips below) stay above the list, its placeholder and its error alike; the
// result is a table where the list has room for one, else a column of cards.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    keptWhenLeft: true

    title: "Users"

    readonly property var roleChoices: [
        { value: "", label: "All" }, { value: "mentor", label: "Mentors" },
        { value: "mentee", label: "Mentees" }, { value: "admin", label: "Admins" }
    ]
    // The toolbar says "Any" for no status, the sheet "All".
    function statusChoices(noneLabel) {
        return [
            { value: "", label: noneLabel }, { value: "pending", label: "Pending review" },
            { value: "verified", label: "Verified" }, { value: "active", label: "Active" },
            { value: "suspended", label: "Suspended" }
        ]
    }

    AdminUsersScreenState {
        id: screen
        filterSheet: sheetContent
    }
    onFreshVisit: screen.clear()

    // One group of choice chips; the chip of the current value is selected.
    component Choices: Repeater {
        id: choices

        property string current
        property string group
        // What the group chooses ("Role"), read before a chip's label where two groups
        // offer the same one ("All").
        property string choosing
        signal picked(string value)

        delegate: Component {
            AppChip {
                required property var modelData
                objectName: choices.group + "Chip"
                kind: "choice"
                text: modelData.label
                Accessible.name: choices.choosing !== "" ? choices.choosing + ": " + text : text
                selected: modelData.value === choices.current
                onClicked: choices.picked(modelData.value)
            }
        }
    }

    component Heading: AppText {
        height: Theme.dims.controlHeight
        textStyle: Theme.type.labelLarge
        color: Theme.scheme.onSurfaceVariant
    }

    // The filters inside the compact window's sheet.
    Component {
        id: sheetContent

        Item {
            implicitHeight: sheetColumn.implicitHeight + 24

            Column {
                id: sheetColumn
                objectName: "userFilterSheet"
                x: 24
                width: parent.width - 48
                spacing: 0

                AppText {
                    text: "Role"
                    textStyle: Theme.type.titleSmall
                    bottomPadding: Theme.spacing.small
                }
                Flow {
                    width: parent.width
                    spacing: Theme.spacing.small
                    Choices {
                        group: "sheetRole"
                        choosing: "Role"
                        model: page.roleChoices
                        current: screen.role
                        onPicked: value => screen.role = value
                    }
                }
                Item { width: 1; height: 24 }
                AppText {
                    text: "Status"
                    textStyle: Theme.type.titleSmall
                    bottomPadding: Theme.spacing.small
                }
                Flow {
                    width: parent.width
                    spacing: Theme.spacing.small
                    Choices {
                        group: "sheetStatus"
                        choosing: "Status"
                        model: page.statusChoices("All")
                        current: screen.status
                        onPicked: value => screen.status = value
                    }
                }
                Item { width: 1; height: 24 }
                AppButton {
                    objectName: "showUsersButton"
                    width: parent.width
                    kind: "filled"
                    text: "Show users"
                    onClicked: Sheet.close()
                }
            }
        }
    }

    // The table's cells, each given its row's roles. The table gives a cell at most its
    // content's implicit width, so the wide ones ask for more than any column has and then
    // take the whole cell.
    Component {
        id: nameCell
        RowLayout {
            id: nameRow
            required property var model
            implicitWidth: 100000
            spacing: Theme.spacing.medium
            PersonAvatar {
                person: nameRow.model.person
                size: 36
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                AppText {
                    Layout.fillWidth: true
                    text: nameRow.model.name
                    textStyle: Theme.type.titleSmall
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                AppText {
                    Layout.fillWidth: true
                    text: nameRow.model.email
                    textStyle: Theme.type.bodySmall
                    color: Theme.scheme.onSurfaceVariant
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
    Component {
        id: roleCell
        RolePill {
            required property var model
            role: model.roleName
        }
    }
    Component {
        id: statusCell
        ProfileStatusPill {
            required property var model
            status: model.statusName
        }
    }
    Component {
        id: interestsCell
        Item {
            id: interestsBox
            required property var model
            readonly property string interests: model.interestsText
            implicitWidth: 100000
            implicitHeight: interestsText.implicitHeight
            AppText {
                id: interestsText
                width: parent.width
                text: interestsBox.interests !== "" ? interestsBox.interests : "None"
                textStyle: Theme.type.bodySmall
                color: interestsBox.interests !== "" ? Theme.scheme.onSurface
                                                     : Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The header: search and filters, above whatever the list shows.
        PageFrame {
            id: header
            objectName: "usersHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: headerColumn.implicitHeight
            padded: true

            Column {
                id: headerColumn
                width: parent.width
                topPadding: Theme.spacing.small

                DiscoverSearchField {
                    objectName: "userSearch"
                    width: parent.width
                    fieldName: "userSearchField"
                    hint: "Search by name or email"
                    accessibleName: "Search by name or email"
                    text: screen.fieldText
                    onEdited: text => screen.fieldText = text
                }
                Item { width: 1; height: 12 }

                Flow {
                    objectName: "userToolbar"
                    width: parent.width
                    visible: !Theme.isCompact
                    spacing: Theme.spacing.small

                    Heading { text: "Role" }
                    Choices {
                        group: "role"
                        model: page.roleChoices
                        current: screen.role
                        onPicked: value => screen.role = value
                    }
                    Item { width: 1; height: 1 }
                    Heading { text: "Status" }
                    Choices {
                        group: "status"
                        model: page.statusChoices("Any")
                        current: screen.status
                        onPicked: value => screen.status = value
                    }
                    AppButton {
                        objectName: "toolbarClearButton"
                        visible: screen.filtered
                        kind: "text"
                        text: "Clear filters"
                        onClicked: screen.clear()
                    }
                }
                Flow {
                    objectName: "compactFilterRow"
                    width: parent.width
                    visible: Theme.isCompact
                    spacing: Theme.spacing.small

                    AppChip {
                        objectName: "filtersChip"
                        kind: "action"
                        iconName: "tune"
                        text: "Filters"
                        onClicked: screen.openFilters()
                    }
                    AppChip {
                        objectName: "roleInputChip"
                        visible: screen.role !== ""
                        kind: "input"
                        text: screen.roleLabel
                        removeTip: "Remove role filter"
                        onRemoved: screen.role = ""
                    }
                    AppChip {
                        objectName: "statusInputChip"
                        visible: screen.status !== ""
                        kind: "input"
                        text: screen.statusLabel
                        removeTip: "Remove status filter"
                        onRemoved: screen.status = ""
                    }
                }
                Item { width: 1; height: 16 }
            }
        }

        AsyncView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            state: screen.view

            loadingContent: Component {
                PageFrame {
                    padded: true
                    LoadingSkeleton {
                        objectName: "usersPlaceholder"
                        width: parent.width
                        lineCount: 6
                        lineHeight: 72
                        header: false
                    }
                }
            }
            emptyContent: Component {
                PageBody {
                    SurfaceCard {
                        objectName: "noUsers"
                        EmptyState {
                            compact: true
                            icon: "search"
                            title: screen.emptyTitle
                            message: screen.emptyMessage
                            action: screen.filtered ? clearAction : null
                        }
                    }
                }
            }

            PageBody {
                Column {
                    id: list
                    objectName: "userList"
                    spacing: 0

                    readonly property bool table: screen.showsTable(width)
                    readonly property bool interests: screen.showsInterests(width)

                    AppText {
                        objectName: "userCount"
                        width: list.width
                        bottomPadding: Theme.spacing.medium
                        text: screen.countText
                        textStyle: Theme.type.titleSmall
                        color: Theme.scheme.onSurfaceVariant
                    }

                    CalmTable {
                        objectName: "userTable"
                        width: list.width
                        visible: list.table
                        // The interests only in windows wide enough for them.
                        readonly property list<CalmColumn> allColumns: [
                            CalmColumn { label: "Name"; flex: 3; delegate: nameCell },
                            CalmColumn { label: "Role"; width: 96; delegate: roleCell },
                            CalmColumn { label: "Status"; width: 140; delegate: statusCell },
                            CalmColumn {
                                id: interestsColumn
                                label: "Interests"
                                flex: 2
                                delegate: interestsCell
                            },
                            CalmColumn {
                                label: "Sessions"
                                width: 72
                                endAligned: true
                                role: "sessionCount"
                            }
                        ]
                        columns: Array.prototype.filter.call(allColumns,
                                                             c => c !== interestsColumn || list.interests)
                        model: list.table ? screen.users : null
                        labelRole: "accessibleLabel"
                        action: row => screen.open(row.userId)
                    }

                    // Nothing until the list has its width: a card for every user made
                    // and dropped again when the table turns out to fit costs seconds.
                    Repeater {
                        model: list.width > 0 && !list.table ? screen.users : null
                        delegate: Item {
                            id: entry
                            required property string userId
                            required property var person
                            required property string name
                            required property string email
                            required property string roleName
                            required property string statusName
                            required property string sessionsText
                            required property string accessibleLabel

                            width: list.width
                            implicitHeight: card.implicitHeight + Theme.dims.gap

                            UserAdminCard {
                                id: card
                                objectName: "userCard"
                                width: parent.width
                                person: entry.person
                                name: entry.name
                                email: entry.email
                                roleName: entry.roleName
                                statusName: entry.statusName
                                sessionsText: entry.sessionsText
                                accessibleLabel: entry.accessibleLabel
                                onClicked: screen.open(entry.userId)
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: clearAction
        AppButton {
            objectName: "clearFiltersButton"
            kind: "tonal"
            text: "Clear filters"
            onClicked: screen.clear()
        }
    }
}
