// The mentor's mentees: six figures over the mentor's whole report, one card per mentee
// (those needing attention first) leading to their progress and evidence, and how the
// figures are measured beside (or below) them.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    keptWhenLeft: true

    title: "Mentees"

    MenteesScreenState {
        id: screen
        objectName: "menteesState"
    }

    // A figure over its label.
    component Fact: Column {
        property string label
        property string value

        spacing: 0
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + value

        AppText {
            text: parent.value
            textStyle: Theme.type.titleSmall
            Accessible.ignored: true
        }
        AppText {
            text: parent.label
            textStyle: Theme.type.bodySmall
            color: Theme.scheme.onSurfaceVariant
            Accessible.ignored: true
        }
    }

    component Note: AppText {
        width: parent ? parent.width : 0
        textStyle: Theme.type.bodySmall
        color: Theme.scheme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view

        emptyContent: Component {
            EmptyState {
                objectName: "noMentees"
                icon: "group"
                title: "No mentees yet"
                message: "Mentees appear here as soon as they ask you for a session."
                action: Component {
                    AppButton {
                        objectName: "reviewRequestsButton"
                        kind: "tonal"
                        text: "Review requests"
                        onClicked: screen.reviewRequests()
                    }
                }
            }
        }

        PaneLayout {
            maxWidth: 1440
            compactSide: "below"

            mainItems: [
                Column {
                    spacing: 0

                    AppText {
                        width: parent.width
                        text: "How your mentees are doing. Tap a mentee for their full progress."
                        textStyle: Theme.type.bodyLarge
                        color: Theme.scheme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                    Item { width: 1; height: Theme.isCompact ? 16 : 24 }
                    CardGrid {
                        objectName: "summaryTiles"
                        width: parent.width
                        minTileWidth: 160
                        maxColumns: 3
                        equalHeight: true

                        Repeater {
                            model: screen.tiles
                            delegate: MetricTile {
                                required property string toneName
                                required label
                                required value
                                required iconName
                                required caption
                                objectName: "metricTile"
                                tone: toneName !== "" ? CommonTexts.paletteTone(toneName, Theme.palette)
                                                     : undefined
                            }
                        }
                    }
                    SectionHeader {
                        width: parent.width
                        title: "Your mentees"
                        count: screen.menteeCount
                    }
                    CardGrid {
                        objectName: "menteeCards"
                        width: parent.width
                        minTileWidth: 360
                        maxColumns: 2
                        equalHeight: false

                        Repeater {
                            model: screen.mentees
                            delegate: SurfaceCard {
                                id: card

                                required property string menteeId
                                required property var person
                                required property string name
                                required property string institution
                                required property var reasons
                                required property string windowValue
                                required property real windowFraction
                                required property bool goalMet
                                required property string completedText
                                required property string attendanceText
                                required property string lastSessionText
                                required property string nextText
                                required property string note
                                required property string cohortId
                                required accessibleLabel

                                objectName: "menteeCard"
                                clickable: true
                                onClicked: screen.open(menteeId)

                                RowLayout {
                                    spacing: Theme.spacing.large

                                    PersonAvatar {
                                        Layout.alignment: Qt.AlignTop
                                        person: card.person
                                        size: Theme.dims.avatarSize + 8
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: Theme.spacing.small

                                        ColumnLayout {
                                            Layout.fillWidth: true
                                            spacing: Theme.spacing.hairline

                                            AppText {
                                                Layout.fillWidth: true
                                                text: card.name
                                                textStyle: Theme.type.titleMedium
                                                wrapMode: Text.Wrap
                                            }
                                            AppText {
                                                Layout.fillWidth: true
                                                visible: card.institution !== ""
                                                text: card.institution
                                                textStyle: Theme.type.bodyMedium
                                                color: Theme.scheme.onSurfaceVariant
                                                wrapMode: Text.Wrap
                                            }
                                        }
                                        AttentionPills {
                                            Layout.fillWidth: true
                                            reasons: card.reasons
                                        }
                                        LabelledMeter {
                                            Layout.fillWidth: true
                                            label: "Sessions in the last 90 days"
                                            value: card.windowValue
                                            fraction: card.windowFraction
                                            color: card.goalMet ? Theme.palette.success.foreground
                                                                : Theme.scheme.primary
                                        }
                                        Flow {
                                            Layout.fillWidth: true
                                            spacing: Theme.spacing.large

                                            Fact { label: "Completed"; value: card.completedText }
                                            Fact { label: "Attendance"; value: card.attendanceText }
                                            Fact { label: "Last session"; value: card.lastSessionText }
                                            Fact { label: "Next"; value: card.nextText }
                                        }
                                        ColumnLayout {
                                            Layout.fillWidth: true
                                            visible: card.note !== ""
                                            spacing: Theme.spacing.hairline

                                            AppText {
                                                text: "Latest request"
                                                textStyle: Theme.type.labelMedium
                                                color: Theme.scheme.onSurfaceVariant
                                            }
                                            AppText {
                                                Layout.fillWidth: true
                                                text: card.note
                                                textStyle: Theme.type.bodyMedium
                                                wrapMode: Text.Wrap
                                                maximumLineCount: 2
                                                elide: Text.ElideRight
                                            }
                                        }
                                        AppButton {
                                            objectName: "evidenceButton"
                                            visible: card.cohortId !== ""
                                            kind: "text"
                                            iconName: "assignment"
                                            text: "Evidence"
                                            Accessible.name: "Evidence for " + card.name
                                            onClicked: screen.openEvidence(card.menteeId)
                                        }
                                    }
                                    Icon {
                                        Layout.alignment: Qt.AlignVCenter
                                        name: "chevron_right"
                                    }
                                }
                            }
                        }
                    }
                }
            ]

            sideItems: [
                SidePanel {
                    objectName: "measuredPanel"
                    title: "How this is measured"
                    iconName: "info"

                    Column {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        Note {
                            text: "Attendance is sessions held out of those held or missed. A "
                                  + "missed session is one nobody joined."
                        }
                        Note {
                            text: "Needs attention means no session in 14 days with none booked, "
                                  + "a missed session in the last 30 days, or a request left "
                                  + "waiting over 48 hours."
                        }
                        Note {
                            text: screen.goalNote
                        }
                        RatingBadge {
                            objectName: "ratingBadge"
                            visible: screen.hasRating
                            average: screen.hasRating ? screen.averageRating : undefined
                            count: screen.ratingCount
                        }
                    }
                }
            ]
        }
    }
}
