// The privacy consent page: the privacy notice in full, the agreement box, accepting (which
// records the consent and moves on) and signing out.
import QtQuick
import QtQuick.Templates as T
import Tandrel

AuthFrame {
    id: page

    title: "Before you continue"
    subtitle: "Please read how Tandrel handles your personal information, then accept to carry on."
    maxContentWidth: 460
    showBack: false
    panelHeadline: "Your information, handled with care."
    panelText: "Tandrel follows the Protection of Personal Information Act (POPIA). You can ask to see, correct or delete what we hold at any time."

    ConsentScreenState {
        id: screenState
        objectName: "consentState"
    }

    Column {
        objectName: "consentForm"
        spacing: Theme.spacing.large

        InlineBanner {
            objectName: "consentError"
            visible: screenState.errorText !== ""
            width: parent.width
            tone: "danger"
            message: screenState.errorText
            action: Component {
                AppButton {
                    objectName: "tryAgain"
                    kind: "text"
                    // In the banner's own colours, its text lined up with the message.
                    destructive: true
                    transform: Translate { x: -Theme.textButtonPaddingX }
                    text: "Try again"
                    enabled: screenState.canAccept
                    onClicked: screenState.accept()
                }
            }
        }

        SurfaceCard {
            objectName: "privacyNoticeCard"
            width: parent.width
            color: Theme.scheme.surfaceContainer
            padding: Theme.isCompact ? Theme.spacing.large : 20
            // The notice's last section ends with its own 16 px.
            bottomPadding: padding - 16

            PrivacyNoticeBody { }
        }

        T.CheckBox {
            id: agreement
            objectName: "agreeBox"
            width: parent.width
            checked: screenState.agreed
            enabled: !screenState.actions.busy
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            padding: 0
            topPadding: Theme.spacing.small
            bottomPadding: Theme.spacing.small
            spacing: Theme.spacing.medium
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: Math.max(implicitContentHeight, implicitIndicatorHeight)
                            + topPadding + bottomPadding
            text: "I agree that Quorvane may process my personal information to run Tandrel, as described in the privacy notice (POPIA)."
            // A partly ticked box counts as not ticked.
            onToggled: screenState.agreed = checkState === Qt.Checked

            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: checked
            Accessible.name: text
            // As a click: flipped, then told.
            Accessible.onToggleAction: if (enabled) { toggle(); toggled() }
            Accessible.onPressAction: if (enabled) { toggle(); toggled() }

            indicator: Rectangle {
                x: agreement.leftPadding
                y: agreement.topPadding + 1
                implicitWidth: 22
                implicitHeight: 22
                radius: 6
                color: agreement.checked ? (agreement.enabled ? Theme.scheme.primary
                                                              : agreement.disabledColor)
                                         : "transparent"
                border.width: agreement.checked ? 0 : 2
                border.color: agreement.enabled ? Theme.scheme.onSurfaceVariant
                                                : agreement.disabledColor

                Icon {
                    anchors.centerIn: parent
                    visible: agreement.checked
                    name: "check"
                    size: 18
                    color: Theme.scheme.onPrimary
                }
                // The state layer around the box.
                StateLayer {
                    target: agreement
                    anchors.fill: undefined
                    anchors.centerIn: parent
                    width: 38
                    height: 38
                    radius: 19
                }
                FocusRing {
                    shown: agreement.visualFocus
                    shapeRadius: parent.radius
                }
            }

            readonly property color disabledColor: Theme.alpha(Theme.scheme.onSurface, 0.38)

            contentItem: AppText {
                leftPadding: agreement.indicator.width + agreement.spacing
                text: agreement.text
                textStyle: Theme.type.bodyMedium
                color: agreement.enabled ? Theme.scheme.onSurface : agreement.disabledColor
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignTop
                Accessible.ignored: true
            }
        }

        Column {
            width: parent.width
            spacing: Theme.spacing.small

            BusyButton {
                objectName: "acceptButton"
                width: parent.width
                text: "Accept and continue"
                busy: screenState.accepting
                actionGiven: screenState.agreed
                onClicked: screenState.accept()
            }
            AppButton {
                objectName: "signOutButton"
                x: (parent.width - width) / 2
                kind: "text"
                text: "Sign out"
                enabled: !screenState.actions.busy
                onClicked: screenState.signOut()
            }
        }
    }
}
