// The session request form: the mentor, a choice of their open times, the note and
// "Send request"; on two-column windows a summary of the request beside it.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tandrel

AppPage {
    id: page
    // The route's parameters (see PageStack).
    required property string mentorId
    required property date at

    title: "Request a session"
    backPath: Paths.parentOf("RequestSessionScreen", { mentorId: page.mentorId })
    closeIcon: true
    bell: false

    // "Send request" was pressed: the form brings its message into view.
    signal submitted()
    // After a refused "Send request": the form hands the keyboard to its first message.
    signal formRefused()

    // The form is checked before the first await, so its messages stand when this returns.
    function submit() {
        screen.submit()
        page.submitted()
        if (screen.slotMissing || screen.noteError !== "")
            page.formRefused()
    }

    RequestSessionScreenState {
        id: screen
        mentorId: page.mentorId
        at: page.at
        slotSheet: slotSheetContent
    }

    // The slot list inside the compact window's sheet: a pick closes it with that time.
    Component {
        id: slotSheetContent
        Item {
            implicitWidth: 360
            implicitHeight: sheetPicker.implicitHeight + 24

            SlotPicker {
                id: sheetPicker
                objectName: "sheetSlotPicker"
                x: Theme.dims.pagePadding
                y: 8
                width: parent.width - 2 * Theme.dims.pagePadding
                days: screen.slotDays
                onPicked: startsAt => Sheet.close(startsAt)
            }
        }
    }

    // A numbered step: the number in an accent circle beside the title and the line under it.
    // Placed by plain bindings: the texts' height follows the width they wrap in, which a row
    // layout would ask for again in the same polish.
    component Step: Item {
        id: step

        property int number
        property string title
        property string line

        implicitHeight: Math.max(badge.height, stepTexts.implicitHeight)

        Rectangle {
            id: badge
            width: 28
            height: 28
            radius: 14
            color: Theme.palette.accent.background
            Accessible.ignored: true

            AppText {
                anchors.centerIn: parent
                text: step.number
                textStyle: Theme.type.labelLarge
                weight: 700
                color: Theme.palette.accent.foreground
            }
        }
        Column {
            id: stepTexts
            x: badge.width + 12
            width: Math.max(0, step.width - x)
            spacing: Theme.spacing.hairline

            AppText {
                width: parent.width
                text: step.title
                textStyle: Theme.type.titleMedium
                weight: 600
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            AppText {
                width: parent.width
                text: step.line
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
    }

    // The open times, or the note that there are none.
    component SlotList: Item {
        implicitHeight: screen.hasOpenSlots ? picker.implicitHeight : none.implicitHeight

        EmptyState {
            id: none
            objectName: "noOpenTimes"
            width: parent.width
            visible: !screen.hasOpenSlots
            compact: true
            icon: "event_busy"
            title: "No open times right now"
            message: "This mentor has no open times in the next three weeks. Check back later."
        }
        SlotPicker {
            id: picker
            objectName: "slotPicker"
            width: parent.width
            visible: screen.hasOpenSlots
            days: screen.slotDays
            onPicked: startsAt => screen.chooseAt(startsAt)
        }
    }

    // The compact window's chosen time: a tile that opens the slot list in a sheet.
    component ChosenTime: T.AbstractButton {
        id: tile
        ReturnKey.presses: true

        readonly property bool locked: screen.hasPending

        enabled: !locked
        implicitHeight: Math.max(64, row.implicitHeight + 32)
        padding: Theme.spacing.large
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: screen.chosenTileLabel
        Accessible.onPressAction: if (enabled) clicked()
        onClicked: screen.chooseInSheet()

        background: Rectangle {
            radius: 16
            color: Theme.palette.card
            border.width: screen.slotMissing || screen.hasChosen ? 2 : 1
            border.color: screen.slotMissing ? Theme.scheme.error
                : screen.hasChosen ? Theme.scheme.primary : Theme.scheme.outline

            StateLayer {
                target: tile
                quiet: true
            }
            FocusRing {
                shown: tile.visualFocus
                shapeRadius: parent.radius
            }
        }

        contentItem: RowLayout {
            id: row
            spacing: Theme.spacing.medium

            IconBadge {
                iconName: "calendar_month"
                size: 40
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacing.hairline

                AppText {
                    objectName: "chosenDay"
                    Layout.fillWidth: true
                    visible: screen.hasChosen
                    text: screen.chosenDay
                    textStyle: Theme.type.titleSmall
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                AppText {
                    objectName: "chosenRange"
                    Layout.fillWidth: true
                    text: screen.hasChosen ? screen.chosenRange : "Tap to see open times"
                    textStyle: Theme.type.bodyMedium
                    color: Theme.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
            }
            AppText {
                visible: !tile.locked
                text: screen.hasChosen ? "Change" : "Choose"
                textStyle: Theme.type.labelLarge
                color: Theme.scheme.primary
                Accessible.ignored: true
            }
        }
    }

    // "Send request", busy while the request travels; disabled while one is pending.
    component SendButton: BrandButton {
        objectName: "sendRequestButton"
        text: "Send request"
        iconName: "send"
        expand: true
        busy: screen.actions.busy
        actionGiven: !screen.hasPending
        onClicked: page.submit()
    }

    AsyncView {
        id: loader
        anchors.fill: parent
        state: screen.view

        errorContent: Component {
            Item {
                Loader {
                    anchors.fill: parent
                    sourceComponent: screen.loadRefused ? refusedView : failedView
                }
                Component {
                    id: refusedView
                    EmptyState {
                        objectName: "requestRefused"
                        icon: "person_off"
                        title: "This mentor cannot take requests"
                        message: screen.view.errorText
                        action: Component {
                            AppButton {
                                kind: "filled"
                                text: "Discover mentors"
                                onClicked: screen.discoverMentors()
                            }
                        }
                    }
                }
                Component {
                    id: failedView
                    ErrorState {
                        errorText: screen.view.errorText
                        onRetry: loader.reload()
                    }
                }
            }
        }

        PaneLayout {
            id: pane
            maxWidth: 1440
            compactSide: "hidden"

            mainItems: [
                Column {
                    id: form
                    spacing: Theme.dims.gap

                    // A press of "Send request" always shows its answer: the form's first
                    // message is scrolled into view (on two columns the button sits in the
                    // side column, far from the messages).
                    function revealMessage() {
                        const shown = [
                            { item: slotMissingText, on: screen.slotMissing },
                            { item: noteField, on: screen.noteError !== "" },
                            { item: requestErrorBanner, on: screen.errorText !== "" }
                        ].find(m => m.on)
                        if (!shown) return
                        form.forceLayout()
                        pane.revealInMain(shown.item)
                    }
                    Connections {
                        target: page
                        function onSubmitted() { form.revealMessage() }
                    }
                    // A refusal arrives after the press.
                    property string lastError: ""
                    Connections {
                        target: screen
                        function onFormChanged() {
                            if (screen.errorText !== "" && screen.errorText !== form.lastError)
                                form.revealMessage()
                            form.lastError = screen.errorText
                        }
                    }

                    // The mentor above the form, made only where the side column does not
                    // show them.
                    Loader {
                        width: form.width
                        active: !pane.twoColumns
                        visible: active
                        sourceComponent: SurfaceCard {
                            objectName: "mentorCard"
                            PersonHeader {
                                person: screen.mentor
                                subtitle: screen.roleLine
                                nameStyle: Theme.type.titleMedium
                            }
                        }
                    }

                    InlineBanner {
                        id: pendingBanner
                        objectName: "pendingBanner"
                        width: form.width
                        visible: screen.hasPending
                        tone: "warning"
                        title: screen.pendingTitle
                        message: screen.pendingMessage
                        action: Component {
                            AppButton {
                                kind: "outlined"
                                text: "View your request"
                                onClicked: screen.viewPending()
                            }
                        }
                    }

                    // On one column the mentor's card above is a section of its own, and so
                    // is the pending request's banner on any.
                    Item {
                        width: 1
                        height: Math.max(0, Theme.dims.sectionGap - 2 * Theme.dims.gap)
                        visible: !pane.twoColumns || pendingBanner.visible
                    }
                    Step {
                        objectName: "timeStep"
                        width: form.width
                        number: 1
                        title: "Choose a time"
                        line: "Times already booked by others are not shown."
                    }

                    Connections {
                        target: page
                        function onFormRefused() {
                            if (screen.slotMissing) {
                                const first = Theme.isCompact ? chosenTime
                                    : list.nextItemInFocusChain(true)
                                if (first) first.forceActiveFocus(Qt.TabFocusReason)
                            } else {
                                noteField.field.forceActiveFocus(Qt.TabFocusReason)
                            }
                        }
                    }
                    ChosenTime {
                        id: chosenTime
                        objectName: "chosenTimeTile"
                        width: form.width
                        visible: Theme.isCompact
                    }
                    SurfaceCard {
                        objectName: "slotCard"
                        width: form.width
                        visible: !Theme.isCompact

                        Item {
                            implicitHeight: screen.hasPending ? hidden.implicitHeight : list.implicitHeight

                            AppText {
                                id: hidden
                                width: parent.width
                                visible: screen.hasPending
                                text: screen.hiddenTimesText
                                textStyle: Theme.type.bodyMedium
                                color: Theme.scheme.onSurfaceVariant
                                wrapMode: Text.Wrap
                            }
                            SlotList {
                                id: list
                                width: parent.width
                                visible: !screen.hasPending
                            }
                        }
                    }
                    ErrorLine {
                        id: slotMissingText
                        objectName: "slotMissing"
                        width: form.width
                        visible: screen.slotMissing
                        text: "Choose a time first."
                    }

                    Item { width: 1; height: Math.max(0, Theme.dims.sectionGap - 2 * Theme.dims.gap) }
                    Step {
                        width: form.width
                        number: 2
                        title: "What would you like help with?"
                        line: screen.helpLine
                    }

                    FormTextArea {
                        id: noteField
                        objectName: "noteField"
                        width: form.width
                        label: "Your note"
                        maxLength: 300
                        minLines: 4
                        maxLines: 8
                        enabled: !screen.hasPending
                        errorText: screen.noteError
                        counterText: screen.counterText
                        counterWarning: screen.counterWarning
                        counterByLength: true
                        counterObjectName: "noteCounter"
                        onTextChanged: screen.note = text

                        // The hint, in the empty field once the label has moved up.
                        AppText {
                            objectName: "noteHint"
                            x: noteField.padX
                            y: noteField.padY
                            width: noteField.width - 2 * noteField.padX
                            visible: noteField.text === "" && noteField.field.activeFocus
                            text: "For example: I am in my third year of Computer Science and want advice on my first internship."
                            textStyle: Theme.type.bodyLarge
                            color: Theme.scheme.onSurfaceVariant
                            wrapMode: Text.Wrap
                            Accessible.ignored: true
                        }
                    }

                    InlineBanner {
                        id: requestErrorBanner
                        objectName: "requestError"
                        width: form.width
                        visible: screen.errorText !== ""
                        tone: "danger"
                        message: screen.errorText
                    }

                    // On one column the last step and the button, a section of their own; on
                    // two the side column holds them.
                    Loader {
                        width: form.width
                        active: !pane.twoColumns
                        visible: active
                        sourceComponent: Column {
                            readonly property real sectionSpace:
                                Math.max(0, Theme.dims.sectionGap - 2 * Theme.dims.gap)
                            topPadding: sectionSpace > 0 ? sectionSpace + Theme.dims.gap : 0
                            spacing: Theme.dims.gap

                            Step {
                                width: parent.width
                                number: 3
                                title: "Confirm"
                                line: screen.confirmLine
                            }
                            SendButton {
                                width: parent.width
                            }
                        }
                    }
                }
            ]

            sideItems: [
                SidePanel {
                    objectName: "requestSummary"
                    title: "Your request"
                    iconName: "assignment"

                    Column {
                        id: summary
                        width: parent.width
                        spacing: Theme.spacing.large

                        PersonHeader {
                            width: summary.width
                            person: screen.mentor
                            subtitle: screen.roleLine
                            nameStyle: Theme.type.titleSmall
                        }
                        Rectangle {
                            width: summary.width
                            height: 1
                            color: Theme.scheme.outlineVariant
                        }
                        InfoRow {
                            objectName: "timeSummary"
                            width: summary.width
                            iconName: "schedule"
                            label: "Time (SAST)"
                            value: screen.timeSummary
                        }
                        InfoRow {
                            objectName: "noteSummary"
                            width: summary.width
                            iconName: "edit_note"
                            label: "Note"
                            value: screen.noteSummary
                        }
                        SendButton {
                            width: summary.width
                        }
                        AppText {
                            width: summary.width
                            text: screen.sideCaption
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
