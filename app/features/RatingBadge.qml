// A mentor's rating: a star, the average with one decimal and the number of reviews; a "New"
// pill while there is no average or no review.
import QtQuick
import Tandrel

Item {
    id: badge

    // A number, or undefined/null for none.
    property var average
    property int count: 0
    property bool large: false

    readonly property string averageText: Format.ratingAverage(average, count)
    readonly property bool rated: averageText !== ""

    implicitWidth: rated ? star.width + averageLabel.implicitWidth + countLabel.implicitWidth
                           + 2 * ratedRow.spacing
                         : newPill.implicitWidth
    implicitHeight: rated ? ratedRow.implicitHeight : newPill.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: Format.ratingDescription(average, count)

    Row {
        id: ratedRow
        visible: badge.rated
        spacing: Theme.spacing.tight

        Icon {
            id: star
            anchors.verticalCenter: parent.verticalCenter
            name: "star"
            filled: true
            size: badge.large ? 22 : 16
            color: Theme.palette.star
        }
        AppText {
            id: averageLabel
            anchors.verticalCenter: parent.verticalCenter
            text: badge.averageText
            textStyle: badge.large ? Theme.type.titleMedium : Theme.type.labelLarge
            weight: 700
            Accessible.ignored: true
        }
        AppText {
            id: countLabel
            anchors.verticalCenter: parent.verticalCenter
            // Cut with an ellipsis when the badge is narrower than its content.
            width: Math.max(0, Math.min(implicitWidth, badge.width - star.width
                                        - averageLabel.width - 2 * ratedRow.spacing))
            text: "(" + badge.count + ")"
            textStyle: badge.large ? Theme.type.bodyMedium : Theme.type.bodySmall
            color: Theme.scheme.onSurfaceVariant
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.ignored: true
        }
    }

    Pill {
        id: newPill
        visible: !badge.rated
        width: Math.min(implicitWidth, badge.width)
        text: "New"
        iconName: "stars_2"
        tone: Theme.palette.info
        Accessible.ignored: true
    }
}
