// The interest areas: every area with the day it was added and a remove button, and the side
// form that adds one (above the list on narrow windows, so it comes first).
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page

    title: "Domains"

    AdminDomainsScreenState {
        id: screen
        objectName: "adminDomainsState"
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view
        loadingContent: Component {
            LoadingView {
                lineCount: 6
            }
        }

        PaneLayout {
            maxWidth: 1440
            compactSide: "above"

            mainItems: [
                BusyBar {
                    objectName: "busyBar"
                    running: screen.actions.busy
                },
                AppText {
                    objectName: "domainCount"
                    text: screen.countText
                    textStyle: Theme.type.titleSmall
                    color: Theme.scheme.onSurfaceVariant
                    bottomPadding: Theme.spacing.medium
                },
                SurfaceCard {
                    objectName: "noDomains"
                    visible: screen.count === 0

                    EmptyState {
                        compact: true
                        icon: "category"
                        title: "No domains yet"
                        message: "Add the first interest area so mentors can list their expertise."
                    }
                },
                SurfaceCard {
                    objectName: "domainList"
                    visible: screen.count > 0
                    leftPadding: 0
                    rightPadding: 0
                    topPadding: Theme.spacing.small
                    bottomPadding: Theme.spacing.small

                    Column {
                        Repeater {
                            model: screen.domains
                            delegate: Item {
                                id: entry

                                required property int index
                                required property string domainId
                                required property string name
                                required property string addedText
                                required property string removeTip

                                objectName: "domainEntry"
                                width: parent ? parent.width : 0
                                implicitHeight: line.implicitHeight + 16 + (index > 0 ? 1 : 0)

                                Rectangle {
                                    visible: entry.index > 0
                                    x: 16
                                    width: entry.width - 32
                                    height: 1
                                    color: Theme.scheme.outlineVariant
                                }
                                RowLayout {
                                    id: line
                                    x: 16
                                    y: 8 + (entry.index > 0 ? 1 : 0)
                                    width: entry.width - 16 - 8
                                    spacing: Theme.spacing.large

                                    Icon {
                                        name: "label"
                                        size: 24
                                        color: Theme.scheme.primary
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: Theme.spacing.hairline

                                        AppText {
                                            Layout.fillWidth: true
                                            text: entry.name
                                            textStyle: Theme.type.bodyLarge
                                            wrapMode: Text.Wrap
                                        }
                                        AppText {
                                            Layout.fillWidth: true
                                            visible: entry.addedText !== ""
                                            text: entry.addedText
                                            textStyle: Theme.type.bodyMedium
                                            color: Theme.scheme.onSurfaceVariant
                                        }
                                    }
                                    AppIconButton {
                                        objectName: "removeDomain"
                                        iconName: "delete"
                                        tooltip: entry.removeTip
                                        enabled: !screen.actions.busy
                                        onClicked: screen.remove(entry.domainId)
                                    }
                                }
                            }
                        }
                    }
                }
            ]

            sideItems: [
                SidePanel {
                    objectName: "addDomainPanel"
                    title: "Add a domain"
                    iconName: "add"

                    Column {
                        width: parent.width
                        spacing: 0

                        AppText {
                            width: parent.width
                            text: "Keep names short and broad, so mentees can find mentors easily."
                            textStyle: Theme.type.bodyMedium
                            color: Theme.scheme.onSurfaceVariant
                            wrapMode: Text.Wrap
                            bottomPadding: Theme.spacing.large
                        }
                        CredentialField {
                            id: nameField
                            objectName: "domainNameField"
                            width: parent.width
                            label: "Domain name"
                            iconName: "category"
                            enabled: !screen.actions.busy
                            errorText: screen.nameError
                            keepErrorLine: true
                            onTextChanged: screen.name = text
                            onAccepted: nameField.add()
                            // A refused name, by the field's check or by the backend, hands
                            // the keyboard back to the field.
                            function add() {
                                screen.add()
                                if (screen.nameError !== "")
                                    nameField.field.forceActiveFocus(Qt.TabFocusReason)
                            }
                            Connections {
                                target: screen
                                // Emptied after a success.
                                function onNameChanged() {
                                    if (nameField.text !== screen.name) nameField.text = screen.name
                                }
                            }
                            Connections {
                                target: screen.actions
                                function onBusyChanged() {
                                    if (!screen.actions.busy && screen.addError !== "")
                                        nameField.field.forceActiveFocus(Qt.TabFocusReason)
                                }
                            }
                        }
                        Item {
                            width: parent.width
                            height: 12
                            visible: addError.visible
                        }
                        InlineBanner {
                            id: addError
                            objectName: "addError"
                            width: parent.width
                            visible: screen.addError !== ""
                            tone: "danger"
                            message: screen.addError
                        }
                        Item {
                            width: parent.width
                            height: 16
                        }
                        AppButton {
                            objectName: "addDomainButton"
                            width: parent.width
                            kind: "filled"
                            iconName: "add"
                            text: "Add domain"
                            enabled: !screen.actions.busy
                            onClicked: nameField.add()
                        }
                    }
                }
            ]
        }
    }
}
