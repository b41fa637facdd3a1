// The body of a screen that is not built yet: its name and what the route handed it, so
// every route can be reached and checked before its screen exists.
import QtQuick
import Tandrel

PageBody {
    id: placeholder

    property string screenName
    property var params: ({})
    property string note: "This screen is on its way."

    readonly property var paramLines: {
        const lines = []
        const p = params || {}
        for (const key of Object.keys(p).sort()) lines.push(key + ": " + p[key])
        return lines
    }

    SurfaceCard {
        objectName: "placeholderCard"
        padding: Theme.dims.cardPadding

        Row {
            spacing: 16

            IconBadge {
                id: badge
                iconName: "construction"
                size: 48
            }
            Column {
                width: parent.width - badge.width - parent.spacing
                spacing: 4

                AppText {
                    objectName: "placeholderScreenName"
                    width: parent.width
                    text: placeholder.screenName
                    textStyle: Theme.type.titleMedium
                    elide: Text.ElideRight
                }
                AppText {
                    width: parent.width
                    text: placeholder.note
                    textStyle: Theme.type.bodyMedium
                    color: Theme.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: placeholder.paramLines
                    delegate: AppText {
                        required property string modelData
                        width: parent.width
                        text: modelData
                        textStyle: Theme.type.bodySmall
                        color: Theme.scheme.onSurfaceVariant
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
