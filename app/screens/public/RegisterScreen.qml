// The registration page: the role, the person's details, the role's own fields, interest
// areas and the privacy consent; after a sign-up, the welcome or "What happens next".
import QtQuick
import QtQuick.Templates as T
import Tandrel

AuthFrame {
    id: page

    title: screenState.registered ? screenState.resultTitle : "Create your account"
    subtitle: screenState.registered ? screenState.resultSubtitle
                                     : "It takes about two minutes. You can change these details later."
    maxContentWidth: screenState.registered ? 460 : 560
    showBack: true
    panelHeadline: screenState.registered ? "Mentorship that fits around your studies and your work."
                                          : "Join a community that invests in the next generation of builders."
    panelText: "Students and young innovators in Velmar meet technology and business professionals for one-on-one video sessions."

    RegisterScreenState {
        id: screenState
        objectName: "registerState"
    }

    // The form is checked before the first await; a refused form hands the keyboard to the
    // first field with a message.
    function submit() {
        screenState.submit()
        const picker = domainsView.shownItem
        if (picker && picker.objectName === "domainPicker") picker.validate()
        const mentor = mentorFields.item
        const order = [
            [screenState.nameError, nameField.field],
            [screenState.emailError, emailField.field],
            [screenState.passwordError, passwordField.field],
            [screenState.companyError, mentor && mentor.company.field],
            [screenState.jobTitleError, mentor && mentor.jobTitle.field],
            [screenState.yearsError, mentor && mentor.years.field],
            [screenState.linkedinError, mentor && mentor.linkedin.field],
            [screenState.provinceError, provinceField.field],
            [screenState.bioError, bioField.field],
            [screenState.consentError, consentBox]
        ]
        for (let i = 0; i < order.length; ++i) {
            if (order[i][0] !== "") {
                order[i][1].forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    Column {
        id: form
        objectName: "registerForm"
        visible: !screenState.registered
        spacing: 0

        Heading { text: "I am joining as" }

        Flow {
            id: roleChoice
            objectName: "roleChoice"
            width: parent.width
            spacing: Theme.spacing.medium

            readonly property bool sideBySide: width >= 440
            readonly property real cardWidth: sideBySide ? (width - spacing) / 2 : width
            readonly property real cardHeight: sideBySide
                ? Math.max(menteeCard.implicitHeight, mentorCard.implicitHeight) : -1

            RoleCard {
                id: menteeCard
                objectName: "menteeCard"
                width: roleChoice.cardWidth
                height: roleChoice.cardHeight > 0 ? roleChoice.cardHeight : implicitHeight
                iconName: "school"
                title: "Mentee"
                body: "A student or young innovator looking for guidance."
                chosen: !screenState.asMentor
                onClicked: screenState.asMentor = false
            }
            RoleCard {
                id: mentorCard
                objectName: "mentorCard"
                width: roleChoice.cardWidth
                height: roleChoice.cardHeight > 0 ? roleChoice.cardHeight : implicitHeight
                iconName: "work"
                title: "Mentor"
                body: "A working professional who wants to give back."
                chosen: screenState.asMentor
                onClicked: screenState.asMentor = true
            }
        }
        Heading {
            topPadding: Theme.spacing.wide
            text: "About you"
        }

        // The fields, 16 apart (hidden ones take no room).
        Column {
            width: parent.width
            spacing: Theme.spacing.large

            CredentialField {
                id: nameField
                objectName: "nameField"
                width: parent.width
                label: "Full name"
                iconName: "person"
                errorText: screenState.nameError
                inputMethodHints: Qt.ImhNoPredictiveText
                onTextChanged: screenState.name = text
                onAccepted: emailField.field.forceActiveFocus(Qt.TabFocusReason)
            }
            CredentialField {
                id: emailField
                objectName: "emailField"
                width: parent.width
                label: screenState.emailLabel
                iconName: "mail"
                helperText: screenState.emailHelp
                errorText: screenState.emailError
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                                  | Qt.ImhNoPredictiveText
                onTextChanged: screenState.email = text
                onAccepted: passwordField.field.forceActiveFocus(Qt.TabFocusReason)
            }
            CredentialField {
                id: passwordField
                objectName: "passwordField"
                width: parent.width
                label: "Password"
                iconName: "lock"
                helperText: "At least 8 characters."
                errorText: screenState.passwordError
                echoMode: screenState.passwords.obscured ? TextInput.Password : TextInput.Normal
                inputMethodHints: Qt.ImhHiddenText | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onTextChanged: screenState.password = text
                onAccepted: (screenState.asMentor ? mentorFields.item.company.field
                                                  : provinceField.field)
                            .forceActiveFocus(Qt.TabFocusReason)
                trailing: Component {
                    PasswordToggle {
                        passwords: screenState.passwords
                    }
                }
            }

            // The mentor's own fields, made once the role is first chosen and then kept: hidden,
            // they keep their text in case the role comes back.
            Loader {
                id: mentorFields
                property bool made: false
                width: parent.width
                active: screenState.asMentor || made
                visible: screenState.asMentor
                onLoaded: made = true
                sourceComponent: Column {
                    objectName: "mentorFields"
                    spacing: Theme.spacing.large

                    readonly property Item company: companyField
                    readonly property Item jobTitle: jobTitleField
                    readonly property Item years: yearsField
                    readonly property Item linkedin: linkedinField

                    CredentialField {
                        id: companyField
                        objectName: "companyField"
                        width: parent.width
                        label: "Company"
                        iconName: "apartment"
                        errorText: screenState.companyError
                        onTextChanged: screenState.company = text
                        onAccepted: jobTitleField.field.forceActiveFocus(Qt.TabFocusReason)
                    }
                    CredentialField {
                        id: jobTitleField
                        objectName: "jobTitleField"
                        width: parent.width
                        label: "Job title"
                        iconName: "work"
                        errorText: screenState.jobTitleError
                        onTextChanged: screenState.jobTitle = text
                        onAccepted: yearsField.field.forceActiveFocus(Qt.TabFocusReason)
                    }
                    CredentialField {
                        id: yearsField
                        objectName: "yearsField"
                        width: parent.width
                        label: "Years of experience"
                        iconName: "schedule"
                        errorText: screenState.yearsError
                        inputMethodHints: Qt.ImhDigitsOnly
                        onTextChanged: screenState.years = text
                        onAccepted: linkedinField.field.forceActiveFocus(Qt.TabFocusReason)
                    }
                    CredentialField {
                        id: linkedinField
                        objectName: "linkedinField"
                        width: parent.width
                        label: "LinkedIn profile (optional)"
                        iconName: "open_in_new"
                        hint: screenState.linkedinHint
                        errorText: screenState.linkedinError
                        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                                          | Qt.ImhNoPredictiveText
                        onTextChanged: screenState.linkedin = text
                        onAccepted: bioField.field.forceActiveFocus(Qt.TabFocusReason)
                    }
                }
            }

            AppDropDown {
                id: provinceField
                objectName: "provinceField"
                width: parent.width
                visible: !screenState.asMentor
                label: "Province"
                prompt: "Choose a province"
                keepErrorLine: false
                model: screenState.provinces
                currentIndex: screenState.provinces.indexOf(screenState.province)
                errorText: screenState.provinceError
                onActivated: index => screenState.province = screenState.provinces[index]
            }

                FormTextArea {
                    id: bioField
                    objectName: "bioField"
                    width: parent.width
                    label: "Short bio"
                    maxLength: 500
                    minLines: 3
                    maxLines: 6
                    errorText: screenState.bioError
                    counterText: screenState.bioCounterText
                    counterObjectName: "bioCounter"
                    onTextChanged: screenState.bio = text

                    // The hint, in the empty field once the label has moved up.
                    AppText {
                    objectName: "bioHint"
                    x: bioField.padX
                    y: bioField.padY
                    width: bioField.width - 2 * bioField.padX
                    visible: bioField.text === "" && bioField.field.activeFocus
                    text: screenState.bioHint
                    textStyle: Theme.type.bodyLarge
                    color: Theme.alpha(Theme.scheme.onSurfaceVariant, 0.7)
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
            }
        }

        Heading {
            topPadding: Theme.spacing.wide
            text: screenState.interestsHeading
        }

        AsyncView {
            id: domainsView
            objectName: "domainsView"
            width: parent.width
            compact: true
            state: screenState.domainsView
            emptyContent: Component {
                InlineBanner {
                    objectName: "noDomainsBanner"
                    tone: "info"
                    message: "No interest areas are set up yet. You can add them from your profile later."
                }
            }

            DomainPicker {
                objectName: "domainPicker"
                width: domainsView.width
                domains: screenState.domains
                selectedIds: screenState.domainIds
                validator: ids => screenState.domainsMessage(ids)
                onChanged: ids => screenState.domainIds = ids
            }
        }

        Column {
            width: parent.width
            topPadding: Theme.spacing.wide
            spacing: Theme.spacing.wide

            // The consent as a form field.
            Rectangle {
                id: consentCard
                objectName: "consentCard"
                width: parent.width
                implicitHeight: consentColumn.implicitHeight + 2 * 16
                height: implicitHeight
                radius: 16
                color: Theme.scheme.surfaceContainer
                border.width: screenState.consentError !== "" ? 1.5 : 0
                border.color: Theme.scheme.error

                Column {
                    id: consentColumn
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: Theme.spacing.tight

                    T.CheckBox {
                        id: consentBox
                        objectName: "consentBox"
                        width: parent.width
                        checked: screenState.consent
                        hoverEnabled: true
                        focusPolicy: Qt.StrongFocus
                        padding: 0
                        topPadding: Theme.spacing.tight
                        bottomPadding: Theme.spacing.tight
                        spacing: Theme.spacing.medium
                        implicitWidth: implicitContentWidth + leftPadding + rightPadding
                        implicitHeight: Math.max(implicitContentHeight, implicitIndicatorHeight)
                                        + topPadding + bottomPadding
                        text: "I agree that Quorvane may process my personal information to run Tandrel, as described in the privacy notice (POPIA)."
                        // A partly ticked box counts as not ticked.
                        onToggled: screenState.consent = checkState === Qt.Checked

                        Accessible.role: Accessible.CheckBox
                        Accessible.checkable: true
                        Accessible.checked: checked
                        Accessible.name: "I agree to the processing of my personal information"
                        // As a click: flipped, then told.
                        Accessible.onToggleAction: if (enabled) { toggle(); toggled() }
                        Accessible.onPressAction: if (enabled) { toggle(); toggled() }
                        Accessible.description: screenState.consentError

                        indicator: Rectangle {
                            x: consentBox.leftPadding
                            y: consentBox.topPadding + 1
                            implicitWidth: 22
                            implicitHeight: 22
                            radius: 6
                            color: consentBox.checked ? Theme.scheme.primary : "transparent"
                            border.width: consentBox.checked ? 0 : 2
                            border.color: screenState.consentError !== "" ? Theme.scheme.error
                                                                          : Theme.scheme.onSurfaceVariant

                            Icon {
                                anchors.centerIn: parent
                                visible: consentBox.checked
                                name: "check"
                                size: 18
                                color: Theme.scheme.onPrimary
                            }
                            StateLayer {
                                target: consentBox
                                anchors.fill: undefined
                                anchors.centerIn: parent
                                width: 38
                                height: 38
                                radius: 19
                            }
                            FocusRing {
                                shown: consentBox.visualFocus
                                shapeRadius: parent.radius
                            }
                        }

                        contentItem: AppText {
                            leftPadding: consentBox.indicator.width + consentBox.spacing
                            text: consentBox.text
                            textStyle: Theme.type.bodyMedium
                            color: Theme.scheme.onSurface
                            wrapMode: Text.Wrap
                            verticalAlignment: Text.AlignTop
                            Accessible.ignored: true
                        }
                    }
                    AppButton {
                        objectName: "readPrivacyNotice"
                        x: 22 + 12 - Theme.textButtonPaddingX
                        kind: "text"
                        text: "Read the privacy notice"
                        onClicked: screenState.showPrivacyNotice()
                    }
                    AppText {
                        objectName: "consentError"
                        x: 22 + 12
                        width: parent.width - x
                        visible: text !== ""
                        text: screenState.consentError
                        textStyle: Theme.type.bodySmall
                        color: Theme.scheme.error
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.AlertMessage
                        Accessible.name: text
                    }
                }
            }

            Column {
                width: parent.width
                spacing: Theme.spacing.large

                InlineBanner {
                    objectName: "registerError"
                    visible: screenState.errorText !== ""
                    width: parent.width
                    tone: "danger"
                    message: screenState.errorText
                }

                BusyButton {
                    objectName: "submitButton"
                    width: parent.width
                    text: screenState.submitLabel
                    busy: screenState.actions.busy
                    onClicked: page.submit()
                }

                Flow {
                    objectName: "signInLine"
                    width: parent.width
                    leftPadding: Math.max(0, (width - implicitLineWidth) / 2)
                    // Room for the button's focus ring, which stands outside it.
                    spacing: Theme.spacing.small

                    readonly property real implicitLineWidth: haveText.implicitWidth + spacing
                                                              + signIn.implicitWidth

                    AppText {
                        id: haveText
                        height: signIn.height
                        text: "Already have an account?"
                        textStyle: Theme.type.bodyMedium
                        color: Theme.scheme.onSurfaceVariant
                        verticalAlignment: Text.AlignVCenter
                    }
                    AppButton {
                        id: signIn
                        objectName: "signInButton"
                        kind: "text"
                        text: "Sign in"
                        onClicked: screenState.signIn()
                    }
                }
            }
        }
    }

    // The result, made once the account exists.
    Loader {
        active: screenState.registered
        visible: active
        sourceComponent: Column {
            objectName: "registrationResult"
            spacing: 0

            Column {
                objectName: "verifiedResult"
                width: parent.width
                visible: screenState.verified
                spacing: Theme.spacing.wide

                InlineBanner {
                    objectName: "verifiedBanner"
                    width: parent.width
                    tone: "success"
                    title: "Account verified"
                    message: "Browse mentors by interest and request your first session whenever you are ready."
                }
                AppButton {
                    objectName: "findMentorButton"
                    width: parent.width
                    iconName: "explore"
                    text: "Find a mentor"
                    onClicked: screenState.continueIn()
                }
            }

            Column {
                objectName: "pendingResult"
                width: parent.width
                visible: !screenState.verified
                spacing: Theme.spacing.wide

                Rectangle {
                    width: parent.width
                    implicitHeight: stepsColumn.implicitHeight + 2 * 20
                    height: implicitHeight
                    radius: 16
                    color: Theme.scheme.surfaceContainer

                    Column {
                        id: stepsColumn
                        x: 20
                        y: 20
                        width: parent.width - 40
                        spacing: Theme.spacing.medium

                        AppText {
                            width: parent.width
                            text: "What happens next"
                            textStyle: Theme.type.titleMedium
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Repeater {
                            model: screenState.nextSteps

                            Row {
                                required property string iconName
                                required property string text
                                objectName: "nextStep"
                                width: stepsColumn.width
                                spacing: Theme.spacing.medium

                                Rectangle {
                                    width: 36
                                    height: 36
                                    radius: 18
                                    color: Theme.scheme.primaryContainer

                                    Icon {
                                        anchors.centerIn: parent
                                        name: parent.parent.iconName
                                        size: 20
                                        color: Theme.scheme.onPrimaryContainer
                                    }
                                }
                                AppText {
                                    width: parent.width - 36 - 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: parent.text
                                    textStyle: Theme.type.bodyMedium
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                        AppText {
                            width: parent.width
                            text: "You can sign in at any time to check your status."
                            textStyle: Theme.type.bodySmall
                            color: Theme.scheme.onSurfaceVariant
                            wrapMode: Text.Wrap
                        }
                    }
                }
                AppButton {
                    objectName: "doneButton"
                    width: parent.width
                    text: "Done"
                    enabled: !screenState.actions.busy
                    onClicked: screenState.finishPending()
                }
            }
        }
    }

    component Heading: AppText {
        width: parent ? parent.width : implicitWidth
        bottomPadding: Theme.spacing.medium
        textStyle: Theme.type.titleMedium
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    component RoleCard: T.AbstractButton {
        id: card

        property string iconName
        property string title
        property string body
        property bool chosen: false

        checkable: false
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        ReturnKey.presses: true
        padding: Theme.spacing.large
        implicitWidth: 200
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

        Accessible.role: Accessible.RadioButton
        Accessible.checkable: true
        Accessible.checked: chosen
        Accessible.selected: chosen
        Accessible.name: title + ". " + body
        // Qt Quick's button puts its own checked state over these when accessibility comes
        // on; its press and toggle do what a click does.
        Accessible.onCheckableChanged: if (Accessible.checkable !== true)
            Accessible.checkable = true
        Accessible.onCheckedChanged: if (Accessible.checked !== chosen)
            Accessible.checked = Qt.binding(() => chosen)
        Accessible.onSelectedChanged: if (Accessible.selected !== chosen)
            Accessible.selected = Qt.binding(() => chosen)
        Accessible.onPressAction: if (enabled) clicked()
        Accessible.onToggleAction: if (enabled) clicked()

        background: Rectangle {
            radius: 16
            color: card.chosen ? Theme.scheme.secondaryContainer : Theme.palette.card
            border.width: card.chosen ? 2 : 1
            border.color: card.chosen ? Theme.scheme.primary : Theme.scheme.outline

            StateLayer {
                target: card
                radius: parent.radius
            }
            FocusRing {
                shown: card.visualFocus
                shapeRadius: parent.radius
            }
        }

        // Placed by plain bindings, not a layout: the texts' height follows the width they
        // wrap in, which a row layout would ask for again in the same polish.
        contentItem: Item {
            implicitHeight: Math.max(cardIcon.height, cardTexts.implicitHeight)

            Icon {
                id: cardIcon
                name: card.iconName
                size: 28
                color: card.chosen ? Theme.scheme.onSecondaryContainer : Theme.scheme.primary
            }
            Column {
                id: cardTexts
                x: cardIcon.width + 12
                width: Math.max(0, parent.width - x - 12 - radioMark.width)
                spacing: Theme.spacing.tight

                AppText {
                    width: parent.width
                    text: card.title
                    textStyle: Theme.type.titleMedium
                    color: card.chosen ? Theme.scheme.onSecondaryContainer : Theme.scheme.onSurface
                    wrapMode: Text.Wrap
                }
                AppText {
                    width: parent.width
                    text: card.body
                    textStyle: Theme.type.bodyMedium
                    color: card.chosen ? Theme.scheme.onSecondaryContainer
                                       : Theme.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }
            // The radio mark.
            Rectangle {
                id: radioMark
                objectName: "radioMark"
                x: parent.width - width
                width: 20
                height: 20
                radius: 10
                color: "transparent"
                border.width: 2
                border.color: card.chosen ? Theme.scheme.primary : Theme.scheme.onSurfaceVariant

                Rectangle {
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    radius: 5
                    visible: card.chosen
                    color: Theme.scheme.primary
                }
            }
        }
    }
}
