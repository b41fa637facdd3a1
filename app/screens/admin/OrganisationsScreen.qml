// The organisations of the user's reach as cards, and for platform administrators the
// "New organisation" form beside (or below) them.
import QtQuick
import Tandrel

AppPage {
    id: page

    title: "Organisations"
    backPath: screen.backPath

    OrganisationsScreenState {
        id: screen
        objectName: "organisationsState"
    }

    // The list column, the same for everyone.
    component OrganisationList: Column {
        spacing: Theme.dims.gap

        BusyBar {
            width: parent.width
            running: screen.actions.busy
        }
        AppText {
            width: parent.width
            text: "Partner universities, incubators and companies running structured mentorship cohorts."
            textStyle: Theme.type.bodyLarge
            color: Theme.scheme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        SurfaceCard {
            visible: screen.isEmpty
            width: parent.width
            EmptyState {
                compact: true
                icon: "apartment"
                title: "No organisations yet"
                message: "Organisations you administer appear here so you can manage their cohorts."
            }
        }
        CardGrid {
            visible: !screen.isEmpty
            width: parent.width
            minTileWidth: 340
            maxColumns: 2
            equalHeight: true

            Repeater {
                model: screen.organisations
                delegate: SurfaceCard {
                    id: card
                    required property string orgId
                    required property string name
                    required property string contactEmail
                    required property string slug
                    // The card's own label, which names it for screen readers.
                    required accessibleLabel

                    objectName: "organisationCard"
                    clickable: true
                    onClicked: screen.open(orgId)

                    Row {
                        spacing: Theme.spacing.medium
                        IconBadge {
                            anchors.verticalCenter: parent.verticalCenter
                            iconName: "apartment"
                            size: 40
                        }
                        Column {
                            width: Math.max(0, card.availableWidth - 40 - 24 - 24)
                            spacing: Theme.spacing.tight
                            AppText {
                                width: parent.width
                                text: card.name
                                textStyle: Theme.type.titleMedium
                                wrapMode: Text.Wrap
                                Accessible.ignored: true
                            }
                            AppText {
                                width: parent.width
                                text: card.contactEmail
                                color: Theme.scheme.onSurfaceVariant
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                Accessible.ignored: true
                            }
                            Tag {
                                text: card.slug
                            }
                        }
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron_right"
                        }
                    }
                }
            }
        }
    }

    Component {
        id: plainBody
        PageBody {
            OrganisationList {}
        }
    }

    Component {
        id: adminBody
        PaneLayout {
            maxWidth: 1440
            compactSide: "below"
            mainItems: [ OrganisationList {} ]
            sideItems: [
                SidePanel {
                    objectName: "newOrganisationPanel"
                    title: "New organisation"
                    iconName: "apartment"

                    Column {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        CredentialField {
                            id: nameField
                            objectName: "orgNameField"
                            width: parent.width
                            label: "Organisation name"
                            iconName: "apartment"
                            enabled: !screen.actions.busy
                            text: screen.name
                            errorText: screen.nameError
                            onTextChanged: screen.name = text
                            onAccepted: slugField.field.forceActiveFocus()
                        }
                        Column {
                            width: parent.width
                            spacing: Theme.spacing.tight
                            CredentialField {
                                id: slugField
                                objectName: "orgSlugField"
                                width: parent.width
                                label: "Slug"
                                iconName: "edit"
                                enabled: !screen.actions.busy
                                text: screen.slug
                                errorText: screen.slugError
                                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                                onTextChanged: screen.slug = text
                                onAccepted: emailField.field.forceActiveFocus()
                            }
                            AppText {
                                width: parent.width
                                leftPadding: Theme.spacing.large
                                text: "Lowercase letters, numbers and hyphens, like ovra-cs."
                                textStyle: Theme.type.bodySmall
                                color: Theme.scheme.onSurfaceVariant
                                wrapMode: Text.Wrap
                            }
                        }
                        CredentialField {
                            id: emailField
                            objectName: "orgEmailField"
                            width: parent.width
                            label: "Contact email"
                            iconName: "mail"
                            enabled: !screen.actions.busy
                            text: screen.contactEmail
                            errorText: screen.emailError
                            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                                              | Qt.ImhNoPredictiveText
                            onTextChanged: screen.contactEmail = text
                            onAccepted: screen.create()
                        }
                        InlineBanner {
                            objectName: "createError"
                            visible: screen.error !== ""
                            width: parent.width
                            tone: "danger"
                            message: screen.error
                        }
                        AppButton {
                            objectName: "createOrganisationButton"
                            kind: "filled"
                            iconName: "add"
                            text: "Create organisation"
                            enabled: !screen.actions.busy
                            onClicked: screen.create()
                        }
                    }
                }
            ]
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view
        loadingContent: Component {
            LoadingView { lineCount: 3 }
        }

        Loader {
            sourceComponent: screen.canCreate ? adminBody : plainBody
        }
    }
}
