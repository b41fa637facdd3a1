// One account for administrators: who the person is, the status with its suspend or
// reactivate action, a rejected application's reason, the details and interest areas, and
// the audit history beside (or below) them.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    // The route's parameter (see PageStack).
    required property string userId

    title: "User"
    backPath: Paths.parentOf("AdminUserDetailScreen", { userId: page.userId })

    AdminUserDetailScreenState {
        id: screen
        objectName: "userDetailState"
        userId: page.userId
    }

    // A details row; hidden rows leave no gap.
    component DetailRow: InfoRow {
        Layout.fillWidth: true
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view
        loadingContent: Component {
            LoadingView { lineCount: 3 }
        }

        PaneLayout {
            maxWidth: 1440
            compactSide: "below"

            mainItems: [
                BusyBar {
                    running: screen.actions.busy
                },

                SurfaceCard {
                    objectName: "personCard"

                    ColumnLayout {
                        spacing: 0

                        PersonHeader {
                            Layout.fillWidth: true
                            person: screen.person
                            subtitle: screen.email
                            // A smaller avatar on a phone leaves a whole line for a long address,
                            // which has no word breaks and would lose its last letters to a line
                            // of their own.
                            avatarSize: Theme.isCompact ? 56 : 72
                            nameStyle: Theme.type.headlineSmall
                        }
                        Flow {
                            Layout.fillWidth: true
                            Layout.topMargin: Theme.spacing.large
                            spacing: Theme.spacing.small

                            Tag {
                                objectName: "roleTag"
                                text: screen.roleLabel
                            }
                            ProfileStatusPill {
                                objectName: "statusPill"
                                status: screen.status
                            }
                        }
                        AppButton {
                            objectName: "statusAction"
                            Layout.topMargin: Theme.spacing.wide
                            visible: screen.hasStatusAction
                            enabled: !screen.actions.busy
                            kind: screen.suspended ? "filled" : "outlined"
                            destructive: !screen.suspended
                            iconName: screen.suspended ? "refresh" : "block"
                            text: screen.statusActionLabel
                            onClicked: screen.toggleStatus()
                        }
                    }
                },

                Item {
                    objectName: "rejection"
                    visible: screen.rejectionMessage !== ""
                    implicitHeight: rejectionBanner.implicitHeight + 16

                    InlineBanner {
                        id: rejectionBanner
                        y: 16
                        width: parent.width
                        tone: "danger"
                        title: "Application rejected"
                        message: screen.rejectionMessage
                    }
                },

                Item {
                    visible: screen.showProgress
                    implicitHeight: progressButton.implicitHeight + 16

                    AppButton {
                        id: progressButton
                        objectName: "viewProgress"
                        y: 16
                        kind: "outlined"
                        iconName: "analytics"
                        text: "View progress"
                        onClicked: screen.viewProgress()
                    }
                },

                SectionHeader {
                    title: "Details"
                },
                Item {
                    implicitHeight: detailsCard.implicitHeight + 8

                    SurfaceCard {
                        id: detailsCard
                        objectName: "detailsCard"
                        y: 8
                        width: parent.width

                        ColumnLayout {
                            spacing: Theme.spacing.medium

                            DetailRow {
                                iconName: "event_note"
                                label: "Sessions"
                                value: screen.sessionsText
                            }
                            DetailRow {
                                visible: screen.joinedText !== ""
                                iconName: "calendar_today"
                                label: "Joined"
                                value: screen.joinedText
                            }
                            DetailRow {
                                visible: screen.isMentee
                                iconName: "location_on"
                                label: "Province"
                                value: screen.provinceText
                            }
                            DetailRow {
                                visible: screen.isMentee
                                iconName: "apartment"
                                label: "Institution"
                                value: screen.institutionText
                            }
                            DetailRow {
                                visible: screen.isMentor
                                iconName: "apartment"
                                label: "Company"
                                value: screen.companyText
                            }
                            DetailRow {
                                visible: screen.isMentor
                                iconName: "work"
                                label: "Job title"
                                value: screen.jobTitleText
                            }
                            DetailRow {
                                visible: screen.isMentor
                                iconName: "timeline"
                                label: "Experience"
                                value: screen.experienceText
                            }
                            DetailRow {
                                visible: screen.isMentor
                                iconName: "open_in_new"
                                label: "LinkedIn"
                                value: screen.linkedinText
                            }
                            DetailRow {
                                iconName: "person"
                                label: "Bio"
                                value: screen.bioText
                            }
                        }
                    }
                },

                SectionHeader {
                    visible: screen.interestsTitle !== ""
                    title: screen.interestsTitle
                },
                Item {
                    visible: screen.interestsTitle !== ""
                    implicitHeight: (screen.domainCount > 0 ? tags.implicitHeight
                                                            : noneChosen.implicitHeight) + 8

                    DomainTags {
                        id: tags
                        objectName: "domainTags"
                        y: 8
                        width: parent.width
                        visible: screen.domainCount > 0
                        domains: screen.domains
                    }
                    AppText {
                        id: noneChosen
                        y: 8
                        width: parent.width
                        visible: screen.domainCount === 0
                        text: "None chosen."
                        textStyle: Theme.type.bodyMedium
                        color: Theme.scheme.onSurfaceVariant
                    }
                }
            ]

            sideItems: [
                SidePanel {
                    objectName: "auditPanel"
                    title: "Audit history"
                    iconName: "schedule"

                    Column {
                        width: parent.width

                        AppText {
                            width: parent.width
                            visible: screen.auditCount === 0
                            text: "No admin actions recorded for this account."
                            textStyle: Theme.type.bodyMedium
                            color: Theme.scheme.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                        Repeater {
                            model: screen.audit
                            delegate: Item {
                                id: entry

                                required property string title
                                required property string timeLine
                                required property string reason
                                required property bool last

                                objectName: "auditEntry"
                                width: parent.width
                                implicitHeight: entryText.implicitHeight + 16
                                height: implicitHeight

                                Rectangle {
                                    id: dot
                                    y: 4
                                    width: 12
                                    height: 12
                                    radius: 6
                                    color: Theme.scheme.primary
                                }
                                Rectangle {
                                    visible: !entry.last
                                    x: (dot.width - width) / 2
                                    y: dot.y + dot.height
                                    width: 2
                                    height: entry.height - y + dot.y
                                    color: Theme.scheme.outlineVariant
                                }
                                Column {
                                    id: entryText
                                    x: dot.width + 12
                                    width: parent.width - x
                                    spacing: Theme.spacing.hairline

                                    AppText {
                                        width: parent.width
                                        text: entry.title
                                        textStyle: Theme.type.titleSmall
                                        wrapMode: Text.Wrap
                                    }
                                    AppText {
                                        width: parent.width
                                        text: entry.timeLine
                                        textStyle: Theme.type.bodySmall
                                        color: Theme.scheme.onSurfaceVariant
                                        wrapMode: Text.Wrap
                                    }
                                    AppText {
                                        width: parent.width
                                        visible: entry.reason !== ""
                                        topPadding: Theme.spacing.hairline
                                        text: entry.reason
                                        textStyle: Theme.type.bodySmall
                                        wrapMode: Text.Wrap
                                    }
                                }
                            }
                        }
                    }
                }
            ]
        }
    }
}
