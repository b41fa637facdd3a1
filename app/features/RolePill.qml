// A user's role as a neutral pill.
import QtQuick
import Tandrel

Pill {
    // The role by its declared name: "mentor", "mentee", "admin".
    property string role

    text: CommonTexts.roleLabel(role)
    iconName: CommonTexts.roleIcon(role)
    tone: Theme.palette[CommonTexts.roleToneName(role) || "neutral"]
}
