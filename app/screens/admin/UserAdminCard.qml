// One user as an administration list shows them on narrow content: avatar, name, e-mail
// address, role, status and sessions, and a chevron; the whole card is one button.
import QtQuick
import QtQuick.Layouts
import Tandrel

SurfaceCard {
    id: card

    // A personItem.
    property var person
    property string name
    property string email
    property string roleName
    property string statusName
    property string sessionsText

    clickable: true

    RowLayout {
        spacing: Theme.spacing.medium

        PersonAvatar {
            Layout.alignment: Qt.AlignTop
            person: card.person
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing.hairline

            AppText {
                Layout.fillWidth: true
                text: card.name
                textStyle: Theme.type.titleMedium
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
            AppText {
                Layout.fillWidth: true
                visible: card.email !== ""
                text: card.email
                textStyle: Theme.type.bodyMedium
                color: Theme.scheme.onSurfaceVariant
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
            Flow {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacing.small
                spacing: Theme.spacing.small

                RolePill {
                    role: card.roleName
                }
                ProfileStatusPill {
                    status: card.statusName
                }
                AppText {
                    height: 24
                    text: card.sessionsText
                    textStyle: Theme.type.labelMedium
                    color: Theme.scheme.onSurfaceVariant
                    Accessible.ignored: true
                }
            }
        }
        Icon {
            name: "chevron_right"
            size: 24
        }
    }
}
