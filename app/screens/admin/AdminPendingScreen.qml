// Mentor applications awaiting review, oldest first: a card per applicant with their facts,
// "Approve", "Reject" and their LinkedIn profile, beside a reminder of what to check.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    keptWhenLeft: true

    title: "Approvals"

    AdminPendingScreenState {
        id: screen
    }

    // One fact of an application: a small icon and a muted text.
    // The right padding keeps facts 24 apart on a line, the flow's spacing lines 8 apart.
    component Meta: Row {
        id: meta

        property string iconName
        property string text

        spacing: Theme.spacing.compact
        rightPadding: Theme.spacing.large

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: meta.iconName
            size: 16
        }
        AppText {
            text: meta.text
            textStyle: Theme.type.bodyMedium
            color: Theme.scheme.onSurfaceVariant
        }
    }

    // One line of the review guide.
    component GuideLine: RowLayout {
        property string text

        spacing: Theme.spacing.small

        Icon {
            Layout.alignment: Qt.AlignTop
            name: "check_circle"
            size: 18
            color: Theme.scheme.primary
        }
        AppText {
            Layout.fillWidth: true
            text: parent.text
            textStyle: Theme.type.bodyMedium
            wrapMode: Text.Wrap
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view

        loadingContent: Component {
            LoadingView {
                lineCount: 3
            }
        }
        emptyContent: Component {
            EmptyState {
                objectName: "noApplications"
                icon: "how_to_reg"
                title: "No applications waiting"
                message: "New mentor applications appear here, oldest first, as soon as they are submitted."
            }
        }

        PaneLayout {
            maxWidth: 1440
            compactSide: "below"

            mainItems: [
                Column {
                    id: list
                    spacing: 0

                    AppText {
                        objectName: "applicationCount"
                        width: list.width
                        bottomPadding: Theme.spacing.large
                        text: screen.countText
                        textStyle: Theme.type.bodyLarge
                        color: Theme.scheme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }

                    Repeater {
                        model: screen.applications
                        delegate: Item {
                            id: application

                            required property string userId
                            required property var person
                            required property string roleLine
                            required property string bio
                            required property QtObject domains
                            required property bool hasDomains
                            required property string email
                            required property string appliedText
                            required property string experienceText
                            required property string linkedinUrl
                            required property string linkedinText
                            required property bool busy

                            objectName: "applicationCard"
                            width: list.width
                            implicitHeight: card.implicitHeight + 16

                            SurfaceCard {
                                id: card
                                width: parent.width

                                ColumnLayout {
                                    spacing: Theme.spacing.medium

                                    PersonHeader {
                                        Layout.fillWidth: true
                                        person: application.person
                                        subtitle: application.roleLine
                                        avatarSize: 56
                                        nameStyle: Theme.type.titleMedium
                                    }
                                    Flow {
                                        objectName: "applicationFacts"
                                        Layout.fillWidth: true
                                        visible: application.appliedText !== ""
                                                 || application.experienceText !== ""
                                                 || application.email !== ""
                                        spacing: Theme.spacing.small

                                        Meta {
                                            visible: application.appliedText !== ""
                                            iconName: "schedule"
                                            text: application.appliedText
                                        }
                                        Meta {
                                            visible: application.experienceText !== ""
                                            iconName: "timeline"
                                            text: application.experienceText
                                        }
                                        Meta {
                                            visible: application.email !== ""
                                            iconName: "mail"
                                            text: application.email
                                        }
                                    }
                                    AppText {
                                        objectName: "applicationBio"
                                        Layout.fillWidth: true
                                        visible: application.bio !== ""
                                        text: application.bio
                                        textStyle: Theme.type.bodyMedium
                                        wrapMode: Text.Wrap
                                    }
                                    DomainTags {
                                        Layout.fillWidth: true
                                        visible: application.hasDomains
                                        domains: application.domains
                                    }
                                    LinearProgress {
                                        objectName: "reviewProgress"
                                        Layout.fillWidth: true
                                        Layout.topMargin: Theme.spacing.small
                                        Layout.bottomMargin: Theme.spacing.small
                                        visible: application.busy
                                    }
                                    Flow {
                                        objectName: "reviewActions"
                                        Layout.fillWidth: true
                                        visible: !application.busy
                                        spacing: Theme.spacing.small

                                        AppButton {
                                            objectName: "approveButton"
                                            kind: "filled"
                                            iconName: "check"
                                            text: "Approve"
                                            Accessible.name: text + " " + application.person.name
                                            onClicked: screen.approve(application.userId)
                                        }
                                        AppButton {
                                            objectName: "rejectButton"
                                            kind: "outlined"
                                            destructive: true
                                            iconName: "close"
                                            text: "Reject"
                                            Accessible.name: text + " " + application.person.name
                                            onClicked: screen.reject(application.userId)
                                        }
                                        AppButton {
                                            objectName: "linkedinButton"
                                            visible: application.linkedinUrl !== ""
                                            kind: "text"
                                            iconName: "open_in_new"
                                            text: "LinkedIn"
                                            Accessible.name: text + " of " + application.person.name
                                            onClicked: screen.openLinkedin(application.userId)
                                        }
                                        TextEdit {
                                            objectName: "linkedinNotALink"
                                            visible: application.linkedinText !== ""
                                            height: 40
                                            verticalAlignment: TextEdit.AlignVCenter
                                            text: "LinkedIn (not a web link): " + application.linkedinText
                                            textFormat: TextEdit.PlainText
                                            readOnly: true
                                            Accessible.role: Accessible.StaticText
                                            Accessible.name: text
                                            selectByMouse: true
                                            font: Theme.fontFor(Theme.type.bodyMedium)
                                            color: Theme.scheme.onSurfaceVariant
                                            selectionColor: Theme.alpha(Theme.scheme.primary, 0.24)
                                            selectedTextColor: Theme.scheme.onSurface
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            ]

            sideItems: [
                SidePanel {
                    objectName: "reviewGuide"
                    title: "Before you decide"
                    iconName: "verified"

                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        GuideLine {
                            Layout.fillWidth: true
                            text: "The LinkedIn profile matches the name, job title and company."
                        }
                        GuideLine {
                            Layout.fillWidth: true
                            text: "Their experience fits the areas of expertise they chose."
                        }
                        GuideLine {
                            Layout.fillWidth: true
                            text: "The bio is appropriate for students to read."
                        }
                        GuideLine {
                            Layout.fillWidth: true
                            text: "When rejecting, say what would change your decision."
                        }
                        AppText {
                            Layout.fillWidth: true
                            Layout.topMargin: Theme.spacing.tight
                            text: "Rejection suspends the account and records your reason in the audit log."
                            textStyle: Theme.type.bodySmall
                            color: Theme.scheme.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                    }
                }
            ]
        }
    }
}
