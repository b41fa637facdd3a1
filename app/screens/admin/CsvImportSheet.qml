// The member CSV import sheet: the pasted text under its explanation, the failure of the last
// attempt, the last result with the rows that carry messages, and "Close" (or "Done") beside
// "Validate & import". Made by CohortDetailScreen for its programme.
import QtQuick
import Tandrel

Item {
    id: content

    property string cohortId
    readonly property CsvImportSheetState importer: sheetState

    // Closes the sheet this content stands in.
    function finish(result) {
        Sheet.close(result)
    }

    // A save that runs always reaches its end.
    Sheet.holdOpen: sheetState.actions.busy
    implicitWidth: 400
    implicitHeight: scroller.implicitHeight

    CsvImportSheetState {
        id: sheetState
        objectName: "csvImportState"
        cohortId: content.cohortId
        onFinished: result => content.finish(result)
    }

    // The outcome of an attempt takes the keyboard as it shows, with its ring, so that a
    // screen reader reads it out and the next Tab goes on to "Close" (or "Done").
    component OutcomeBanner: InlineBanner {
        id: outcome
        activeFocusOnTab: true
        onVisibleChanged: if (visible) forceActiveFocus(Qt.TabFocusReason)

        FocusRing {
            shown: outcome.activeFocus
            shapeRadius: outcome.radius
        }
    }

    SheetBody {
        id: scroller

        Column {
            id: column
            spacing: Theme.spacing.large

            AppText {
                width: parent.width
                text: "Paste CSV text with the header name,email,role (up to 500 rows). Every row is validated before any account is created."
                color: Theme.scheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            FormTextArea {
                id: csvField
                objectName: "csvField"
                width: parent.width
                label: "CSV content"
                minLines: 5
                maxLines: 10
                enabled: !sheetState.actions.busy
                takesFiles: true
                visible: !sheetState.held
                errorText: sheetState.pasteError
                onPasteRefused: sheetState.pasteRefused()
                onPasteHeld: text => sheetState.text = text
                onTextChanged: sheetState.text = text
                Component.onCompleted: {
                    text = sheetState.text
                    field.cursorPosition = field.length
                    field.forceActiveFocus()
                }
            }
            // A text too large for the field to lay out without a pause stands here by its
            // first lines, until it is cleared.
            Column {
                objectName: "csvPreview"
                visible: sheetState.held
                width: parent.width
                spacing: Theme.spacing.small

                AppText {
                    text: "CSV content"
                    textStyle: Theme.type.bodySmall
                    color: Theme.scheme.onSurfaceVariant
                    Accessible.ignored: true
                }
                Rectangle {
                    width: parent.width
                    height: previewLines.implicitHeight + 32
                    radius: 12
                    color: Theme.scheme.surfaceContainerLow
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "CSV content"
                    Accessible.description: sheetState.preview

                    Column {
                        id: previewLines
                        x: 16
                        y: 16
                        width: parent.width - 32

                        Repeater {
                            model: sheetState.held ? sheetState.preview.split("\n") : []
                            delegate: AppText {
                                required property string modelData
                                width: previewLines.width
                                text: modelData
                                textStyle: Theme.type.bodySmall
                                elide: Text.ElideRight
                                Accessible.ignored: true
                            }
                        }
                    }
                }
                AppText {
                    objectName: "csvHeldNote"
                    width: parent.width
                    text: sheetState.heldNote
                    textStyle: Theme.type.bodySmall
                    color: Theme.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
                AppButton {
                    objectName: "clearCsvButton"
                    kind: "text"
                    text: "Clear"
                    enabled: !sheetState.actions.busy
                    // The field it stands for had the keyboard.
                    onVisibleChanged: if (visible) forceActiveFocus(Qt.OtherFocusReason)
                    onClicked: {
                        sheetState.clearText()
                        csvField.text = sheetState.text
                        csvField.field.cursorPosition = csvField.field.length
                        csvField.field.forceActiveFocus(Qt.OtherFocusReason)
                    }
                }
            }
            OutcomeBanner {
                objectName: "importError"
                visible: sheetState.error !== ""
                width: parent.width
                tone: "danger"
                message: sheetState.error
            }
            OutcomeBanner {
                objectName: "importResult"
                visible: sheetState.hasResult
                width: parent.width
                tone: sheetState.imported ? "success" : "danger"
                title: sheetState.resultTitle
                message: sheetState.resultMessage
            }
            Row {
                anchors.right: parent.right
                spacing: Theme.spacing.small

                AppButton {
                    objectName: "closeImportButton"
                    kind: "text"
                    text: sheetState.closeLabel
                    // It closes the sheet, as the sheet's own Close does.
                    property string sameActionAs: "close sheet"
                    enabled: !sheetState.actions.busy
                    onClicked: sheetState.close()
                }
                AppButton {
                    objectName: "importButton"
                    kind: "filled"
                    iconName: "check"
                    text: "Validate & import"
                    enabled: !sheetState.actions.busy
                    onClicked: sheetState.importCsv()
                }
            }
        }
    }
    FocusInView { flickable: scroller }
}
