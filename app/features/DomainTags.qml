// Interest areas as a wrap of tags in list order; with `maxShown`, only the first ones and a
// "+<k> more" tag for the rest.
import QtQuick
import Tandrel

Flow {
    id: tags

    // A list model with a `name` role (a DomainModel).
    property QtObject domains: null
    // -1 shows them all.
    property int maxShown: -1

    readonly property int shownCount: tagsState.shownCount

    spacing: Theme.spacing.compact

    DomainTagsState {
        id: tagsState
        domains: tags.domains
        maxShown: tags.maxShown
    }

    Repeater {
        model: tags.domains
        delegate: Tag {
            required property string name
            required property int index
            visible: index < tagsState.shownCount
            text: name
        }
    }
    Tag {
        visible: tagsState.moreText !== ""
        text: tagsState.moreText
    }
}
