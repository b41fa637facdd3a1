// Five stars for a whole-number rating: filled up to the rating, outlined after it; read out
// as "<rating> out of 5 stars".
import QtQuick
import Tandrel

Row {
    id: stars

    property int rating: 0
    property real starSize: 18

    spacing: Theme.spacing.hairline
    Accessible.role: Accessible.StaticText
    Accessible.name: rating + " out of 5 stars"

    Repeater {
        model: 5
        delegate: Icon {
            required property int index
            objectName: "starRowStar"
            name: "star"
            filled: index + 1 <= stars.rating
            size: stars.starSize
            color: filled ? Theme.palette.star : Theme.scheme.outline
        }
    }
}
