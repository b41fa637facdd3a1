// The states every loaded view goes through: loading (page skeleton and block skeleton),
// empty (full and compact), failed, and the inline banners in their four tones.
import QtQuick
import Tandrel
import ".."

Column {
    id: section

    spacing: 0

    // The state in a bordered box of the section's width, as it would fill part of a page.
    component StateBox: Rectangle {
        default property alias view: inner.data

        width: section.width
        color: "transparent"
        border.width: 1
        border.color: Theme.palette.hairline

        Item {
            id: inner
            anchors.fill: parent
            anchors.margins: 1
            clip: true
        }
    }

    GalleryGroup {
        width: section.width
        title: "Loading"

        Exhibit {
            width: section.width
            fill: true
            caption: "LoadingView: the first load of a page"

            StateBox {
                height: 360

                LoadingView {
                    anchors.fill: parent
                }
            }
        }
        Exhibit {
            width: section.width
            fill: true
            caption: "LoadingSkeleton: three 56 px blocks"

            LoadingSkeleton {
                width: Math.min(section.width, 560)
                lineCount: 3
                lineHeight: 56
            }
        }
    }

    GalleryGroup {
        width: section.width
        title: "Empty and failed"

        Flow {
            width: section.width
            spacing: Theme.spacing.large

            Exhibit {
                caption: "EmptyState with an action"

                StateBox {
                    width: Math.min(section.width, 400)
                    height: empty.implicitHeight + 2

                    EmptyState {
                        id: empty
                        width: parent.width
                        icon: "event_available"
                        title: "No sessions yet"
                        message: "Request a session with a mentor to get one on the calendar."
                        action: Component {
                            AppButton {
                                kind: "filled"
                                iconName: "explore"
                                text: "Find a mentor"
                            }
                        }
                    }
                }
            }
            Exhibit {
                caption: "EmptyState, compact"

                StateBox {
                    width: Math.min(section.width, 340)
                    height: compactEmpty.implicitHeight + 2

                    EmptyState {
                        id: compactEmpty
                        width: parent.width
                        compact: true
                        icon: "notifications"
                        title: "Nothing new"
                        message: "You are all caught up."
                    }
                }
            }
            Exhibit {
                caption: "ErrorState"

                StateBox {
                    width: Math.min(section.width, 400)
                    height: error.implicitHeight + 2

                    ErrorState {
                        id: error
                        width: parent.width
                        errorText: "You appear to be offline. Check your connection and try again."
                    }
                }
            }
        }
    }

    GalleryGroup {
        width: section.width
        title: "InlineBanner"

        Column {
            width: Math.min(section.width, 640)
            spacing: Theme.spacing.medium

            InlineBanner {
                width: parent.width
                tone: "info"
                title: "Information"
                message: "Mentors see your interests and your request note."
            }
            InlineBanner {
                width: parent.width
                tone: "success"
                title: "Success"
                message: "Session confirmed. Chat is now open."
            }
            InlineBanner {
                width: parent.width
                tone: "warning"
                title: "Waiting"
                message: "Your application is being reviewed. We will email you once an admin has looked at it."
                action: Component {
                    AppButton {
                        kind: "text"
                        text: "View application"
                    }
                }
            }
            InlineBanner {
                width: parent.width
                tone: "danger"
                message: "Incorrect email or password."
            }
        }
    }
}
