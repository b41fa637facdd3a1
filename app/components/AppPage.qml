// A signed-in page: a header (back or close button, title, notification bell, and the
// administrator's account button on compact windows) above the page's content.
import QtQuick
import Tandrel

Item {
    id: page

    property string title
    // Where the back button leads when there is nothing to pop; no back button when empty.
    property string backPath: ""
    property bool bell: true
    // A close icon instead of the back arrow (task pages).
    property bool closeIcon: false
    // Set by the navigator: the page's key and its entrance. The route's parameters arrive
    // as the page's own `required property` values, named and typed as in the route table.
    property string pageKey
    property int pageVisit: 0
    property string pageMotion: "tab"
    // Kept, hidden, for a while after it is left, and shown again on the next visit (see
    // PageStack): for the pages a person goes back and forth between, which hold no half-done
    // task and can put back their fresh state on `freshVisit`.
    property bool keptWhenLeft: false
    // A new navigation (the rail, a link, a start address) shows this kept page again: it
    // puts back the state a fresh page at its location starts with (search, filters, page,
    // selection), from its parameters; the navigator has already scrolled it back to the start.
    signal freshVisit()
    // The object names of the items this page draws that change by themselves (a clock, a
    // blinking caret): the one difference a kept page shown again may have from a fresh one.
    property var liveItems: ["textCursor"]

    default property alias body: bodyHolder.data

    readonly property bool signedIn: who.signedIn
    readonly property bool isAdmin: who.isAdmin

    AppShellState {
        id: who
    }

    function goBack() {
        AppScope.router.back(page.backPath)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scheme.surface
    }

    PageFrame {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: Theme.isCompact ? 56 : 64
        maxWidth: 1440
        padded: false

        // Back button, title, then the bell and the account button at the end.
        Item {
            anchors.fill: parent
            anchors.leftMargin: page.backPath !== ""
                ? Math.max(0, Math.min(99, Theme.dims.pagePadding - 12)) : Theme.dims.pagePadding
            anchors.rightMargin: Math.max(0, Math.min(99, Theme.dims.pagePadding - 12))

            AppIconButton {
                id: back
                objectName: "backButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: page.backPath !== ""
                iconName: page.closeIcon ? "close" : "arrow_back"
                iconColor: Theme.scheme.onSurface
                tooltip: page.closeIcon ? "Close" : "Back"
                onClicked: page.goBack()
            }
            AppText {
                objectName: "pageTitle"
                anchors.left: back.visible ? back.right : parent.left
                anchors.leftMargin: back.visible ? Theme.spacing.tight : 0
                anchors.right: trailing.left
                anchors.verticalCenter: parent.verticalCenter
                text: page.title
                textStyle: Theme.isCompact ? Theme.type.titleLarge : Theme.type.headlineSmall
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.role: Accessible.Heading
                Accessible.name: page.title
            }
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter

                NotificationBell {
                    objectName: "notificationBell"
                    visible: page.bell && page.signedIn
                }
                // Made only where it is shown: the administrator's pages on compact windows.
                Loader {
                    active: page.bell && page.isAdmin && Theme.isCompact
                    visible: active
                    sourceComponent: AppIconButton {
                        objectName: "accountButton"
                        tooltip: "Your profile"
                        onClicked: who.openProfile()
                        contentItem: Item {
                            PersonAvatar {
                                anchors.centerIn: parent
                                size: 32
                                personId: who.userId
                                initials: who.userInitials
                            }
                        }
                    }
                }
            }
        }
    }

    Item {
        id: bodyHolder
        // An action that takes away or disables the control with the keyboard focus (a row
        // answered, the content replaced) hands it to the next control of the page.
        FocusNeighbour.enabled: true
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
