// The public welcome page: the hero, how the programme works, who it is for, and the footer
// with the privacy notice; it leads to registration and sign-in.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tandrel

Item {
    id: page

    // Set by the navigator when the page is shown.
    property string pageKey
    property string pageMotion: "tab"

    readonly property bool wide: screenState.heroSideBySide(Theme.windowWidth)
    // The width inside the page padding, which the card rows follow.
    readonly property real available: column.width
    readonly property bool cardsInRow: screenState.cardsInRow(available)

    LandingScreenState {
        id: screenState
        objectName: "landingState"
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scheme.surface
    }

    Flickable {
        id: scroller
        objectName: "landingScroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * Theme.dims.gap
        boundsBehavior: Flickable.StopAtBounds

        T.ScrollBar.vertical: AppScrollBar { }

        ColumnLayout {
            id: column
            objectName: "landingColumn"
            width: Math.max(0, Math.min(1440, scroller.width) - 2 * Theme.dims.pagePadding)
            x: (scroller.width - width) / 2
            y: Theme.dims.gap
            spacing: Theme.isCompact ? Theme.spacing.section : 56

            // Top bar.
            RowLayout {
                objectName: "landingTopBar"
                Layout.fillWidth: true

                BrandMark {
                    size: 36
                    wordMark: true
                    byline: true
                }
                Item {
                    Layout.fillWidth: true
                }
                AppButton {
                    objectName: "topSignIn"
                    // Its label, not its padding, ends where the page's content ends.
                    Layout.rightMargin: -Theme.textButtonPaddingX
                    kind: "text"
                    text: "Sign in"
                    // The hero's "Sign in" does the same.
                    property string sameActionAs: "sign in"
                    onClicked: screenState.signIn()
                }
            }

            // Hero.
            GridLayout {
                objectName: "hero"
                Layout.fillWidth: true
                columns: page.wide ? 2 : 1
                columnSpacing: Theme.spacing.wide * 2
                rowSpacing: Theme.spacing.section

                HeroText {
                    objectName: "heroText"
                    Layout.fillWidth: true
                    Layout.preferredWidth: page.wide ? 6 : 1
                    Layout.alignment: Qt.AlignVCenter
                }
                HeroPanel {
                    objectName: "heroPanel"
                    Layout.fillWidth: true
                    Layout.preferredWidth: page.wide ? 5 : 1
                    Layout.alignment: Qt.AlignVCenter
                }
            }

            // How it works.
            ColumnLayout {
                objectName: "howItWorks"
                Layout.fillWidth: true
                spacing: Theme.spacing.large

                AppText {
                    Layout.fillWidth: true
                    text: "How it works"
                    textStyle: Theme.type.headlineSmall
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                GridLayout {
                    objectName: "stepRow"
                    Layout.fillWidth: true
                    columns: page.cardsInRow ? 3 : 1
                    columnSpacing: Theme.spacing.large
                    rowSpacing: Theme.spacing.large

                    Repeater {
                        model: [
                            { icon: "search", title: "Browse mentors",
                              body: "Search by name or filter by interest area. Every mentor is a working professional approved by Quorvane." },
                            { icon: "edit_calendar", title: "Request a session",
                              body: "Pick one of the mentor's open times and write a short note about what you would like help with." },
                            { icon: "chat", title: "Chat and meet",
                              body: "Once your mentor approves, chat to prepare and join the video call from your dashboard." }
                        ]

                        StepCard {
                            required property var modelData
                            required property int index
                            objectName: "stepCard"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            iconName: modelData.icon
                            step: index + 1
                            title: modelData.title
                            body: modelData.body
                        }
                    }
                }
            }

            // Who it is for.
            GridLayout {
                objectName: "audienceRow"
                Layout.fillWidth: true
                columns: page.cardsInRow ? 2 : 1
                columnSpacing: Theme.spacing.large
                rowSpacing: Theme.spacing.large

                AudienceCard {
                    objectName: "studentsCard"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    iconName: "school"
                    title: "For students and young innovators"
                    body: "Get practical guidance on careers, projects and ideas from people working in the field."
                    points: [screenState.studentsVerifiedPoint, "Choose mentors by interest area",
                             "Leave feedback after every session"]
                    color: Theme.scheme.secondaryContainer
                    onColor: Theme.scheme.onSecondaryContainer
                }
                AudienceCard {
                    objectName: "professionalsCard"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    iconName: "work"
                    title: "For professionals"
                    body: "Give an hour to someone starting out. You set your weekly availability and approve each request."
                    points: ["Reviewed by Quorvane before going live",
                             "Set weekly slots and block dates as needed",
                             "Chat with mentees once you approve"]
                    color: Theme.scheme.tertiaryContainer
                    onColor: Theme.scheme.onTertiaryContainer
                }
            }

            // Footer.
            ColumnLayout {
                objectName: "landingFooter"
                Layout.fillWidth: true
                spacing: Theme.spacing.large

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.scheme.outlineVariant
                }
                // One row from edge to edge while it fits, the room between its parts shared
                // evenly; otherwise it wraps.
                Flow {
                    id: footerRow
                    objectName: "footerRow"

                    readonly property real parts: footerBrand.width + footerNote.width
                        + privacyLabel.width
                    readonly property bool oneLine: parts + 2 * Theme.spacing.large <= width

                    Layout.fillWidth: true
                    spacing: oneLine ? (width - parts) / 2 : Theme.spacing.large

                    BrandMark {
                        id: footerBrand
                        size: 28
                        wordMark: true
                        byline: true
                    }
                    AppText {
                        id: footerNote
                        width: Math.min(implicitWidth, column.width)
                        height: Math.max(implicitHeight, privacyButton.height)
                        text: "A Quorvane programme. Your information is handled in line with POPIA."
                        textStyle: Theme.type.bodySmall
                        color: Theme.scheme.onSurfaceVariant
                        wrapMode: Text.Wrap
                        verticalAlignment: Text.AlignVCenter
                    }
                    // The button's label, not its padding, takes the row's room: it ends where
                    // the page's content ends, its padding standing out into the margin.
                    Item {
                        id: privacyLabel
                        width: privacyButton.width - 2 * Theme.textButtonPaddingX
                        height: privacyButton.height

                        AppButton {
                            id: privacyButton
                            objectName: "privacyNoticeButton"
                            x: -Theme.textButtonPaddingX
                            kind: "text"
                            text: "Privacy notice"
                            onClicked: screenState.showPrivacyNotice()
                        }
                    }
                }
            }
        }
    }

    // Tab onto the footer below the fold scrolls it into view.
    FocusInView { flickable: scroller }

    component HeroText: ColumnLayout {
        spacing: Theme.spacing.large

        Rectangle {
            objectName: "heroChip"
            implicitWidth: chipText.implicitWidth + 24
            implicitHeight: chipText.implicitHeight + 10
            radius: height / 2
            color: Theme.scheme.secondaryContainer

            AppText {
                id: chipText
                anchors.centerIn: parent
                text: "Mentorship for Velmar"
                textStyle: Theme.type.labelLarge
                color: Theme.scheme.onSecondaryContainer
            }
        }
        AppText {
            objectName: "heroHeadline"
            Layout.fillWidth: true
            text: "Learn from people who have walked the path you are on."
            textStyle: page.wide ? Theme.type.displaySmall : Theme.type.headlineLarge
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        AppText {
            Layout.fillWidth: true
            text: "Tandrel connects university and college students and young innovators with technology and business professionals for one-on-one video sessions. Find a mentor by interest, request a time that suits you both, and meet right here in the app."
            textStyle: Theme.type.bodyLarge
            color: Theme.scheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Flow {
            objectName: "heroButtons"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing.small
            spacing: Theme.spacing.medium

            BrandButton {
                objectName: "createAccount"
                text: "Create an account"
                onClicked: screenState.createAccount()
            }
            AppButton {
                objectName: "heroSignIn"
                kind: "outlined"
                height: Math.max(implicitHeight, 48)
                text: "Sign in"
                property string sameActionAs: "sign in"
                onClicked: screenState.signIn()
            }
        }
        AppText {
            Layout.fillWidth: true
            text: "Free for students. Mentors are reviewed by Quorvane before they appear."
            textStyle: Theme.type.bodySmall
            color: Theme.scheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }

    component HeroPanel: SurfaceCard {
        padding: Theme.isCompact ? 20 : Theme.spacing.section

        ColumnLayout {
            spacing: Theme.spacing.medium

            BrandMark {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: Theme.spacing.medium
                size: 112
            }
            Repeater {
                model: [
                    { icon: "explore", text: "Find a mentor by interest" },
                    { icon: "calendar_month", text: "Request an open time" },
                    { icon: "videocam", text: "Meet on video, in the app" }
                ]

                Rectangle {
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: stripRow.implicitHeight + 24
                    radius: 14
                    color: Theme.scheme.surfaceContainer

                    RowLayout {
                        id: stripRow
                        anchors.fill: parent
                        anchors.margins: Theme.spacing.medium
                        anchors.leftMargin: Theme.spacing.large
                        spacing: Theme.spacing.medium

                        Icon {
                            name: modelData.icon
                            size: 22
                            color: Theme.scheme.primary
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: modelData.text
                            textStyle: Theme.type.bodyLarge
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }

    component StepCard: SurfaceCard {
        id: stepCard

        property string iconName
        property int step
        property string title
        property string body

        padding: 20

        ColumnLayout {
            spacing: Theme.spacing.medium

            RowLayout {
                Layout.fillWidth: true

                Rectangle {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 20
                    color: Theme.scheme.primaryContainer

                    Icon {
                        anchors.centerIn: parent
                        name: stepCard.iconName
                        size: 22
                        color: Theme.scheme.onPrimaryContainer
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                AppText {
                    text: "Step " + stepCard.step
                    textStyle: Theme.type.labelLarge
                    color: Theme.scheme.onSurfaceVariant
                }
            }
            AppText {
                Layout.fillWidth: true
                text: stepCard.title
                textStyle: Theme.type.titleMedium
                wrapMode: Text.Wrap
            }
            AppText {
                Layout.fillWidth: true
                text: stepCard.body
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
    }

    component AudienceCard: Rectangle {
        id: audience

        property string iconName
        property string title
        property string body
        property var points: []
        property color onColor

        implicitHeight: audienceColumn.implicitHeight + 2 * audienceColumn.anchors.margins
        radius: 24

        ColumnLayout {
            id: audienceColumn
            anchors.fill: parent
            anchors.margins: Theme.isCompact ? 20 : 28
            spacing: Theme.spacing.medium

            Icon {
                name: audience.iconName
                size: 32
                color: audience.onColor
            }
            AppText {
                Layout.fillWidth: true
                text: audience.title
                textStyle: Theme.type.titleLarge
                color: audience.onColor
                wrapMode: Text.Wrap
            }
            AppText {
                Layout.fillWidth: true
                text: audience.body
                textStyle: Theme.type.bodyMedium
                color: audience.onColor
                wrapMode: Text.Wrap
            }
            Repeater {
                model: audience.points

                RowLayout {
                    required property string modelData
                    Layout.fillWidth: true
                    spacing: Theme.spacing.small

                    Icon {
                        Layout.alignment: Qt.AlignTop
                        name: "check_circle"
                        size: 20
                        color: audience.onColor
                    }
                    AppText {
                        Layout.fillWidth: true
                        text: modelData
                        textStyle: Theme.type.bodyMedium
                        color: audience.onColor
                        wrapMode: Text.Wrap
                    }
                }
            }
            Item {
                Layout.fillHeight: true
            }
        }
    }
}
