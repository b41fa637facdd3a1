// The view of a failed load: "We could not load this", the error's sentence and "Retry".
import QtQuick
import Tandrel

EmptyState {
    id: error

    // The sentence the user reads (friendlyError of the failure).
    property string errorText

    signal retry()

    icon: "cloud_off"
    tone: Theme.palette.danger
    title: StateViews.errorTitle
    titleStyle: Theme.type.titleLarge
    message: errorText
    actionGap: 24
    action: Component {
        AppButton {
            objectName: "retryButton"
            kind: "tonal"
            iconName: "refresh"
            text: StateViews.retryLabel
            onClicked: error.retry()
        }
    }
}
