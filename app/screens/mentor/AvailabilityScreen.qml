// The mentor's availability: the weekly times, one row per weekday from Monday to Sunday,
// with adding and removing, and beside (or below) them the upcoming date exceptions with
// blocking a date and adding a one-off time.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page

    title: "Availability"

    AvailabilityScreenState {
        id: screen
        objectName: "availabilityState"
        exceptionSheet: exceptionSheet
    }

    Component {
        id: exceptionSheet
        DateExceptionEditor {
            input: screen.exceptionEditorInput
        }
    }

    Loader {
        id: weeklyDialog
        active: screen.weeklyEditorOpen
        sourceComponent: WeeklySlotDialog {
            input: screen.weeklyEditorInput
            // After the dialog's own close has finished: the page then lets it go.
            onDone: added => Qt.callLater(screen.weeklyEditorClosed, added)
            Component.onCompleted: open()
        }
    }

    // One weekday: its name, its times as chips (or "No times") and its add button.
    component DayRowCard: SurfaceCard {
        id: row

        required property int weekday
        required property string dayName
        required property string shortDayName
        required property string addTip
        required property var slots
        required property int slotCount

        objectName: "dayRow"
        padding: Theme.spacing.medium
        leftPadding: Theme.spacing.large

        RowLayout {
            spacing: Theme.spacing.medium

            AppText {
                objectName: "dayLabel"
                Layout.preferredWidth: Theme.isCompact ? 56 : 120
                Layout.alignment: Qt.AlignVCenter
                text: Theme.isCompact ? row.shortDayName : row.dayName
                textStyle: Theme.type.titleSmall
                elide: Text.ElideRight
                Accessible.name: row.dayName
            }
            AppText {
                objectName: "noTimes"
                visible: row.slotCount === 0
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                text: "No times"
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
            }
            Flow {
                visible: row.slotCount > 0
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: Theme.spacing.small

                Repeater {
                    model: row.slots
                    delegate: AppChip {
                        required property string slotId
                        required property string rangeText
                        // The chip's own property, so that its cross carries the tip as its
                        // name and tooltip.
                        required removeTip
                        objectName: "slotChip"
                        // No delete control while a removal runs.
                        kind: screen.actions.busy ? "action" : "input"
                        enabled: !screen.actions.busy
                        tinted: true
                        tone: Theme.palette.sky
                        text: rangeText
                        Accessible.name: row.dayName + ", " + rangeText
                        onRemoved: screen.removeWeekly(slotId)
                    }
                }
            }
            AppIconButton {
                objectName: "addWeekly"
                Layout.alignment: Qt.AlignVCenter
                iconName: "add"
                tooltip: row.addTip
                enabled: !screen.actions.busy
                onClicked: screen.addWeekly(row.weekday)
            }
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view
        loadingContent: Component {
            LoadingView {
                lineCount: 7
            }
        }

        PaneLayout {
            maxWidth: 1440
            compactSide: "below"

            mainItems: [
                BusyBar {
                    objectName: "busyBar"
                    running: screen.actions.busy
                },
                AppText {
                    text: "Mentees can request any of these times. Times are South African Standard Time (SAST, UTC+2)."
                    textStyle: Theme.type.bodyMedium
                    color: Theme.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                },
                InlineBanner {
                    objectName: "noWeeklyTimes"
                    visible: !screen.hasWeeklySlots
                    tone: "warning"
                    title: "You have no weekly times yet"
                    message: "Mentees cannot book you until you add at least one. Use Add on any day below."
                },
                SectionHeader {
                    objectName: "weeklyHeader"
                    title: "Weekly times"
                    subtitle: "These repeat every week."
                    topPadding: Theme.spacing.large
                },
                Column {
                    objectName: "weeklyDays"
                    // The page's column has no spacing of its own: the days keep clear of the
                    // header's subtitle.
                    topPadding: Theme.dims.gap
                    spacing: Theme.spacing.small

                    Repeater {
                        model: screen.days
                        delegate: DayRowCard {
                            width: parent ? parent.width : 0
                        }
                    }
                }
            ]

            sideItems: [
                SidePanel {
                    objectName: "exceptionsPanel"
                    title: "Date exceptions"
                    iconName: "event_busy"

                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        AppText {
                            Layout.fillWidth: true
                            text: "Block a weekly time on a specific date, or add an extra time for one date only."
                            textStyle: Theme.type.bodyMedium
                            color: Theme.scheme.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                        InsetPanel {
                            objectName: "noExceptions"
                            Layout.fillWidth: true
                            visible: !screen.hasUpcomingExceptions
                            text: "No upcoming exceptions. Your weekly times apply as usual."
                        }
                        Repeater {
                            model: screen.exceptions
                            delegate: Rectangle {
                                id: exception

                                required property string exceptionId
                                required property bool blocked
                                required property string pillText
                                required property string lineText
                                required property string removeTip

                                objectName: "exceptionEntry"
                                Layout.fillWidth: true
                                implicitHeight: entryLine.implicitHeight + 24
                                radius: 16
                                color: Theme.scheme.surfaceContainerLow
                                border.width: 1
                                border.color: Theme.scheme.outlineVariant

                                RowLayout {
                                    id: entryLine
                                    x: 12
                                    width: parent.width - 12 - 4
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: Theme.spacing.small

                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: Theme.spacing.compact

                                        Pill {
                                            text: exception.pillText
                                            tone: exception.blocked ? Theme.palette.neutral
                                                                    : Theme.palette.sky
                                            iconName: exception.blocked ? "block" : "add"
                                        }
                                        AppText {
                                            objectName: "exceptionLine"
                                            Layout.fillWidth: true
                                            text: exception.lineText
                                            textStyle: Theme.type.bodyMedium
                                            wrapMode: Text.Wrap
                                        }
                                    }
                                    AppIconButton {
                                        objectName: "removeException"
                                        iconName: "close"
                                        tooltip: exception.removeTip
                                        enabled: !screen.actions.busy
                                        onClicked: screen.removeException(exception.exceptionId)
                                    }
                                }
                            }
                        }
                        AppButton {
                            objectName: "blockDate"
                            Layout.fillWidth: true
                            kind: "tonal"
                            iconName: "block"
                            text: "Block a date"
                            enabled: !screen.actions.busy
                            onClicked: screen.addException(true)
                        }
                        AppButton {
                            objectName: "addOneOff"
                            Layout.fillWidth: true
                            kind: "outlined"
                            iconName: "add"
                            text: "Add a one-off time"
                            enabled: !screen.actions.busy
                            onClicked: screen.addException(false)
                        }
                    }
                }
            ]
        }
    }
}
