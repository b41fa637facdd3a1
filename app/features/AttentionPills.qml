// Why a mentee needs attention: one pill per reason in list order, in the reason's tone and
// without an icon, wrapping 4 px apart; nothing at all for no reasons.
//
//     AttentionPills { width: parent.width; reasons: ["missedSession", "inactive"] }
import QtQuick
import Tandrel

Flow {
    id: pills

    // Declared names of the reasons: "inactive", "missedSession", "requestWaiting",
    // "neverBooked".
    property var reasons: []

    spacing: Theme.spacing.tight
    visible: repeater.count > 0

    Repeater {
        id: repeater
        model: AnalyticsTexts.attentionPills(pills.reasons || [], Theme.palette)
        delegate: Pill {
            required property var modelData
            text: modelData.text
            tone: modelData.tone
        }
    }
}
