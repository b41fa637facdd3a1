// The view of a failed load: "We could not load this", the error's sentence and "Retry", with
// a screen's own second action beside it when it gives one.
import QtQuick
import Tandrel

EmptyState {
    id: error

    // The sentence the user reads (friendlyError of the failure).
    property string errorText
    // A button shown after "Retry", or none.
    property Component secondaryAction: null

    signal retry()

    icon: "cloud_off"
    tone: Theme.palette.danger
    title: StateViews.errorTitle
    titleStyle: Theme.type.titleLarge
    message: errorText
    actionGap: 24
    action: Component {
        Row {
            spacing: Theme.spacing.small

            AppButton {
                objectName: "retryButton"
                kind: "tonal"
                iconName: "refresh"
                text: StateViews.retryLabel
                onClicked: error.retry()
            }
            Loader {
                // Hidden when empty, so that "Retry" alone stays centred.
                visible: active
                active: error.secondaryAction !== null
                sourceComponent: error.secondaryAction
            }
        }
    }
}
