// The page entrances of a PageStack, made at its first animated change so that a start-up
// (which shows its pages at once) never makes them: fade-through for tabs, the horizontal
// shared axis for details and the scaled shared axis for tasks.
import QtQuick

QtObject {
    id: set

    // The entrance of the page that enters (push, replace) or leaves (pop).
    property string motion: "tab"
    readonly property int enterDuration: 300
    readonly property int leaveDuration: 250

    readonly property Transition pushEnter: motion === "detail" ? axisIn : motion === "task" ? scaleIn : fadeIn
    readonly property Transition pushExit: motion === "detail" ? axisOut : motion === "task" ? scaleOut : fadeOut
    readonly property Transition popEnter: motion === "detail" ? axisBackIn : motion === "task" ? scaleBackIn : fadeBackIn
    readonly property Transition popExit: motion === "detail" ? axisBackOut : motion === "task" ? scaleBackOut : fadeBackOut

    // Fade-through: the old page fades out, then the new one fades and grows in.
    property Transition fadeIn: Transition {
        SequentialAnimation {
            PropertyAction { property: "opacity"; value: 0 }
            PauseAnimation { duration: set.enterDuration * 0.3 }
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: set.enterDuration * 0.7; easing.type: Easing.OutCubic }
                NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: set.enterDuration * 0.7; easing.type: Easing.OutCubic }
            }
        }
    }
    property Transition fadeOut: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: set.enterDuration * 0.3; easing.type: Easing.InCubic }
    }
    property Transition fadeBackIn: Transition {
        SequentialAnimation {
            PropertyAction { property: "opacity"; value: 0 }
            PauseAnimation { duration: set.leaveDuration * 0.3 }
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: set.leaveDuration * 0.7; easing.type: Easing.OutCubic }
                NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: set.leaveDuration * 0.7; easing.type: Easing.OutCubic }
            }
        }
    }
    property Transition fadeBackOut: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: set.leaveDuration * 0.3; easing.type: Easing.InCubic }
    }

    // Horizontal shared axis: forward slides in from the right, back from the left.
    property Transition axisIn: Transition {
        ParallelAnimation {
            NumberAnimation { property: "x"; from: 30; to: 0; duration: set.enterDuration; easing.type: Easing.OutCubic }
            SequentialAnimation {
                PropertyAction { property: "opacity"; value: 0 }
                PauseAnimation { duration: set.enterDuration * 0.3 }
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: set.enterDuration * 0.7; easing.type: Easing.OutCubic }
            }
        }
    }
    property Transition axisOut: Transition {
        ParallelAnimation {
            NumberAnimation { property: "x"; from: 0; to: -30; duration: set.enterDuration; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: set.enterDuration * 0.3; easing.type: Easing.InCubic }
        }
    }
    property Transition axisBackIn: Transition {
        ParallelAnimation {
            NumberAnimation { property: "x"; from: -30; to: 0; duration: set.leaveDuration; easing.type: Easing.OutCubic }
            SequentialAnimation {
                PropertyAction { property: "opacity"; value: 0 }
                PauseAnimation { duration: set.leaveDuration * 0.3 }
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: set.leaveDuration * 0.7; easing.type: Easing.OutCubic }
            }
        }
    }
    property Transition axisBackOut: Transition {
        ParallelAnimation {
            NumberAnimation { property: "x"; from: 0; to: 30; duration: set.leaveDuration; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: set.leaveDuration * 0.3; easing.type: Easing.InCubic }
        }
    }

    // Scaled shared axis: a task page grows in over the page it covers.
    property Transition scaleIn: Transition {
        ParallelAnimation {
            NumberAnimation { property: "scale"; from: 0.8; to: 1; duration: set.enterDuration; easing.type: Easing.OutCubic }
            SequentialAnimation {
                PropertyAction { property: "opacity"; value: 0 }
                PauseAnimation { duration: set.enterDuration * 0.3 }
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: set.enterDuration * 0.7; easing.type: Easing.OutCubic }
            }
        }
    }
    property Transition scaleOut: Transition {
        ParallelAnimation {
            NumberAnimation { property: "scale"; from: 1; to: 1.1; duration: set.enterDuration; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: set.enterDuration * 0.3; easing.type: Easing.InCubic }
        }
    }
    property Transition scaleBackIn: Transition {
        ParallelAnimation {
            NumberAnimation { property: "scale"; from: 1.1; to: 1; duration: set.leaveDuration; easing.type: Easing.OutCubic }
            SequentialAnimation {
                PropertyAction { property: "opacity"; value: 0 }
                PauseAnimation { duration: set.leaveDuration * 0.3 }
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: set.leaveDuration * 0.7; easing.type: Easing.OutCubic }
            }
        }
    }
    property Transition scaleBackOut: Transition {
        ParallelAnimation {
            NumberAnimation { property: "scale"; from: 1; to: 0.8; duration: set.leaveDuration; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: set.leaveDuration * 0.3; easing.type: Easing.InCubic }
        }
    }
}
