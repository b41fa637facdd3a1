// The administrators' home: six headline counts, sessions by status and the most popular
// interest areas as bar charts, and cards leading to engagement and to organisations.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    keptWhenLeft: true

    title: "Overview"

    AdminOverviewScreenState {
        id: screen
    }

    // One horizontal bar chart in a card: the title and subtitle, a bar per datum (or the
    // empty text when every count is 0), then the action.
    component ChartPanel: SurfaceCard {
        id: panel

        property string title
        property string subtitle
        property BarChartModel bars
        property string emptyText
        property string actionLabel
        // The bars' colour when a bar names no status.
        property color barColor: Theme.scheme.primary

        signal action()

        ColumnLayout {
            spacing: Theme.spacing.large

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing.hairline

                AppText {
                    Layout.fillWidth: true
                    text: panel.title
                    textStyle: Theme.type.titleMedium
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: panel.title
                }
                AppText {
                    Layout.fillWidth: true
                    text: panel.subtitle
                    textStyle: Theme.type.bodySmall
                    color: Theme.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }
            AppText {
                objectName: "chartEmpty"
                Layout.fillWidth: true
                visible: panel.bars !== null && panel.bars.largest === 0
                text: panel.emptyText
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: panel.bars !== null && panel.bars.largest > 0
                spacing: Theme.spacing.medium

                Repeater {
                    model: panel.bars
                    delegate: Item {
                        id: bar

                        required property string label
                        required property string valueText
                        required property real fraction
                        required property string iconName
                        required property string status
                        required property string accessibleLabel
                        readonly property color colour: status !== ""
                            ? screen.statusBarColor(status, Theme.palette) : panel.barColor

                        objectName: "chartBar"
                        Layout.fillWidth: true
                        implicitHeight: barColumn.implicitHeight
                        Accessible.role: Accessible.StaticText
                        Accessible.name: accessibleLabel

                        HoverHandler {
                            id: barHover
                        }
                        AppToolTip {
                            label: bar.accessibleLabel
                            shown: barHover.hovered
                        }

                        Column {
                            id: barColumn
                            width: parent.width
                            spacing: Theme.spacing.compact

                            RowLayout {
                                width: parent.width
                                spacing: Theme.spacing.small

                                Icon {
                                    visible: bar.iconName !== ""
                                    name: bar.iconName
                                    size: 18
                                    color: bar.colour
                                }
                                AppText {
                                    Layout.fillWidth: true
                                    text: bar.label
                                    textStyle: Theme.type.bodyMedium
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    Accessible.ignored: true
                                }
                                AppText {
                                    objectName: "chartBarValue"
                                    text: bar.valueText
                                    textStyle: Theme.type.titleSmall
                                    Accessible.ignored: true
                                }
                            }
                            MeterBar {
                                objectName: "chartBarMeter"
                                width: parent.width
                                height: 10
                                fraction: bar.fraction
                                color: bar.colour
                            }
                        }
                    }
                }
            }
            // A card stretched to its row's height keeps its title at the top and its action
            // at the bottom.
            Item {
                Layout.fillHeight: true
            }
            AppButton {
                kind: "text"
                text: panel.actionLabel
                onClicked: panel.action()
            }
        }
    }

    // A card that leads to another page: an icon, a title over a muted description, a chevron.
    component LinkCard: SurfaceCard {
        id: link

        property string title
        property string description
        property string iconName
        property string label

        clickable: true
        accessibleLabel: label

        RowLayout {
            spacing: Theme.spacing.large

            IconBadge {
                iconName: link.iconName
                size: 44
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing.hairline

                AppText {
                    Layout.fillWidth: true
                    text: link.title
                    textStyle: Theme.type.titleMedium
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
                AppText {
                    Layout.fillWidth: true
                    text: link.description
                    textStyle: Theme.type.bodyMedium
                    color: Theme.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
            }
            Icon {
                name: "chevron_right"
                size: 24
            }
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view

        PageBody {
            AppText {
                text: "How Tandrel is doing this month."
                textStyle: Theme.type.bodyLarge
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Item {
                implicitHeight: Theme.dims.gap
            }
            CardGrid {
                objectName: "kpiGrid"
                minTileWidth: 160
                maxColumns: 6
                equalHeight: true

                Repeater {
                    model: screen.tiles
                    delegate: MetricTile {
                        required property string key
                        required label
                        required property string valueText
                        required iconName
                        required property string toneName
                        required property bool tappable
                        required property string footer

                        objectName: "kpiTile"
                        value: valueText
                        tone: toneName !== "" ? Theme.palette[toneName] : undefined
                        caption: footer
                        clickable: tappable
                        onClicked: screen.openTile(key)
                    }
                }
            }
            Item {
                implicitHeight: Theme.dims.sectionGap
            }
            CardGrid {
                objectName: "chartGrid"
                minTileWidth: 400
                maxColumns: 2
                equalHeight: true

                ChartPanel {
                    objectName: "statusChart"
                    title: "Sessions by status"
                    subtitle: "All time"
                    bars: screen.statusBars
                    emptyText: "No sessions yet."
                    actionLabel: "View sessions"
                    onAction: screen.viewSessions()
                }
                ChartPanel {
                    objectName: "domainChart"
                    title: "Most popular domains"
                    subtitle: "Sessions with mentors in each area"
                    bars: screen.domainBars
                    emptyText: "No domain activity yet."
                    actionLabel: "Manage domains"
                    barColor: Theme.palette.violet.foreground
                    onAction: screen.manageDomains()
                }
            }
            Item {
                implicitHeight: Theme.dims.sectionGap
            }
            LinkCard {
                objectName: "engagementCard"
                title: "Engagement"
                label: "Engagement"
                iconName: "analytics"
                description: "Attendance, requests waiting for a mentor, mentees drifting away and how each mentor is doing."
                onClicked: screen.openEngagement()
            }
            Item {
                implicitHeight: Theme.dims.gap
            }
            LinkCard {
                objectName: "organisationsCard"
                title: "Organisations & cohorts"
                label: "Organisations and cohorts"
                iconName: "apartment"
                description: "Manage partner universities, incubators, cohort rosters, mentor-mentee matches and CSV imports."
                onClicked: screen.openOrganisations()
            }
        }
    }
}
