// One programme (cohort) of an organisation: its summary with "Import CSV", the warning about
// mentees without sessions, its outcomes, the mentees who need attention, the matches and the
// roster; beside (or below) them the add-member form and the match panel.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    // The route's parameters (see PageStack).
    required property string orgId
    required property string cohortId

    title: "Cohort"
    backPath: screen.backPath

    CohortDetailScreenState {
        id: screen
        objectName: "cohortDetailState"
        orgId: page.orgId
        cohortId: page.cohortId
        importSheet: importSheet
    }

    Component {
        id: importSheet
        CsvImportSheet {
            cohortId: screen.cohortId
        }
    }

    // A card of rows separated by dividers, or its empty state.
    component ListCard: Item {
        id: listCard
        property bool empty: true
        property string emptyIcon: "info"
        property string emptyTitle
        property string emptyMessage
        default property alias rows: rowColumn.data

        implicitHeight: card.implicitHeight + 8

        SurfaceCard {
            id: card
            y: 8
            width: parent.width
            topPadding: listCard.empty ? Theme.dims.cardPadding : Theme.spacing.tight
            bottomPadding: topPadding

            Column {
                EmptyState {
                    visible: listCard.empty
                    width: parent.width
                    compact: true
                    icon: listCard.emptyIcon
                    title: listCard.emptyTitle
                    message: listCard.emptyMessage
                }
                Column {
                    id: rowColumn
                    width: parent.width
                }
            }
        }
    }

    // One person row: a divider above all but the first, the avatar, two lines and the
    // buttons at the end.
    component PersonRow: Item {
        id: personRow
        required property int index
        property string personId
        property string avatarInitials
        property string heading
        property string detail
        default property alias buttons: buttonRow.data

        width: parent ? parent.width : 0
        implicitHeight: Math.max(texts.implicitHeight, buttonRow.implicitHeight, 36) + 24

        Rectangle {
            visible: personRow.index > 0
            width: parent.width
            height: 1
            color: Theme.palette.hairline
        }
        RowLayout {
            anchors.fill: parent
            anchors.topMargin: Theme.spacing.medium
            anchors.bottomMargin: Theme.spacing.medium
            spacing: Theme.spacing.medium

            PersonAvatar {
                personId: personRow.personId
                initials: personRow.avatarInitials
                size: 36
            }
            Column {
                id: texts
                Layout.fillWidth: true
                spacing: Theme.spacing.hairline
                AppText {
                    width: parent.width
                    text: personRow.heading
                    textStyle: Theme.type.titleSmall
                    wrapMode: Text.Wrap
                }
                AppText {
                    width: parent.width
                    visible: text !== ""
                    text: personRow.detail
                    textStyle: Theme.type.bodySmall
                    color: Theme.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }
            Row {
                id: buttonRow
                spacing: 0
            }
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view
        reloadKey: screen.cohortId
        loadingContent: Component {
            LoadingView { lineCount: 5 }
        }

        PaneLayout {
            maxWidth: 1440
            compactSide: "below"

            mainItems: [
                BusyBar {
                    running: screen.actions.busy
                },
                SurfaceCard {
                    objectName: "cohortSummary"

                    Column {
                        spacing: Theme.spacing.medium

                        Flow {
                            width: parent.width
                            spacing: Theme.spacing.medium
                            AppText {
                                objectName: "cohortName"
                                width: Math.min(implicitWidth, parent.width)
                                text: screen.name
                                textStyle: Theme.isCompact ? Theme.type.titleLarge
                                                           : Theme.type.headlineSmall
                                wrapMode: Text.Wrap
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            AppButton {
                                objectName: "importCsvButton"
                                kind: "tonal"
                                iconName: "upload"
                                text: "Import CSV"
                                enabled: !screen.actions.busy
                                onClicked: screen.importCsv()
                            }
                        }
                        AppText {
                            objectName: "cohortDescription"
                            visible: screen.description !== ""
                            width: parent.width
                            text: screen.description
                            color: Theme.scheme.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                        Flow {
                            width: parent.width
                            spacing: Theme.spacing.small
                            Pill { text: screen.mentorsText; tone: Theme.palette.accent }
                            Pill { text: screen.menteesText; tone: Theme.palette.info }
                            Pill { text: screen.matchedText; tone: Theme.palette.violet }
                            Pill { text: screen.completionText; tone: Theme.palette.success }
                        }
                    }
                },
                Item {
                    objectName: "noSessionsWarning"
                    visible: screen.noSessionsTitle !== ""
                    implicitHeight: visible ? warning.implicitHeight + Theme.dims.gap : 0
                    InlineBanner {
                        id: warning
                        y: Theme.dims.gap
                        width: parent.width
                        tone: "warning"
                        title: screen.noSessionsTitle
                        message: screen.noSessionsMessage
                    }
                },
                SectionHeader {
                    title: "Outcomes"
                },
                Item {
                    implicitHeight: outcomes.implicitHeight + 8
                    CohortOutcomesSection {
                        id: outcomes
                        y: 8
                        width: parent.width
                        cohortId: screen.cohortId
                    }
                },
                NeedsAttentionSection {
                    cohortId: screen.cohortId
                },
                SectionHeader {
                    title: "Mentor-mentee matches"
                    count: screen.matchCount
                },
                ListCard {
                    objectName: "matchesCard"
                    empty: screen.matchCount === 0
                    emptyIcon: "groups"
                    emptyTitle: "No matches yet"
                    emptyMessage: "Use the match panel to pair each mentee in this cohort with a mentor."

                    Repeater {
                        model: screen.matches
                        delegate: PersonRow {
                            id: matchRow
                            required property string assignmentId
                            required property string menteeId
                            required property string menteeInitials
                            required property string title
                            required property string subtitle
                            objectName: "matchRow"
                            personId: menteeId
                            avatarInitials: menteeInitials
                            heading: title
                            detail: subtitle

                            AppIconButton {
                                objectName: "removeMatchButton"
                                iconName: "close"
                                tooltip: "Remove match"
                                Accessible.name: tooltip + " " + matchRow.title
                                enabled: !screen.actions.busy
                                onClicked: screen.removeMatch(matchRow.assignmentId)
                            }
                        }
                    }
                },
                SectionHeader {
                    title: "Cohort roster"
                    count: screen.memberCount
                },
                ListCard {
                    objectName: "rosterCard"
                    empty: screen.memberCount === 0
                    emptyIcon: "group"
                    emptyTitle: "No members in this cohort"
                    emptyMessage: "Add existing accounts by email or import a CSV file to create and link accounts in bulk."

                    Repeater {
                        model: screen.roster
                        delegate: PersonRow {
                            id: memberRow
                            required property string memberId
                            required property string profileId
                            required property string name
                            required property string initials
                            required property string subtitle
                            required property bool isMentee
                            required property string removeTooltip
                            objectName: "rosterRow"
                            personId: profileId
                            avatarInitials: initials
                            heading: name
                            detail: subtitle

                            AppButton {
                                objectName: "evidenceButton"
                                visible: memberRow.isMentee
                                anchors.verticalCenter: parent.verticalCenter
                                kind: "text"
                                text: "Evidence"
                                Accessible.name: "Evidence for " + memberRow.name
                                // The at-risk list's button opens the same evidence.
                                property string sameActionAs: "evidence " + memberRow.profileId
                                onClicked: screen.openEvidence(memberRow.profileId)
                            }
                            AppIconButton {
                                objectName: "removeMemberButton"
                                iconName: "delete"
                                tooltip: memberRow.removeTooltip
                                enabled: !screen.actions.busy
                                onClicked: screen.removeMember(memberRow.memberId)
                            }
                        }
                    }
                }
            ]

            sideItems: [
                // The layout shows every side item: the banner hides inside its holder. Shown,
                // it stands a section's gap above the panels.
                Item {
                    objectName: "sideErrorHolder"
                    implicitHeight: sideBanner.visible
                        ? sideBanner.implicitHeight + Theme.dims.sectionGap : 0
                    InlineBanner {
                        id: sideBanner
                        objectName: "sideError"
                        visible: screen.error !== ""
                        width: parent.width
                        tone: "danger"
                        message: screen.error
                    }
                },
                SidePanel {
                    objectName: "addMemberPanel"
                    title: "Add member by email"
                    iconName: "person_add"

                    Column {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        CredentialField {
                            objectName: "memberEmailField"
                            width: parent.width
                            label: "Account email"
                            iconName: "mail"
                            enabled: !screen.actions.busy
                            text: screen.memberEmail
                            errorText: screen.memberEmailError
                            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                                              | Qt.ImhNoPredictiveText
                            onTextChanged: screen.memberEmail = text
                            onAccepted: screen.addMember()
                        }
                        AppDropDown {
                            objectName: "memberRoleDropDown"
                            width: parent.width
                            label: "Role in cohort"
                            model: [ { label: "Mentee", value: "mentee" },
                                     { label: "Mentor", value: "mentor" } ]
                            textRole: "label"
                            valueRole: "value"
                            prompt: "Choose"
                            currentIndex: screen.memberRole === "mentor" ? 1 : 0
                            onPicked: value => screen.memberRole = value
                        }
                        AppButton {
                            objectName: "addMemberButton"
                            kind: "filled"
                            iconName: "add"
                            text: "Add member"
                            enabled: !screen.actions.busy
                            onClicked: screen.addMember()
                        }
                    }
                },
                Item {
                    implicitHeight: matchPanel.visible ? matchPanel.implicitHeight : 0
                SidePanel {
                    id: matchPanel
                    objectName: "matchPanel"
                    visible: screen.showMatchPanel
                    width: parent.width
                    title: "Match mentor & mentee"
                    iconName: "handshake"

                    Column {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        AppDropDown {
                            objectName: "mentorDropDown"
                            width: parent.width
                            label: "Mentor"
                            model: screen.mentorChoices
                            textRole: "name"
                            valueRole: "memberId"
                            prompt: "Choose"
                            currentIndex: screen.mentorIndex
                            onPicked: value => screen.chooseMentor(value)
                        }
                        AppDropDown {
                            objectName: "menteeDropDown"
                            width: parent.width
                            label: "Mentee"
                            model: screen.menteeChoices
                            textRole: "name"
                            valueRole: "memberId"
                            prompt: "Choose"
                            currentIndex: screen.menteeIndex
                            onPicked: value => screen.chooseMentee(value)
                        }
                        AppButton {
                            objectName: "createMatchButton"
                            kind: "tonal"
                            iconName: "link"
                            text: "Create match"
                            enabled: screen.canMatch
                            onClicked: screen.createMatch()
                        }
                    }
                }
                }
            ]
        }
    }
}
