// One organisation: its header card with counts, its programmes as cards with "New programme",
// and beside (or below) them its organisation admins with, for platform administrators, the
// form that grants the rights.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    // The route's parameter (see PageStack).
    required property string orgId

    title: "Organisation"
    backPath: screen.backPath

    OrganisationDetailScreenState {
        id: screen
        objectName: "organisationDetailState"
        orgId: page.orgId
        programmeSheet: programmeSheet
    }

    Component {
        id: programmeSheet
        NewProgrammeForm {
            orgId: screen.orgId
        }
    }

    // A count on the header card: a dot in its tone, "<label>: " and the number.
    component StatChip: Rectangle {
        id: chip
        property string label
        property int value
        property var tone: Theme.palette.neutral

        implicitWidth: chipRow.implicitWidth + 24
        implicitHeight: chipRow.implicitHeight + 12
        radius: height / 2
        color: tone.background
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + value

        Row {
            id: chipRow
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacing.compact
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                radius: 5
                color: chip.tone.foreground
            }
            // One text, so the blank after the colon is the only gap before the number.
            AppText {
                objectName: "statChipText"
                text: chip.label + ": " + chip.value
                textStyle: Theme.type.labelLarge
                color: chip.tone.foreground
                Accessible.ignored: true
            }
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view
        reloadKey: screen.orgId
        loadingContent: Component {
            LoadingView { lineCount: 4 }
        }

        PaneLayout {
            maxWidth: 1440
            compactSide: "below"

            mainItems: [
                BusyBar {
                    running: screen.actions.busy
                },
                SurfaceCard {
                    objectName: "organisationHeader"

                    Column {
                        spacing: Theme.spacing.medium

                        RowLayout {
                            width: parent.width
                            spacing: Theme.spacing.large
                            IconBadge {
                                Layout.alignment: Qt.AlignTop
                                iconName: "apartment"
                                size: 48
                            }
                            Column {
                                Layout.fillWidth: true
                                spacing: Theme.spacing.tight
                                AppText {
                                    objectName: "organisationName"
                                    width: parent.width
                                    text: screen.name
                                    textStyle: Theme.isCompact ? Theme.type.titleLarge
                                                               : Theme.type.headlineSmall
                                    wrapMode: Text.Wrap
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: text
                                }
                                AppText {
                                    width: parent.width
                                    text: screen.contactEmail
                                    color: Theme.scheme.onSurfaceVariant
                                    elide: Text.ElideRight
                                }
                                Tag {
                                    text: screen.slug
                                }
                            }
                        }
                        Flow {
                            width: parent.width
                            spacing: Theme.spacing.small
                            StatChip { label: "Mentors"; value: screen.mentorCount; tone: Theme.palette.accent }
                            StatChip { label: "Mentees"; value: screen.menteeCount; tone: Theme.palette.info }
                            StatChip { label: "Total sessions"; value: screen.totalSessions; tone: Theme.palette.neutral }
                            StatChip { label: "Completed"; value: screen.completedSessions; tone: Theme.palette.success }
                        }
                    }
                },
                SectionHeader {
                    title: "Programmes"
                    subtitle: "Each mentorship programme or incubation intake, with its own members, matches and outcomes"
                    count: screen.programmeCount
                    AppButton {
                        objectName: "newProgrammeButton"
                        kind: "filled"
                        iconName: "add"
                        text: "New programme"
                        enabled: !screen.actions.busy
                        onClicked: screen.newProgramme()
                    }
                },
                Item {
                    implicitHeight: programmesColumn.implicitHeight + 8
                    Column {
                        id: programmesColumn
                        y: 8
                        width: parent.width

                        SurfaceCard {
                            visible: screen.programmeCount === 0
                            width: parent.width
                            EmptyState {
                                compact: true
                                icon: "groups"
                                title: "No programmes yet"
                                message: "Add a programme to group mentors and mentees, import members by CSV, and track sessions."
                            }
                        }
                        CardGrid {
                            visible: screen.programmeCount > 0
                            width: parent.width
                            minTileWidth: 320
                            maxColumns: 2
                            equalHeight: true

                            Repeater {
                                model: screen.programmes
                                delegate: SurfaceCard {
                                    id: card
                                    required property string cohortId
                                    required property string name
                                    required property string description
                                    required property string membersText
                                    required property string matchesText
                                    // The card's own label, which names it for screen readers.
                                    required accessibleLabel

                                    objectName: "programmeCard"
                                    clickable: true
                                    onClicked: screen.openProgramme(cohortId)

                                    Column {
                                        spacing: Theme.spacing.small
                                        RowLayout {
                                            width: parent.width
                                            AppText {
                                                Layout.fillWidth: true
                                                text: card.name
                                                textStyle: Theme.type.titleMedium
                                                wrapMode: Text.Wrap
                                                Accessible.ignored: true
                                            }
                                            Icon { name: "chevron_right" }
                                        }
                                        AppText {
                                            visible: card.description !== ""
                                            width: parent.width
                                            text: card.description
                                            color: Theme.scheme.onSurfaceVariant
                                            wrapMode: Text.Wrap
                                            maximumLineCount: 2
                                            elide: Text.ElideRight
                                            Accessible.ignored: true
                                        }
                                        Flow {
                                            width: parent.width
                                            spacing: Theme.spacing.small
                                            Pill { text: card.membersText; tone: Theme.palette.accent; Accessible.ignored: true }
                                            Pill { text: card.matchesText; tone: Theme.palette.neutral; Accessible.ignored: true }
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
                    objectName: "adminsPanel"
                    title: "Organisation admins"
                    iconName: "verified"

                    Column {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        AppText {
                            visible: !screen.hasAdmins
                            width: parent.width
                            text: "No organisation admins assigned yet."
                            color: Theme.scheme.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                        Repeater {
                            model: screen.admins
                            delegate: RowLayout {
                                id: adminRow
                                required property string adminId
                                required property string name
                                required property string initials
                                required property string role
                                width: parent.width
                                spacing: Theme.spacing.medium
                                PersonAvatar {
                                    personId: adminRow.adminId
                                    initials: adminRow.initials
                                    size: 36
                                }
                                AppText {
                                    Layout.fillWidth: true
                                    objectName: "adminName"
                                    text: adminRow.name
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                                RolePill { role: adminRow.role }
                            }
                        }
                        Column {
                            visible: screen.canGrant
                            width: parent.width
                            spacing: Theme.spacing.medium
                            topPadding: Theme.spacing.tight

                            CredentialField {
                                objectName: "adminEmailField"
                                width: parent.width
                                label: "Add admin by email"
                                iconName: "mail"
                                enabled: !screen.actions.busy
                                text: screen.adminEmail
                                errorText: screen.adminEmailError
                                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                                                  | Qt.ImhNoPredictiveText
                                onTextChanged: screen.adminEmail = text
                                onAccepted: screen.grant()
                            }
                            InlineBanner {
                                objectName: "grantError"
                                visible: screen.error !== ""
                                width: parent.width
                                tone: "danger"
                                message: screen.error
                            }
                            AppButton {
                                objectName: "grantButton"
                                kind: "outlined"
                                iconName: "how_to_reg"
                                text: "Grant admin access"
                                enabled: !screen.actions.busy
                                onClicked: screen.grant()
                            }
                        }
                    }
                }
            ]
        }
    }
}
