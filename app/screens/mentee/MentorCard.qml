// One mentor in the discovery results: avatar, name, role line and rating; the bio; up to
// three interest areas; and this week's open slots. The whole card opens the profile.
//
//     Repeater { model: screen.mentors; delegate: MentorCard { onClicked: screen.openMentor(mentorId) } }
import QtQuick
import QtQuick.Layouts
import Tandrel

SurfaceCard {
    id: card

    // The roles of one row of a MentorModel.
    required property string mentorId
    required property string name
    required property string initials
    required property string roleLine
    required property string bio
    required property DomainModel domains
    required property bool hasDomains
    required property var average
    required property int ratingCount
    required property bool hasOpenSlots
    required property string slotsText
    required accessibleLabel
    // Cards from 380 px on say "View profile" before the chevron; outside a grid a card counts
    // as 400 wide.
    readonly property real tileWidth: TileWidth.inGrid ? TileWidth.width : 400
    readonly property bool roomy: tileWidth >= 380

    objectName: "mentorCard"
    clickable: true
    padding: Theme.dims.cardPadding

    ColumnLayout {
        spacing: Theme.spacing.medium

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.medium

            PersonAvatar {
                Layout.alignment: Qt.AlignTop
                personId: card.mentorId
                initials: card.initials
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing.hairline
                AppText {
                    objectName: "mentorName"
                    Layout.fillWidth: true
                    text: card.name
                    textStyle: Theme.type.titleMedium
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Accessible.ignored: true
                }
                AppText {
                    objectName: "mentorRoleLine"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: card.roleLine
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
                average: card.average
                count: card.ratingCount
                Accessible.ignored: true
            }
        }

        AppText {
            objectName: "mentorBio"
            Layout.fillWidth: true
            visible: text !== ""
            text: card.bio
            textStyle: Theme.type.bodyMedium
            color: Theme.scheme.onSurfaceVariant
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Accessible.ignored: true
        }

        DomainTags {
            Layout.fillWidth: true
            visible: card.hasDomains
            domains: card.domains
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

        // Placed by bindings rather than a layout: a layout that was hidden while "View
        // profile" came and went can keep the text's old, narrower share.
        Item {
            Layout.fillWidth: true
            implicitWidth: slotsIcon.width + 8 + slotsText.implicitWidth + 8 + trailing.implicitWidth
            implicitHeight: Math.max(slotsText.implicitHeight, trailing.implicitHeight)

            Icon {
                id: slotsIcon
                anchors.verticalCenter: parent.verticalCenter
                name: "calendar_today"
                size: 18
                color: card.hasOpenSlots ? Theme.palette.sky.foreground
                                                : Theme.scheme.onSurfaceVariant
            }
            AppText {
                id: slotsText
                objectName: "mentorSlots"
                x: slotsIcon.width + 8
                width: Math.max(0, trailing.x - 8 - x)
                anchors.verticalCenter: parent.verticalCenter
                text: card.slotsText
                textStyle: Theme.type.labelLarge
                color: card.hasOpenSlots ? Theme.palette.sky.foreground
                                                : Theme.scheme.onSurfaceVariant
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacing.small

                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.roomy
                    text: "View profile"
                    textStyle: Theme.type.labelLarge
                    color: Theme.scheme.primary
                    Accessible.ignored: true
                }
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron_right"
                    size: 20
                    color: Theme.scheme.primary
                }
            }
        }
    }
}
