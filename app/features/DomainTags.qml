// Interest areas as a wrap of tags in list order; with `maxShown`, only the first ones and a
// "+<k> more" tag for the rest.
import QtQuick
import Tandrel

Flow {
    id: tags

    // A list of {id, name}.
    property var domains: []
    // -1 shows them all.
    property int maxShown: -1

    readonly property var allDomains: domains ? Array.prototype.slice.call(domains) : []
    readonly property int shownCount: maxShown < 0 ? allDomains.length
                                                   : Math.min(maxShown, allDomains.length)
    readonly property int hiddenCount: allDomains.length - shownCount

    spacing: 6

    Repeater {
        model: tags.allDomains.slice(0, tags.shownCount)
        delegate: Tag {
            required property var modelData
            text: modelData.name
        }
    }
    Tag {
        visible: tags.hiddenCount > 0
        text: "+" + tags.hiddenCount + " more"
    }
}
