// The record of a completed session on a session page, under the page's own header for it.
// The section is made only while `shown` (it loads as soon as it exists).
import QtQuick
import Tandrel

Item {
    id: record

    property bool shown
    property string sessionId
    property var cohortId
    property string viewer
    property string mentorName
    property string menteeName

    visible: shown
    implicitHeight: logLoader.implicitHeight + 8

    Loader {
        id: logLoader
        y: 8
        width: parent.width
        active: record.shown
        sourceComponent: SessionLogSection {
            sessionId: record.sessionId
            cohortId: record.cohortId === undefined ? null : record.cohortId
            viewer: record.viewer
            mentorName: record.mentorName
            menteeName: record.menteeName
        }
    }
}
