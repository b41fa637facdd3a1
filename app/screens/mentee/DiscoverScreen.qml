// Mentor discovery: the search box, the filters (a side panel on wide windows, a chip row and
// a sheet otherwise) and one page of mentor cards with the pagination bar. The state lives in
// the page, so the list comes back as it was when a profile pushed over it is closed.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    // The route's parameter (see PageStack).
    required property string domain

    keptWhenLeft: true

    title: "Discover mentors"
    onFreshVisit: screen.startAgain()

    // Set by a press on the pager until its new page of results is shown.
    property bool turnedByPager: false
    property bool turnedByKeyboard: false
    function turnPage(button) {
        turnedByPager = true
        turnedByKeyboard = button.visualFocus
    }

    // The side column is shown: an expanded window with room for both columns.
    readonly property bool wide: PageLayout.twoColumns(true, Theme.windowClass,
        Math.min(width, 1440 + 2 * Theme.dims.pagePadding), Theme.dims.pagePadding)

    DiscoverScreenState {
        id: screen
        objectName: "discoverState"
        domain: page.domain
        filterSheet: sheetContent
    }

    Component {
        id: sheetContent

        Item {
            implicitHeight: sheetControls.implicitHeight + 2 * Theme.dims.cardPadding + 8

            Flickable {
                anchors.fill: parent
                contentWidth: width
                contentHeight: sheetControls.implicitHeight + 2 * Theme.dims.cardPadding + 8
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                DiscoverFilterControls {
                    id: sheetControls
                    objectName: "sheetFilterControls"
                    x: Theme.dims.pagePadding
                    y: Theme.dims.cardPadding
                    width: parent.width - 2 * Theme.dims.pagePadding
                    domainIds: screen.domainIds
                    onlyOpen: screen.onlyOpen
                    showDone: true
                    onDomainsPicked: ids => screen.setDomains(ids)
                    onOnlyOpenPicked: value => screen.onlyOpen = value
                    onDone: Sheet.close()
                }
            }
        }
    }

    Component {
        id: body

        PaneLayout {
            id: pane
            maxWidth: 1440
            compactSide: "hidden"

            readonly property bool placeholder: results.status === "loading"

            mainItems: [
                Column {
                    id: mainColumn

                    DiscoverSearchField {
                        objectName: "mentorSearch"
                        width: mainColumn.width
                        text: screen.fieldText
                        onEdited: text => screen.fieldText = text
                    }
                    Item {
                        width: 1
                        height: 12
                        visible: compactRow.visible
                    }
                    Flow {
                        id: compactRow
                        objectName: "compactFilterRow"
                        // A chip removed by its cross hands the focus to its neighbour.
                        FocusNeighbour.enabled: true
                        width: mainColumn.width
                        visible: !page.wide && !pane.placeholder
                        spacing: Theme.spacing.small

                        AppChip {
                            objectName: "interestsChip"
                            kind: "action"
                            iconName: "tune"
                            text: screen.interestsLabel
                            onClicked: screen.openFilterSheet()
                        }
                        AppChip {
                            objectName: "openSlotsChip"
                            kind: "filter"
                            text: "Open slots this week"
                            selected: screen.onlyOpen
                            onClicked: screen.onlyOpen = !screen.onlyOpen
                        }
                        Repeater {
                            model: screen.chosenAreas
                            delegate: AppChip {
                                required property string domainId
                                required property string name
                                objectName: "areaChip"
                                kind: "input"
                                text: name
                                removeTip: "Remove " + name + " filter"
                                onRemoved: screen.removeDomain(domainId)
                            }
                        }
                    }
                    Item {
                        width: 1
                        height: 16
                    }

                    LoadingSkeleton {
                        objectName: "resultsPlaceholder"
                        width: mainColumn.width
                        visible: pane.placeholder
                        lineCount: 5
                        lineHeight: 148
                        header: false
                    }

                    SurfaceCard {
                        objectName: "emptyResults"
                        width: mainColumn.width
                        visible: !pane.placeholder && screen.noMentors
                        padding: Theme.dims.cardPadding

                        EmptyState {
                            icon: screen.filtered ? "search" : "group"
                            title: screen.emptyTitle
                            message: screen.emptyMessage
                            action: screen.filtered ? clearAction : null
                        }
                    }

                    Column {
                        width: mainColumn.width
                        visible: !pane.placeholder && screen.hasResults && !screen.noMentors
                        spacing: Theme.spacing.medium

                        AppText {
                            objectName: "countLine"
                            width: parent.width
                            text: screen.countLine
                            textStyle: Theme.type.titleSmall
                            color: Theme.scheme.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                        CardGrid {
                            objectName: "mentorGrid"
                            width: parent.width
                            minTileWidth: 300
                            maxColumns: 3
                            equalHeight: true

                            Repeater {
                                id: mentorCards
                                model: screen.mentors
                                delegate: MentorCard {
                                    onClicked: screen.openMentor(mentorId)
                                }
                            }
                        }
                        Item {
                            width: parent.width
                            height: 4
                            visible: screen.showPagination
                        }
                        RowLayout {
                            id: pagination
                            objectName: "pagination"
                            width: parent.width
                            visible: screen.showPagination
                            spacing: Theme.spacing.small

                            AppButton {
                                id: previousButton
                                objectName: "previousPage"
                                kind: "outlined"
                                iconName: "chevron_left"
                                text: "Previous"
                                enabled: screen.canGoBack
                                onClicked: {
                                    page.turnPage(previousButton)
                                    screen.previousPage()
                                }
                            }
                            AppText {
                                objectName: "pageLabel"
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: screen.pageLabel
                                textStyle: Theme.type.bodyMedium
                                color: Theme.scheme.onSurfaceVariant
                            }
                            AppButton {
                                id: nextButton
                                objectName: "nextPage"
                                kind: "outlined"
                                text: "Next"
                                rightPadding: leftPadding + 26
                                enabled: screen.canGoOn
                                onClicked: {
                                    page.turnPage(nextButton)
                                    screen.nextPage()
                                }

                                Icon {
                                    anchors.right: parent.right
                                    anchors.rightMargin: nextButton.leftPadding - 4
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "chevron_right"
                                    size: Theme.dims.iconSize - 2
                                    color: nextButton.contentColor
                                }
                            }
                        }
                    }
                }
            ]

            sideItems: [
                SidePanel {
                    objectName: "filtersPanel"
                    title: "Filters"
                    iconName: "tune"
                    trailing: screen.filtered ? clearButton : null

                    DiscoverFilterControls {
                        objectName: "panelFilterControls"
                        width: parent ? parent.width : 0
                        domainIds: screen.domainIds
                        onlyOpen: screen.onlyOpen
                        onDomainsPicked: ids => screen.setDomains(ids)
                        onOnlyOpenPicked: value => screen.onlyOpen = value
                    }
                }
            ]

            // Each new list, another page of results included, starts at its top. A page
            // turned by the pager replaces what the pager stood under: the keyboard goes to
            // the new page's first card, where reading starts again (also when "Next" is
            // turned off on the last page).
            Connections {
                target: screen
                function onListReplaced() {
                    pane.mainToTop()
                    if (!page.turnedByPager) return
                    page.turnedByPager = false
                    const first = mentorCards.count > 0 ? mentorCards.itemAt(0) : null
                    if (first) first.forceActiveFocus(page.turnedByKeyboard ? Qt.TabFocusReason
                                                                              : Qt.OtherFocusReason)
                }
            }

            AppButton {
                id: clearButton
                objectName: "clearFilters"
                visible: screen.filtered
                kind: "text"
                text: "Clear"
                onClicked: screen.clear()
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

    AsyncView {
        id: results
        anchors.fill: parent
        state: screen.view
        // One layout for the first load and after it, so the search box keeps its focus.
        content: body
        loadingContent: body
    }
}
