// A session's status as a pill; its tone is the session tone, so pill and status colours agree.
import QtQuick
import Tandrel

Pill {
    // The status by its declared name: "pending", "inProgress", "noShow", ...
    property string status

    text: CommonTexts.sessionStatusLabel(status)
    iconName: CommonTexts.sessionStatusIcon(status)
    tone: CommonTexts.sessionTone(status, Theme.palette)
}
