// A small count badge in the error colours, on the top right corner of an icon; the count in
// full. The badge (CountBadgeShape) is made the first time there is a count, and kept.
//
//     CountBadge { count: control.badgeCount; icon: glyph }
import QtQuick
import Tandrel

OnDemandDecoration {
    property int count: 0
    // The icon whose corner it stands on, a sibling.
    property Item icon

    shapeType: "CountBadgeShape"
    needed: count > 0
}
