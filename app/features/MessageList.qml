// A session's chat: bubbles with a day marker opening each SAST day, the newest at the
// bottom. Own messages stand on the right in the primary colour, others on the left on a low
// surface with a hairline. With shrinkWrap it is as tall as its content and does not scroll
// by itself; otherwise it fills its space and scrolls, starting at the newest message.
//
//     MessageList {
//         model: state.messageModel           // a MessageModel, rows newest first
//     }
//
// The delegates are made only for the rows in view and reused as the list scrolls.
import QtQuick
import QtQuick.Templates as T
import Tandrel

ListView {
    id: list

    property bool shrinkWrap: false
    property real padding: Theme.spacing.large

    // The window's width, not the list's, caps the bubbles.
    readonly property real bubbleMaxWidth: MessageListLayout.bubbleMaxWidth(Window.width)

    // Built newest first and laid out from the bottom up.
    verticalLayoutDirection: ListView.BottomToTop
    interactive: !shrinkWrap
    boundsBehavior: Flickable.StopAtBounds
    clip: !shrinkWrap
    topMargin: padding
    bottomMargin: padding
    leftMargin: padding
    rightMargin: padding
    spacing: Theme.spacing.small
    implicitHeight: shrinkWrap ? contentHeight + topMargin + bottomMargin : 200
    reuseItems: true
    // No current item: the view would otherwise glide after the first row at the highlight's
    // speed whenever rows come in, drawing frames for seconds after the page has loaded.
    currentIndex: -1
    highlightFollowsCurrentItem: false

    T.ScrollBar.vertical: AppScrollBar {
        policy: list.shrinkWrap ? T.ScrollBar.AlwaysOff : T.ScrollBar.AsNeeded
    }

    component DayMarker: Item {
        id: marker

        property string text

        implicitHeight: box.height + 8
        Accessible.role: Accessible.StaticText
        Accessible.name: text

        Rectangle {
            id: box
            objectName: "dayMarker"
            anchors.centerIn: parent
            width: label.implicitWidth + 24
            height: label.implicitHeight + 8
            radius: height / 2
            color: Theme.scheme.surfaceContainerHigh

            AppText {
                id: label
                anchors.centerIn: parent
                text: marker.text
                textStyle: Theme.type.labelSmall
                color: Theme.scheme.onSurfaceVariant
                Accessible.ignored: true
            }
        }
    }

    // A rounded box with one nearly square bottom corner (the side of its sender), on an
    // optional hairline border.
    component BubbleBox: Item {
        id: shape

        property color fill
        property color borderColor: "transparent"
        property real borderWidth: 0
        property bool squareRight: false
        readonly property real radius: 16
        readonly property real cornerRadius: 4

        Rectangle {
            anchors.fill: parent
            radius: shape.radius
            color: shape.borderWidth > 0 ? shape.borderColor : shape.fill
        }
        Rectangle {
            x: shape.squareRight ? parent.width - width : 0
            y: parent.height - height
            width: shape.radius
            height: shape.radius
            radius: shape.cornerRadius
            color: shape.borderWidth > 0 ? shape.borderColor : shape.fill
        }
        Rectangle {
            visible: shape.borderWidth > 0
            anchors.fill: parent
            anchors.margins: shape.borderWidth
            radius: shape.radius - shape.borderWidth
            color: shape.fill
        }
        Rectangle {
            visible: shape.borderWidth > 0
            x: shape.squareRight ? parent.width - width - shape.borderWidth : shape.borderWidth
            y: parent.height - height - shape.borderWidth
            width: shape.radius - shape.borderWidth
            height: shape.radius - shape.borderWidth
            radius: Math.max(0, shape.cornerRadius - shape.borderWidth)
            color: shape.fill
        }
    }

    component Bubble: Item {
        id: bubble

        property bool own: false
        property var name
        property string body
        property string time

        readonly property bool hasName: name !== undefined && name !== null
        readonly property real padX: 14
        readonly property real padY: 10

        implicitHeight: content.implicitHeight
        Accessible.role: Accessible.StaticText
        Accessible.name: (hasName ? name + ", " : "") + body + ", " + time

        // The body's unwrapped width, measured apart from the shown text: that text's own
        // implicit width follows the width it is given, so sizing the box from it loops.
        AppText {
            id: natural
            visible: false
            text: bubble.body
            textStyle: Theme.type.bodyMedium
            Accessible.ignored: true
        }

        // Placed by x bindings, not by anchors switched with `own`: a reused row whose message
        // changes side would keep the width its earlier pair of anchors gave it.
        Column {
            id: content
            x: bubble.own ? bubble.width - width : 0
            spacing: Theme.spacing.tight

            AppText {
                x: bubble.own ? content.width - width : 0
                visible: bubble.hasName
                text: bubble.hasName ? String(bubble.name) : ""
                textStyle: Theme.type.labelSmall
                color: Theme.scheme.onSurfaceVariant
                Accessible.ignored: true
            }
            BubbleBox {
                id: box
                objectName: "bubble"
                x: bubble.own ? content.width - width : 0
                width: Math.min(natural.implicitWidth + 2 * bubble.padX,
                                Math.min(list.bubbleMaxWidth, bubble.width))
                height: bodyText.height + 2 * bubble.padY
                fill: bubble.own ? Theme.scheme.primary : Theme.scheme.surfaceContainerLow
                borderColor: Theme.palette.hairline
                borderWidth: bubble.own ? 0 : 1
                squareRight: bubble.own

                AppText {
                    id: bodyText
                    x: bubble.padX
                    y: bubble.padY
                    width: parent.width - 2 * bubble.padX
                    text: bubble.body
                    textStyle: Theme.type.bodyMedium
                    color: bubble.own ? Theme.scheme.onPrimary : Theme.scheme.onSurface
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    verticalAlignment: Text.AlignTop
                    Accessible.ignored: true
                }
            }
            AppText {
                x: bubble.own ? content.width - width : 0
                text: bubble.time
                textStyle: Theme.type.labelSmall
                color: Theme.scheme.onSurfaceVariant
                Accessible.ignored: true
            }
        }
    }

    // Markers are few, so a reused delegate seldom changes its kind.
    delegate: Loader {
        id: entry

        required property string kind
        required property bool own
        required property var name
        required property string body
        required property string time
        required property string dayText

        width: list.width - list.leftMargin - list.rightMargin
        sourceComponent: kind === "day" ? dayMarker : bubble

        Component {
            id: dayMarker
            DayMarker {
                text: entry.dayText
            }
        }
        Component {
            id: bubble
            Bubble {
                own: entry.own
                name: entry.name
                body: entry.body
                time: entry.time
            }
        }
    }
}
