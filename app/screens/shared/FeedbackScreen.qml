// Rating a completed session once: the stars, an optional comment and who sees them; the
// thanks once it is sent, the rating already given, or a note that feedback opens later.
import QtQuick
import QtQuick.Layouts
import Tandrel

AppPage {
    id: page
    // The route's parameter (see PageStack).
    required property string sessionId

    title: "Feedback"
    backPath: Paths.parentOf("FeedbackScreen", { sessionId: page.sessionId })
    closeIcon: true
    bell: false

    FeedbackScreenState {
        id: screen
        objectName: "feedbackState"
        sessionId: page.sessionId
    }

    component BackButton: AppButton {
        objectName: "backToSession"
        text: "Back to session"
        onClicked: screen.backToSession()
    }

    Component {
        id: notCompleted
        EmptyState {
            objectName: "feedbackNotOpen"
            icon: "hourglass"
            title: "Feedback opens after the session"
            message: "You can rate this session once it is completed."
            action: Component {
                BackButton { kind: "outlined" }
            }
        }
    }

    Component {
        id: done
        EmptyState {
            objectName: "feedbackDone"
            icon: screen.doneIcon
            title: screen.doneTitle
            message: screen.doneMessage
            action: Component {
                Column {
                    spacing: Theme.spacing.wide
                    StarRow {
                        objectName: "doneStars"
                        anchors.horizontalCenter: parent.horizontalCenter
                        rating: screen.doneRating
                        starSize: 32
                    }
                    BackButton {
                        anchors.horizontalCenter: parent.horizontalCenter
                        kind: "filled"
                    }
                }
            }
        }
    }

    Component {
        id: form
        PaneLayout {
            maxWidth: Theme.isWide ? 1440 : 720
            compactSide: "below"

            mainItems: [
                // The session above the form, made only where no side column tells of it.
                Loader {
                    active: !Theme.isWide
                    visible: active
                    sourceComponent: Item {
                        implicitHeight: sessionCard.implicitHeight + Theme.dims.sectionGap - 8
                        SurfaceCard {
                            id: sessionCard
                            objectName: "sessionCard"
                            width: parent.width
                            Column {
                                spacing: Theme.spacing.small
                                PersonHeader {
                                    width: parent.width
                                    person: screen.counterpart
                                    subtitle: screen.counterpartLine
                                }
                                AppText {
                                    width: parent.width
                                    visible: text !== ""
                                    text: screen.whenLine
                                    textStyle: Theme.type.bodyMedium
                                    color: Theme.scheme.onSurfaceVariant
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                },
                AppText {
                    objectName: "headline"
                    text: screen.headline
                    textFormat: Text.PlainText
                    textStyle: Theme.isCompact ? Theme.type.titleLarge : Theme.type.headlineSmall
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                },
                Item {
                    implicitHeight: intro.implicitHeight + 4 + Theme.dims.sectionGap - 8
                    AppText {
                        id: intro
                        y: 4
                        width: parent.width
                        text: screen.introLine
                        textStyle: Theme.type.bodyMedium
                        color: Theme.scheme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                },
                SurfaceCard {
                    objectName: "formCard"

                    ColumnLayout {
                        spacing: 0

                        RowLayout {
                            objectName: "stars"
                            spacing: Theme.spacing.medium
                            Row {
                                spacing: 0
                                Repeater {
                                    model: 5
                                    delegate: AppIconButton {
                                        required property int index
                                        readonly property int stars: index + 1
                                        objectName: "starButton" + stars
                                        width: 40
                                        height: 40
                                        iconName: "star"
                                        iconSize: 32
                                        filled: screen.rating >= stars
                                        iconColor: filled ? Theme.palette.star : Theme.scheme.outline
                                        tooltip: screen.starTooltip(stars)
                                        enabled: !screen.actions.busy
                                        onClicked: screen.chooseRating(stars)
                                    }
                                }
                            }
                            AppText {
                                objectName: "ratingLabel"
                                text: screen.ratingLabel
                                textStyle: Theme.type.titleSmall
                                color: screen.rating === 0 ? Theme.scheme.onSurfaceVariant
                                                           : Theme.scheme.onSurface
                            }
                        }
                        AppText {
                            objectName: "ratingError"
                            Layout.fillWidth: true
                            Layout.topMargin: Theme.spacing.tight
                            visible: text !== ""
                            text: screen.ratingError
                            textStyle: Theme.type.bodySmall
                            color: Theme.scheme.error
                            wrapMode: Text.Wrap
                        }
                        FormTextArea {
                            id: commentField
                            objectName: "commentField"
                            Layout.fillWidth: true
                            Layout.topMargin: Theme.spacing.wide
                            label: "Comment (optional)"
                            hint: "What was most helpful? What could be better?"
                            maxLength: 500
                            minLines: 3
                            maxLines: 6
                            enabled: !screen.actions.busy
                            errorText: screen.commentError
                            onTextChanged: screen.comment = text
                        }
                        InlineBanner {
                            objectName: "errorBanner"
                            Layout.fillWidth: true
                            Layout.topMargin: Theme.spacing.large
                            visible: screen.errorText !== ""
                            tone: "danger"
                            message: screen.errorText
                        }
                        BrandButton {
                            objectName: "submitButton"
                            Layout.topMargin: Theme.spacing.large
                            Layout.fillWidth: Theme.isCompact
                            Layout.alignment: Qt.AlignLeft
                            text: "Submit feedback"
                            iconName: "send"
                            busy: screen.actions.busy
                            expand: Theme.isCompact
                            onClicked: screen.submit()
                        }
                    }
                }
            ]

            sideItems: [
                SidePanel {
                    objectName: "aboutPanel"
                    title: "About this session"
                    iconName: "calendar_today"

                    Column {
                        width: parent.width
                        spacing: Theme.spacing.medium

                        PersonHeader {
                            width: parent.width
                            person: screen.counterpart
                            subtitle: screen.counterpartLine
                        }
                        InfoRow {
                            width: parent.width
                            visible: screen.whenValue !== ""
                            iconName: "schedule"
                            label: "When (SAST)"
                            value: screen.whenValue
                        }
                        // The note under its heading, closer to it than to the row above.
                        Column {
                            width: parent.width
                            visible: screen.requestNote !== ""
                            spacing: Theme.spacing.tight

                            AppText {
                                text: "Request note"
                                textStyle: Theme.type.titleSmall
                            }
                            AppText {
                                objectName: "requestNote"
                                width: parent.width
                                text: screen.requestNote
                                textFormat: Text.PlainText
                                textStyle: Theme.type.bodyMedium
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                },
                SidePanel {
                    objectName: "whoSeesPanel"
                    title: "Who sees this"
                    iconName: "visibility"

                    AppText {
                        width: parent.width
                        text: screen.whoSeesText
                        textStyle: Theme.type.bodyMedium
                        color: Theme.scheme.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }
            ]
        }
    }

    AsyncView {
        anchors.fill: parent
        state: screen.view

        Loader {
            objectName: "feedbackBody"
            sourceComponent: screen.mode === "form" ? form
                : screen.mode === "done" ? done
                : screen.mode === "notCompleted" ? notCompleted : null
        }
    }
}
