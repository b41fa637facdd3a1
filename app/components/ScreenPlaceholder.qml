// The body of a screen that is not built yet: its name and what the route handed it, so
// every route can be reached and checked before its screen exists.
import QtQuick
import QtQuick.Layouts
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

        RowLayout {
            spacing: 16

            IconBadge {
                Layout.alignment: Qt.AlignTop
                iconName: "construction"
                size: 48
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4

                AppText {
                    objectName: "placeholderScreenName"
                    Layout.fillWidth: true
                    text: placeholder.screenName
                    textStyle: Theme.type.titleMedium
                    elide: Text.ElideRight
                }
                AppText {
                    Layout.fillWidth: true
                    text: placeholder.note
                    textStyle: Theme.type.bodyMedium
                    color: Theme.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: placeholder.paramLines
                    delegate: AppText {
                        required property string modelData
                        Layout.fillWidth: true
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
