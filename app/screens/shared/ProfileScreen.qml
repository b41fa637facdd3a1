// The signed-in user's own profile: the header, a rejected applicant's resubmission, the
// details and interest areas or the edit form, and beside (or below) them the weekly times,
// programmes and organisations, and the account with the privacy notice and signing out.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page

    title: "Profile"

    ProfileScreenState {
        id: screen
        objectName: "profileState"
    }

    // The muted line standing in for an empty list.
    component MutedNote: AppText {
        textStyle: Theme.type.bodyMedium
        color: Theme.scheme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    // A one-line field of the edit form.
    component LineField: FormTextArea {
        singleLine: true
        minLines: 1
        maxLines: 1
    }

    // A heading inside the form.
    component FormHeading: AppText {
        textStyle: Theme.type.titleMedium
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Component {
        id: editForm

        SurfaceCard {
            id: formCard
            objectName: "editForm"

            readonly property ProfileFormState form: screen.form

            // The Edit button goes with the form's opening, so the keyboard moves on to the
            // first field rather than staying on a hidden button.
            Component.onCompleted: nameLine.field.forceActiveFocus(Qt.TabFocusReason)

            // The form is checked before the save's first await: a refused form hands the
            // keyboard to the first field with a message, in reading order.
            function save() {
                form.save()
                const order = [
                    [form.nameError, () => nameLine.field],
                    [form.provinceError, () => provinceField.field],
                    [form.institutionError, () => institutionLine.field],
                    [form.companyError, () => companyLine.field],
                    [form.jobTitleError, () => jobTitleLine.field],
                    [form.yearsError, () => yearsLine.field],
                    [form.linkedinError, () => linkedinLine.field],
                    [form.bioError, () => bioLine.field]
                ]
                for (const [message, target] of order) {
                    if (message === "") continue
                    const item = target()
                    if (item) item.forceActiveFocus(Qt.TabFocusReason)
                    return
                }
                if (form.domainsError !== "") domainPicker.focusFirstChip()
            }

            ColumnLayout {
                spacing: Theme.spacing.large

                AppText {
                    Layout.fillWidth: true
                    text: "Edit your profile"
                    textStyle: Theme.type.titleLarge
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                LineField {
                    id: nameLine
                    objectName: "nameField"
                    Layout.fillWidth: true
                    label: "Full name"
                    errorText: formCard.form.nameError
                    Component.onCompleted: text = formCard.form.name
                    onTextChanged: formCard.form.name = text
                }
                // The registration form's drop-down, over the same list.
                AppDropDown {
                    id: provinceField
                    objectName: "provinceField"
                    Layout.fillWidth: true
                    visible: formCard.form.menteeFields
                    label: "Province"
                    prompt: "Choose a province"
                    model: formCard.form.provinces
                    currentIndex: formCard.form.provinces.indexOf(formCard.form.province)
                    errorText: formCard.form.provinceError
                    onActivated: index => formCard.form.province = formCard.form.provinces[index]
                }
                LineField {
                    id: institutionLine
                    objectName: "institutionField"
                    Layout.fillWidth: true
                    visible: formCard.form.menteeFields
                    label: "Institution (optional)"
                    errorText: formCard.form.institutionError
                    Component.onCompleted: text = formCard.form.institution
                    onTextChanged: formCard.form.institution = text
                }
                LineField {
                    id: companyLine
                    objectName: "companyField"
                    Layout.fillWidth: true
                    visible: formCard.form.mentorFields
                    label: "Company"
                    errorText: formCard.form.companyError
                    Component.onCompleted: text = formCard.form.company
                    onTextChanged: formCard.form.company = text
                }
                LineField {
                    id: jobTitleLine
                    objectName: "jobTitleField"
                    Layout.fillWidth: true
                    visible: formCard.form.mentorFields
                    label: "Job title"
                    errorText: formCard.form.jobTitleError
                    Component.onCompleted: text = formCard.form.jobTitle
                    onTextChanged: formCard.form.jobTitle = text
                }
                LineField {
                    id: yearsLine
                    objectName: "yearsField"
                    Layout.fillWidth: true
                    visible: formCard.form.mentorFields
                    label: "Years of experience"
                    field.inputMethodHints: Qt.ImhDigitsOnly
                    errorText: formCard.form.yearsError
                    Component.onCompleted: text = formCard.form.years
                    onTextChanged: formCard.form.years = text
                }
                LineField {
                    id: linkedinLine
                    objectName: "linkedinField"
                    Layout.fillWidth: true
                    visible: formCard.form.mentorFields
                    label: "LinkedIn profile (optional)"
                    field.inputMethodHints: Qt.ImhUrlCharactersOnly
                    errorText: formCard.form.linkedinError
                    Component.onCompleted: text = formCard.form.linkedin
                    onTextChanged: formCard.form.linkedin = text
                }
                FormTextArea {
                    id: bioLine
                    objectName: "bioField"
                    Layout.fillWidth: true
                    label: "Short bio"
                    minLines: 3
                    maxLines: 6
                    maxLength: formCard.form.bioLimit
                    counterText: formCard.form.bioCounter
                    errorText: formCard.form.bioError
                    Component.onCompleted: text = formCard.form.bio
                    onTextChanged: formCard.form.bio = text
                }
                Column {
                    Layout.fillWidth: true
                    visible: formCard.form.interestFields
                    spacing: Theme.spacing.small

                    FormHeading {
                        width: parent.width
                        text: formCard.form.interestsTitle
                    }
                    DomainPicker {
                        id: domainPicker
                        objectName: "domainPicker"
                        width: parent.width
                        domains: formCard.form.allDomains
                        selectedIds: formCard.form.domainIds
                        onChanged: ids => formCard.form.domainIds = ids
                    }
                    ErrorLine {
                        objectName: "domainsError"
                        width: parent.width
                        visible: text !== ""
                        text: formCard.form.domainsError
                    }
                }
                InlineBanner {
                    objectName: "formError"
                    Layout.fillWidth: true
                    visible: formCard.form.errorText !== ""
                    tone: "danger"
                    message: formCard.form.errorText
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacing.medium

                    Item { Layout.fillWidth: true }
                    AppButton {
                        objectName: "cancelButton"
                        kind: "text"
                        text: "Cancel"
                        enabled: !formCard.form.actions.busy
                        onClicked: formCard.form.cancel()
                    }
                    BusyButton {
                        objectName: "saveButton"
                        expand: false
                        Layout.preferredWidth: 180
                        text: "Save changes"
                        busy: formCard.form.actions.busy
                        onClicked: formCard.save()
                    }
                }
            }
        }
    }

    // A failed load (offline, the interest areas and programmes need a connection) still lets
    // the person sign out: the account panel with its button is part of the loaded content.
    Component {
        id: errorView

        ErrorState {
            objectName: "asyncError"
            errorText: screen.view.errorText
            onRetry: screen.view.reload()
            secondaryAction: Component {
                AppButton {
                    objectName: "signOutButton"
                    kind: "outlined"
                    destructive: true
                    iconName: "person_off"
                    text: "Sign out"
                    enabled: !screen.actions.busy
                    onClicked: screen.signOut()
                }
            }
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view
        errorContent: errorView

        PaneLayout {
            maxWidth: 1440
            compactSide: "below"

            mainItems: [
                SurfaceCard {
                    objectName: "profileHeader"

                    RowLayout {
                        spacing: Theme.spacing.large

                        PersonAvatar {
                            Layout.alignment: Qt.AlignVCenter
                            person: screen.person
                            size: 80
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacing.compact

                            AppText {
                                objectName: "profileName"
                                Layout.fillWidth: true
                                text: screen.person.name
                                textStyle: Theme.type.headlineSmall
                                wrapMode: Text.Wrap
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            AppText {
                                objectName: "profileRoleLine"
                                Layout.fillWidth: true
                                visible: text !== ""
                                text: screen.roleLine
                                textStyle: Theme.type.bodyMedium
                                color: Theme.scheme.onSurfaceVariant
                                wrapMode: Text.Wrap
                            }
                            Flow {
                                Layout.fillWidth: true
                                spacing: Theme.spacing.small
                                visible: screen.role !== ""

                                RolePill {
                                    role: screen.role
                                }
                                ProfileStatusPill {
                                    status: screen.status
                                }
                            }
                        }
                    }
                },

                Item {
                    visible: screen.showRejected
                    implicitHeight: rejectedBanner.implicitHeight + Theme.dims.gap

                    InlineBanner {
                        id: rejectedBanner
                        objectName: "rejectedBanner"
                        y: Theme.dims.gap
                        width: parent.width
                        tone: "danger"
                        title: "Your mentor application was not approved"
                        message: screen.rejectedMessage
                        action: Component {
                            AppButton {
                                objectName: "resubmitButton"
                                kind: "filled"
                                iconName: "send"
                                text: "Resubmit application"
                                enabled: !screen.actions.busy
                                onClicked: screen.resubmit()
                            }
                        }
                    }
                },

                Item {
                    visible: !screen.editing
                    implicitHeight: detailsCard.implicitHeight + Theme.dims.gap

                    SurfaceCard {
                        id: detailsCard
                        objectName: "detailsCard"
                        y: Theme.dims.gap
                        width: parent.width

                        ColumnLayout {
                            spacing: Theme.spacing.large

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacing.medium

                                AppText {
                                    Layout.fillWidth: true
                                    text: "Your details"
                                    textStyle: Theme.type.titleLarge
                                    elide: Text.ElideRight
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: text
                                }
                                AppButton {
                                    objectName: "editButton"
                                    kind: "tonal"
                                    iconName: "edit"
                                    text: "Edit"
                                    onClicked: screen.startEditing()
                                }
                            }
                            // A column rather than the layout: a wrapped bio's height is
                            // known only once the row has its width.
                            Column {
                                Layout.fillWidth: true
                                spacing: Theme.spacing.large

                                Repeater {
                                    model: screen.details
                                    delegate: InfoRow {
                                        required iconName
                                        required label
                                        required value
                                        objectName: "detailRow"
                                        width: parent ? parent.width : 0
                                    }
                                }
                            }
                        }
                    }
                },

                Item {
                    visible: screen.editing
                    implicitHeight: formLoader.implicitHeight + Theme.dims.gap

                    Loader {
                        id: formLoader
                        y: Theme.dims.gap
                        width: parent.width
                        active: screen.editing
                        sourceComponent: editForm
                    }
                },

                SectionHeader {
                    visible: screen.showInterests && !screen.editing
                    title: screen.interestsTitle
                },
                Item {
                    visible: screen.showInterests && !screen.editing
                    implicitHeight: interests.implicitHeight + 8

                    Item {
                        id: interests
                        y: 8
                        width: parent.width
                        implicitHeight: screen.hasOwnDomains ? tags.implicitHeight
                                                             : noInterests.implicitHeight

                        MutedNote {
                            id: noInterests
                            objectName: "noInterests"
                            width: parent.width
                            visible: !screen.hasOwnDomains
                            text: "None chosen yet. Edit your profile to add some."
                        }
                        DomainTags {
                            id: tags
                            objectName: "ownDomains"
                            width: parent.width
                            visible: screen.hasOwnDomains
                            domains: screen.ownDomains
                        }
                    }
                }
            ]

            sideItems: [
                // The layout shows every side item; this one has room only for a mentor.
                Item {
                    implicitHeight: screen.isMentor ? availabilityPanel.implicitHeight : 0

                    SidePanel {
                        id: availabilityPanel
                        objectName: "availabilityPanel"
                        width: parent.width
                        visible: screen.isMentor
                        title: "Weekly availability"
                        iconName: "schedule"

                        ColumnLayout {
                            width: parent.width
                            spacing: Theme.spacing.small

                            MutedNote {
                                Layout.fillWidth: true
                                visible: !screen.hasSlots
                                text: "No weekly times yet. Mentees cannot book you until you add some."
                            }
                            Repeater {
                                model: screen.weekdays
                                delegate: RowLayout {
                                    required property string day
                                    required property string timesText
                                    objectName: "weekdayRow"
                                    Layout.fillWidth: true
                                    spacing: 0

                                    AppText {
                                        Layout.preferredWidth: 48
                                        Layout.alignment: Qt.AlignTop
                                        text: parent.day
                                        textStyle: Theme.type.labelLarge
                                    }
                                    AppText {
                                        Layout.fillWidth: true
                                        text: parent.timesText
                                        textStyle: Theme.type.bodyMedium
                                        wrapMode: Text.Wrap
                                    }
                                }
                            }
                            AppText {
                                Layout.fillWidth: true
                                visible: screen.hasSlots
                                text: "Times in SAST."
                                textStyle: Theme.type.bodySmall
                                color: Theme.scheme.onSurfaceVariant
                            }
                            AppButton {
                                objectName: "manageAvailabilityButton"
                                Layout.topMargin: Theme.spacing.tight
                                kind: "tonal"
                                iconName: "calendar_month"
                                text: "Manage availability"
                                onClicked: screen.openAvailability()
                            }
                        }
                    }
                },
                SidePanel {
                    objectName: "cohortsPanel"
                    title: "Cohorts & programmes"
                    iconName: "apartment"

                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacing.small

                        MutedNote {
                            Layout.fillWidth: true
                            visible: !screen.hasCohorts
                            text: "You are not part of a cohort yet."
                        }
                        Repeater {
                            model: screen.cohorts
                            delegate: GridLayout {
                                id: cohortRow
                                required property string cohortId
                                required property string name
                                // A narrow panel puts the link under the name, which would
                                // otherwise be left a word or two a line beside it.
                                readonly property bool stacked: width < 300
                                objectName: "cohortRow"
                                Layout.fillWidth: true
                                columns: stacked ? 2 : 3
                                columnSpacing: Theme.spacing.medium
                                rowSpacing: 0

                                Icon {
                                    name: "groups"
                                    color: Theme.scheme.onSurfaceVariant
                                }
                                AppText {
                                    objectName: "cohortName"
                                    Layout.fillWidth: true
                                    text: cohortRow.name
                                    textStyle: Theme.type.bodyLarge
                                    wrapMode: Text.Wrap
                                }
                                AppButton {
                                    objectName: "evidenceButton"
                                    Layout.row: cohortRow.stacked ? 1 : 0
                                    Layout.column: cohortRow.stacked ? 1 : 2
                                    visible: screen.isMentee
                                    kind: "text"
                                    text: "Evidence"
                                    onClicked: screen.openEvidence(cohortRow.cohortId)
                                }
                            }
                        }
                        AppButton {
                            objectName: "manageOrganisationsButton"
                            Layout.topMargin: Theme.spacing.tight
                            visible: screen.canManageOrganisations
                            kind: "tonal"
                            iconName: "apartment"
                            text: "Manage organisations"
                            onClicked: screen.openOrganisations()
                        }
                    }
                },
                SidePanel {
                    objectName: "accountPanel"
                    title: "Account"
                    iconName: "person"

                    ColumnLayout {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        InfoRow {
                            Layout.fillWidth: true
                            iconName: "mail"
                            label: "Email"
                            value: screen.emailText
                        }
                        InfoRow {
                            Layout.fillWidth: true
                            visible: screen.memberSinceText !== ""
                            iconName: "calendar_today"
                            label: "Member since"
                            value: screen.memberSinceText
                        }
                        AppButton {
                            objectName: "privacyButton"
                            // Its label, not its padding, starts where the rows above start.
                            Layout.leftMargin: -Theme.textButtonPaddingX
                            kind: "text"
                            iconName: "lock"
                            text: "Privacy notice"
                            onClicked: screen.showPrivacyNotice()
                        }
                        AppButton {
                            objectName: "signOutButton"
                            kind: "outlined"
                            destructive: true
                            iconName: "person_off"
                            text: "Sign out"
                            enabled: !screen.actions.busy
                            onClicked: screen.signOut()
                        }
                    }
                }
            ]
        }
    }
}
