// Interest areas as a wrap of tags in list order, and a "+<k> more" tag when the list
// stands for only the first ones.
import QtQuick
import Tandrel

Flow {
    id: tags

    // The areas to show (a DomainListModel).
    property DomainListModel domains: null
    // "+<k> more", or "" when every area is shown.
    property string moreText: ""

    spacing: 6

    Repeater {
        model: tags.domains
        delegate: Tag {
            required property string name
            text: name
        }
    }
    Tag {
        visible: tags.moreText !== ""
        text: tags.moreText
    }
}
