// The privacy notice under the Protection of Personal Information Act, in four sections:
// each a heading, 4 px, the paragraph, and 16 px below.
import QtQuick
import Tandrel

Column {
    id: body

    readonly property var sections: [
        { heading: "Who we are",
          text: "Tandrel is run by Quorvane in Velmar. We are the responsible party for the personal information you give us, as defined in the Protection of Personal Information Act (POPIA)." },
        { heading: "What we collect",
          text: "Your name, email address, province, interests and the profile details you choose to share. For mentors, also your company, job title, experience and LinkedIn link." },
        { heading: "Why we collect it",
          text: "To match mentees with mentors, arrange sessions, run in-app chat and video calls, and keep the platform safe. Admins review mentor applications and can read session chats to handle reports." },
        { heading: "Your rights",
          text: "You can see, correct or ask us to delete your information at any time. Contact Quorvane and we will respond within a reasonable time." }
    ]

    Repeater {
        model: body.sections

        Column {
            required property var modelData
            width: body.width
            bottomPadding: Theme.spacing.large

            AppText {
                width: parent.width
                text: modelData.heading
                textStyle: Theme.type.titleSmall
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item { width: 1; height: 4 }
            AppText {
                width: parent.width
                text: modelData.text
                textStyle: Theme.type.bodyMedium
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignTop
            }
        }
    }
}
