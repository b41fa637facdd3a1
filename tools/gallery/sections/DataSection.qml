// The components of the list, analytics, chat and booking screens: the quiet table, metric
// tiles, meters and attention pills, a chat transcript, and the domain and slot pickers.
import QtQuick
import Tandrel
import TandrelGallery
import ".."

Column {
    id: section

    spacing: 0

    property Component statusCell: Component {
        SessionStatusPill {
            required property var model
            status: model.status
        }
    }

    GalleryGroup {
        width: section.width
        title: "Table"

        Exhibit {
            width: section.width
            fill: true
            caption: "CalmTable: the sessions table, one end-aligned column"

            CalmTable {
                width: Math.min(section.width, 900)
                columns: [
                    CalmColumn { label: "Mentor"; flex: 3; role: "mentor" },
                    CalmColumn { label: "Mentee"; flex: 3; role: "mentee" },
                    CalmColumn { label: "When (SAST)"; flex: 3; role: "when" },
                    CalmColumn { label: "Status"; width: 136; delegate: section.statusCell },
                    CalmColumn { label: "Sessions"; width: 72; endAligned: true; role: "sessions" }
                ]
                labelRole: "label"
                action: row => {}
                model: ListModel {
                    ListElement {
                        label: "Sipho Dube with Thandi Mokoena"; mentor: "Sipho Dube"
                        mentee: "Thandi Mokoena"; when: "Fri 7 Mar, 09:00"; status: "pending"
                        sessions: "3"
                    }
                    ListElement {
                        label: "Lerato Nkosi with Ayanda Khumalo"; mentor: "Lerato Nkosi"
                        mentee: "Ayanda Khumalo"; when: "Sat 8 Mar, 10:00"; status: "confirmed"
                        sessions: "12"
                    }
                }
            }
        }
    }

    GalleryGroup {
        width: section.width
        title: "Analytics"

        Flow {
            width: section.width
            spacing: Theme.spacing.large

            MetricTile {
                width: 220
                label: "Hours mentored"
                value: Format.hoursText(100)
                iconName: "schedule"
                caption: "This month"
            }
            MetricTile {
                width: 220
                label: "Need attention"
                value: "2"
                iconName: "info"
                tone: Theme.palette.warning
            }
            Column {
                width: 300
                spacing: Theme.spacing.large
                LabelledMeter {
                    width: parent.width
                    label: "Attendance"
                    value: Format.rateText(75)
                    fraction: 0.75
                }
                LabelledMeter {
                    width: parent.width
                    label: "Feedback given"
                    value: Format.rateText(null)
                    fraction: NaN
                    color: Theme.palette.success.foreground
                }
                AttentionPills {
                    width: parent.width
                    reasons: ["missedSession", "inactive", "requestWaiting", "neverBooked"]
                }
            }
        }
    }

    GalleryGroup {
        width: section.width
        title: "Chat and pickers"

        Flow {
            width: section.width
            spacing: Theme.spacing.wide

            Exhibit {
                caption: "MessageList, names shown"

                Rectangle {
                    width: 440
                    height: chat.implicitHeight
                    color: Theme.scheme.surface
                    border.width: 1
                    border.color: Theme.palette.hairline

                    MessageList {
                        id: chat
                        width: parent.width
                        shrinkWrap: true
                        model: MessageModel {
                            id: chatModel
                            ownUserId: "mentor"
                            showNames: true
                            senderName: id => id === "mentor" ? "Sipho Dube" : "Thandi Mokoena"
                            Component.onCompleted: SessionSamples.fillChat(chatModel)
                        }
                    }
                }
            }
            Column {
                width: 560
                spacing: Theme.spacing.wide

                Exhibit {
                    width: parent.width
                    fill: true
                    caption: "SlotPicker, wide, one time chosen"

                    SlotPicker {
                        width: 560
                        days: ListModel {
                            ListElement {
                                header: "Mon 10 Mar"
                                chips: [
                                    ListElement { startsAt: "2025-03-10T07:00:00Z"; timeText: "09:00–10:00"; isSelected: false; isExtra: false },
                                    ListElement { startsAt: "2025-03-10T09:00:00Z"; timeText: "11:00–12:00"; isSelected: true; isExtra: false },
                                    ListElement { startsAt: "2025-03-10T12:00:00Z"; timeText: "14:00–14:30"; isSelected: false; isExtra: true }
                                ]
                            }
                            ListElement {
                                header: "Tue 11 Mar"
                                chips: [
                                    ListElement { startsAt: "2025-03-11T07:00:00Z"; timeText: "09:00–10:00"; isSelected: false; isExtra: false }
                                ]
                            }
                        }
                    }
                }
                Exhibit {
                    width: parent.width
                    fill: true
                    caption: "SlotPicker, narrow"

                    SlotPicker {
                        width: 400
                        days: ListModel {
                            ListElement {
                                header: "Mon 10 Mar"
                                chips: [
                                    ListElement { startsAt: "2025-03-10T07:00:00Z"; timeText: "09:00–10:00"; isSelected: false; isExtra: false },
                                    ListElement { startsAt: "2025-03-10T12:00:00Z"; timeText: "14:00–14:30"; isSelected: false; isExtra: true }
                                ]
                            }
                        }
                    }
                }
                Exhibit {
                    width: parent.width
                    fill: true
                    caption: "DomainPicker after a failed validation"

                    DomainPicker {
                        id: domains
                        width: 560
                        domains: ListModel {
                            ListElement { domainId: "1"; name: "Data science" }
                            ListElement { domainId: "2"; name: "Design" }
                            ListElement { domainId: "3"; name: "Finance" }
                            ListElement { domainId: "4"; name: "Software engineering" }
                        }
                        selectedIds: ["2"]
                        validator: ids => ids.length < 2 ? "Choose at least one." : null
                        Component.onCompleted: validate()
                    }
                }
            }
        }
    }
}
