// The navigation rail of medium and expanded windows: brand, caption, destinations and the
// account tile, 248 wide when extended and 96 otherwise.
import QtQuick
import Tandrel

Rectangle {
    id: rail

    property NavDestinationModel destinations
    property int selectedIndex: -1
    property bool extended: false
    property string caption
    property string personId
    property string personName
    property string initials
    property string roleLabel
    property string accountLabel

    signal destinationChosen(int index)
    signal profileChosen()

    implicitWidth: extended ? 248 : 96
    color: Theme.palette.card

    Rectangle {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: Theme.palette.hairline
    }

    Item {
        id: brand
        anchors.top: parent.top
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 1
        height: rail.extended ? 44 : 48

        BrandMark {
            anchors.verticalCenter: parent.verticalCenter
            x: rail.extended ? 20 : (parent.width - width) / 2
            size: rail.extended ? 36 : 40
            wordMark: rail.extended
            byline: rail.extended
        }
    }

    AppText {
        id: captionText
        visible: rail.extended
        anchors.top: brand.bottom
        anchors.topMargin: 20
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacing.wide
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing.large
        text: rail.caption
        textStyle: Theme.type.labelSmall
        color: Theme.scheme.onSurfaceVariant
        font: {
            const f = Theme.fontFor(Theme.type.labelSmall)
            f.letterSpacing = 1
            return f
        }
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    ListView {
        id: list
        // Room inside the clip for the focus ring, which stands outside its item.
        readonly property real ringRoom: 4

        anchors.top: rail.extended ? captionText.bottom : brand.bottom
        anchors.topMargin: (rail.extended ? Theme.spacing.small : Theme.spacing.large) - ringRoom
        anchors.left: parent.left
        // Collapsed items span the rail (their pill stays centred), so a long label under the
        // pill has the rail's whole width rather than the pill's. The view's own margins stay
        // the same in both forms: a view keeps its content where a changed margin found it, so
        // a rail extended after a resize would stand its items off by the difference.
        anchors.leftMargin: rail.extended ? 16 - ringRoom : -ringRoom
        anchors.right: parent.right
        anchors.rightMargin: rail.extended ? 17 - ringRoom : 1 - ringRoom
        anchors.bottom: account.top
        anchors.bottomMargin: 12 - ringRoom
        topMargin: ringRoom
        bottomMargin: ringRoom
        leftMargin: ringRoom
        rightMargin: ringRoom
        clip: true
        spacing: rail.extended ? Theme.spacing.tight : Theme.spacing.small
        boundsBehavior: Flickable.StopAtBounds
        model: rail.destinations
        keyNavigationEnabled: true
        // The selected destination draws its own pill: without this the view would glide an
        // invisible default highlight after the current row as the items take their heights,
        // drawing frames that show nothing new after every signed-in start.
        highlightFollowsCurrentItem: false
        delegate: RailItem {
            required label
            required iconName
            required selectedIconName
            required property int index
            objectName: "railItem"
            // Tab follows the rows' order: the item of a row that came later (the
            // organisation's "Organisation", first once the account is known) is made after
            // the others, and would otherwise be reached last.
            Component.onCompleted: CalmRowOrder.place(this)
            onIndexChanged: CalmRowOrder.place(this)
            width: list.width - list.leftMargin - list.rightMargin
            extended: rail.extended
            selected: index === rail.selectedIndex
            onClicked: rail.destinationChosen(index)
        }
    }

    AccountTile {
        id: account
        anchors.left: parent.left
        anchors.leftMargin: rail.extended ? Theme.spacing.large : Theme.spacing.medium
        anchors.right: parent.right
        anchors.rightMargin: rail.extended ? 17 : 13
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacing.large
        extended: rail.extended
        personId: rail.personId
        personName: rail.personName
        initials: rail.initials
        roleLabel: rail.roleLabel
        accessibleLabel: rail.accountLabel
        onClicked: rail.profileChosen()
    }
}
