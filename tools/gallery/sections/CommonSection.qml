// The small display parts every screen is built from: buttons, chips, pills, headers,
// ratings, tags, people, badges, panels and cards.
import QtQuick
import QtQuick.Layouts
import Tandrel
import ".."

Column {
    id: section
    spacing: Theme.spacing.large

    Flow {
        width: section.width
        spacing: Theme.spacing.medium
        BrandButton { text: "Book a session"; iconName: "event_available" }
        BrandButton { text: "Saving"; busy: true }
        BrandButton { text: "No action"; actionGiven: false }
        BusyButton { width: 300; text: "Sign in" }
    }
    Flow {
        width: section.width
        spacing: Theme.spacing.small
        AppChip { kind: "action"; iconName: "tune"; text: "Interests (1)" }
        AppChip { kind: "filter"; text: "Open slots this week"; selected: true }
        AppChip { kind: "filter"; text: "Design" }
        AppChip { kind: "choice"; text: "Upcoming"; selected: true; tapHeight: 48 }
        AppChip { kind: "input"; text: "Data"; removeTip: "Remove Data filter" }
        AppChip { kind: "filter"; text: "Not now"; selected: true; enabled: false }
        SlotChip { label: "09:00–10:00"; selected: true }
        SlotChip { label: "11:00–12:00"; extra: true }
    }
    Flow {
        width: section.width
        spacing: Theme.spacing.small
        SessionStatusPill { status: "pending" }
        SessionStatusPill { status: "confirmed" }
        SessionStatusPill { status: "inProgress" }
        SessionStatusPill { status: "completed" }
        SessionStatusPill { status: "cancelled" }
        SessionStatusPill { status: "noShow" }
        ProfileStatusPill { status: "pending" }
        ProfileStatusPill { status: "verified" }
        ProfileStatusPill { status: "active" }
        ProfileStatusPill { status: "suspended" }
        RolePill { role: "mentor" }
        RolePill { role: "admin" }
        Tag { text: "Data science" }
        LiveDot { size: 8 }
    }
    SectionHeader { width: section.width; title: "Reviews"; count: 0; subtitle: "What mentees said"
        AppButton { text: "See all"; kind: "text" } }
    Row {
        spacing: Theme.spacing.wide
        StarRow { rating: 3; starSize: 20 }
        RatingBadge { average: 4.26; count: 1 }
        RatingBadge { average: 4.26; count: 12; large: true }
        RatingBadge { count: 0 }
    }
    DomainTags { width: 400; maxShown: 3; domains: ListModel {
        ListElement { name: "Data" } ListElement { name: "Design" } ListElement { name: "Finance" }
        ListElement { name: "Law" } ListElement { name: "Media" } } }
    PersonHeader { width: 400; person: ({id: "p1", name: "Ayanda Dlamini", initials: "AD"}); subtitle: "Engineer at Acme"
        RolePill { role: "mentor" } }
    Row {
        spacing: Theme.spacing.medium
        PersonAvatar { person: ({id: "p2", initials: "LK"}); size: 72 }
        PersonAvatar { personId: "p3"; initials: "W"; size: 32 }
        IconBadge { iconName: "videocam"; size: 40 }
    }
    InfoRow { width: 300; iconName: "schedule"; label: "Duration"; value: "60 minutes" }
    InsetPanel { width: 400; text: "The mentee asked to move the session to next week." }
    Row {
        spacing: Theme.spacing.large
        SurfaceCard { width: 200; AppText { text: "Card" } }
        SurfaceCard { width: 200; clickable: true; accessibleLabel: "Open"; AppText { text: "Tappable card" } }
    }
}
