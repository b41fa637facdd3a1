// One mentor in the discovery results: avatar, name, role line and rating; the bio; up to
// three interest areas; and this week's open slots. The whole card opens the profile.
//
//     MentorCard { mentor: card; onClicked: screen.openMentor(card.id) }   // a card map
import QtQuick
import QtQuick.Layouts
import Tandrel

SurfaceCard {
    id: card

    property var mentor: ({})
    // Cards from 380 px on say "View profile" before the chevron; outside a grid a card counts
    // as 400 wide.
    readonly property real tileWidth: TileWidth.inGrid ? TileWidth.width : 400
    readonly property bool roomy: tileWidth >= 380

    objectName: "mentorCard"
    clickable: true
    accessibleLabel: "View " + (mentor.name || "")
    padding: Theme.dims.cardPadding

    ColumnLayout {
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            PersonAvatar {
                Layout.alignment: Qt.AlignTop
                person: card.mentor.person
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText {
                    objectName: "mentorName"
                    Layout.fillWidth: true
                    text: card.mentor.name || ""
                    textStyle: Theme.type.titleMedium
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.ignored: true
                }
                AppText {
                    objectName: "mentorRoleLine"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: card.mentor.roleLine || ""
                    textStyle: Theme.type.bodySmall
                    color: Theme.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
            }
            RatingBadge {
                Layout.alignment: Qt.AlignTop
                average: card.mentor.average
                count: card.mentor.ratingCount || 0
                Accessible.ignored: true
            }
        }

        AppText {
            objectName: "mentorBio"
            Layout.fillWidth: true
            visible: text !== ""
            text: card.mentor.bio || ""
            textStyle: Theme.type.bodyMedium
            color: Theme.scheme.onSurfaceVariant
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Accessible.ignored: true
        }

        DomainTags {
            Layout.fillWidth: true
            visible: shownCount > 0
            domains: card.mentor.domains || []
            maxShown: 3
            Accessible.ignored: true
        }

        // Pushes the slots line to the bottom of a card stretched to its row's height.
        Item {
            Layout.fillHeight: true
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.scheme.outlineVariant
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Icon {
                name: "calendar_today"
                size: 18
                color: card.mentor.hasOpenSlots ? Theme.palette.sky.foreground
                                                : Theme.scheme.onSurfaceVariant
            }
            AppText {
                objectName: "mentorSlots"
                Layout.fillWidth: true
                text: card.mentor.slotsText || ""
                textStyle: Theme.type.labelLarge
                color: card.mentor.hasOpenSlots ? Theme.palette.sky.foreground
                                                : Theme.scheme.onSurfaceVariant
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
            AppText {
                visible: card.roomy
                text: "View profile"
                textStyle: Theme.type.labelLarge
                color: Theme.scheme.primary
                Accessible.ignored: true
            }
            Icon {
                name: "chevron_right"
                size: 20
                color: Theme.scheme.primary
            }
        }
    }
}
