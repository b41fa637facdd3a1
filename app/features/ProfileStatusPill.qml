// A profile's review status as a pill.
import QtQuick
import Tandrel

Pill {
    // The status by its declared name: "pending", "verified", "active", "suspended".
    property string status

    text: CommonTexts.profileStatusLabel(status)
    iconName: CommonTexts.profileStatusIcon(status)
    tone: Theme.palette[CommonTexts.profileStatusToneName(status) || "neutral"]
}
