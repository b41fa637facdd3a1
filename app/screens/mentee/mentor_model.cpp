/*
 * Turns each mentor summary into the values a card binds to: setMentors replaces the rows together
 * with one domain model per mentor, and data answers a role from the row's summary or its profile.
 * The areas come from that separate set of models, keyed by profile id, so rows and submodels have
 * to change through the same call.
 */
#include "screens/mentee/mentor_model.h"

#include "format/common_texts.h"
#include "screen_state/list_model_registry.h"
#include "screens/mentee/open_slots_text.h"

TANDREL_LIST_MODEL(MentorModel);

void MentorModel::setMentors(const QList<MentorSummary> &mentors)
{
    // The row change is handed over as a callback, so the replacement happens within the update of
    // the submodels and not beside it.
    m_domains.update(
        mentors, [this](const MentorSummary &mentor) { return keyOf(mentor); },
        [](const MentorSummary &mentor) { return mentor.domains; }, [&] { setRows(mentors); });
}

QVariant MentorModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const MentorSummary &mentor = m_rows.at(index.row());
    const Profile &profile = mentor.profile;
    switch (role) {
    case MentorIdRole:
        return profile.id;
    case NameRole:
        return profile.name;
    case InitialsRole:
        return PersonSummary::fromProfile(profile).initials();
    case RoleLineRole:
        return roleLine(profile);
    case BioRole:
        return profile.bio.value_or(QString());
    case DomainsRole:
        return QVariant::fromValue(domainsOf(profile.id));
    case HasDomainsRole:
        return !mentor.domains.isEmpty();
    case AverageRole:
        // An invalid QVariant reaches QML as undefined, which keeps "no ratings" apart from an
        // average of 0.
        return mentor.averageRating ? QVariant(*mentor.averageRating) : QVariant();
    case RatingCountRole:
        return int(mentor.ratingCount);
    case HasOpenSlotsRole:
        // The same threshold as in openSlotsText: 0 gives false here and "No open slots this week"
        // there.
        return mentor.openSlotsThisWeek >= 1;
    case SlotsTextRole:
        return openSlotsText(mentor.openSlotsThisWeek);
    case AccessibleLabelRole:
        return QStringLiteral("View ") + profile.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> MentorModel::roleNames() const
{
    return {
        { MentorIdRole, "mentorId" },
        { NameRole, "name" },
        { InitialsRole, "initials" },
        { RoleLineRole, "roleLine" },
        { BioRole, "bio" },
        { DomainsRole, "domains" },
        { HasDomainsRole, "hasDomains" },
        { AverageRole, "average" },
        { RatingCountRole, "ratingCount" },
        { HasOpenSlotsRole, "hasOpenSlots" },
        { SlotsTextRole, "slotsText" },
        { AccessibleLabelRole, "accessibleLabel" },
    };
}
