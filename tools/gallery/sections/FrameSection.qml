// The frame pieces: the sign-in frame at the window's width (with and without the back
// button), the brand mark at each size in use, and the notification bell at 0 and 3.
import QtQuick
import Tandrel
import ".."

Column {
    id: section

    spacing: 0

    // A stand-in for a form field, so the frame can be seen holding a form.
    component SampleField: Column {
        id: field

        property string label
        property string value

        spacing: Theme.spacing.compact

        AppText {
            text: field.label
            textStyle: Theme.type.labelLarge
        }
        Rectangle {
            width: parent.width
            height: Theme.dims.controlHeight + 4
            radius: 12
            color: Theme.palette.card
            border.width: 1
            border.color: Theme.scheme.outlineVariant

            AppText {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32
                text: field.value
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
                elide: Text.ElideRight
            }
        }
    }

    // The frame in a bordered box of the section's width.
    component FrameBox: Rectangle {
        default property alias frame: inner.data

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
        title: "AuthFrame"

        Exhibit {
            width: section.width
            fill: true
            caption: "Sign in: back button, default panel texts, at most 460 wide"

            FrameBox {
                height: 720

                AuthFrame {
                    anchors.fill: parent
                    title: "Welcome back"
                    subtitle: "Sign in to see your sessions and messages."

                    Column {
                        spacing: Theme.spacing.large

                        SampleField {
                            width: parent.width
                            label: "Email"
                            value: "naledi@example.org"
                        }
                        SampleField {
                            width: parent.width
                            label: "Password"
                            value: "••••••••••"
                        }
                        BusyButton {
                            width: parent.width
                            text: "Sign in"
                        }
                        AppButton {
                            anchors.horizontalCenter: parent.horizontalCenter
                            kind: "text"
                            text: "Forgot password?"
                        }
                    }
                }
            }
        }

        Exhibit {
            width: section.width
            fill: true
            caption: "Consent: no back button (an empty 48 px row), other panel texts"

            FrameBox {
                // Tall enough for the whole form from medium windows up; compact ones scroll.
                height: 980

                AuthFrame {
                    anchors.fill: parent
                    title: "Before you continue"
                    subtitle: "Please read how Tandrel handles your personal information, then accept to carry on."
                    showBack: false
                    panelHeadline: "Your information, handled with care."
                    panelText: "Tandrel follows the Protection of Personal Information Act (POPIA). You can ask to see, correct or delete what we hold at any time."

                    Column {
                        spacing: Theme.spacing.large

                        SurfaceCard {
                            width: parent.width

                            PrivacyNoticeBody {
                                width: parent.width
                            }
                        }
                        BusyButton {
                            width: parent.width
                            text: "Accept and continue"
                            busy: true
                        }
                    }
                }
            }
        }
    }

    GalleryGroup {
        width: section.width
        title: "BrandMark"

        Flow {
            width: section.width
            spacing: Theme.spacing.section

            Exhibit {
                caption: "28, word mark and byline"
                BrandMark { size: 28; wordMark: true; byline: true }
            }
            Exhibit {
                caption: "32, word mark"
                BrandMark { size: 32; wordMark: true }
            }
            Exhibit {
                caption: "32 alone"
                BrandMark { size: 32 }
            }
            Exhibit {
                caption: "36, word mark and byline"
                BrandMark { size: 36; wordMark: true; byline: true }
            }
            Exhibit {
                caption: "40 alone"
                BrandMark { size: 40 }
            }
            Exhibit {
                caption: "112 alone"
                BrandMark { size: 112 }
            }
        }
    }

    GalleryGroup {
        width: section.width
        title: "NotificationBell"

        Flow {
            width: section.width
            spacing: Theme.spacing.section

            Exhibit {
                caption: "No unread: \"Notifications\""
                NotificationBell { }
            }
            Exhibit {
                caption: "3 unread: \"Notifications, 3 unread\""
                // The look of a count of 3 (the gallery's backend has no unread notifications).
                NotificationBell {
                    filled: true
                    badgeCount: 3
                    tooltip: "Notifications, 3 unread"
                }
            }
        }
    }
}
