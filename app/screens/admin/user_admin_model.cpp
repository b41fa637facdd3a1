/*
 * Backs the administrators' list of users, turning each UserAdminView into texts, links and flags
 * by role. setUsers() replaces the rows together with the per-user domain models that DomainsRole
 * hands out. Busy marks live apart from the rows, in a set of user ids changed by setBusy() and
 * read by BusyRole, so they outlast a new list. The static text helpers work from their arguments
 * alone, and data() calls them on each read instead of storing the results.
 */
#include "screens/admin/user_admin_model.h"

#include "core/screen_context.h"
#include "enum_table.h"
#include "features/session_item.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "format/safe_link.h"
#include "screen_state/list_model_registry.h"

#include <QStringList>

TANDREL_LIST_MODEL(UserAdminModel);

void UserAdminModel::setUsers(const QList<UserAdminView> &users)
{
    // The row change is passed in as a callback, which lets m_domains decide when it happens
    // within its own update. The callback holds users by reference, so it must run before update()
    // returns.
    m_domains.update(
        users, [this](const UserAdminView &user) { return keyOf(user); },
        [](const UserAdminView &user) { return user.domains; }, [&] { setRows(users); });
}

void UserAdminModel::setBusy(const QString &userId, bool busy)
{
    // Setting the state a user already has does nothing, so repeated calls emit no extra
    // dataChanged.
    if (busy == m_busy.contains(userId)) return;
    if (busy)
        m_busy.insert(userId);
    else
        m_busy.remove(userId);
    const int row = rowOf(userId);
    // Only BusyRole is reported, which keeps the row's other bindings from being read again. A
    // user without a row is still marked, and the mark shows if the row arrives later.
    if (row >= 0) Q_EMIT dataChanged(index(row), index(row), { BusyRole });
}

const UserAdminView *UserAdminModel::find(const QString &userId) const
{
    const int row = rowOf(userId);
    // The pointer leads into m_rows, so it must not be kept across a change of the rows; nullptr
    // means the user is not in the list.
    return row >= 0 ? &m_rows.at(row) : nullptr;
}

QString UserAdminModel::accessibleLabelOf(const Profile &profile)
{
    return profile.name + QStringLiteral(", ") + roleLook(profile.role).label + QStringLiteral(", ")
        + profileStatusLook(profile.status).label;
}

QString UserAdminModel::appliedText(const Profile &profile, const Clock &clock)
{
    // An application with no recorded time gives an empty text. The clock is a parameter, so the
    // age is measured against the caller's idea of now.
    if (!profile.createdAt) return {};
    const QString date = Sast::date(*profile.createdAt);
    const QString ago = Sast::ago(*profile.createdAt, clock);
    // Past six days the age is the date itself.
    if (ago == date) return QStringLiteral("Applied ") + date;
    return QStringLiteral("Applied ") + date + QStringLiteral(" (") + ago + QLatin1Char(')');
}

QString UserAdminModel::experienceText(const Profile &profile)
{
    // This tests whether a number is stored, not whether it is above zero, so a stored 0 still
    // gets a text.
    if (!profile.experienceYears) return {};
    return plural(*profile.experienceYears, QStringLiteral("year")) + QStringLiteral(" experience");
}

QString UserAdminModel::interestsText(const QList<Domain> &domains)
{
    QStringList names;
    names.reserve(domains.size());
    for (const Domain &domain : domains)
        names.append(domain.name);
    // The names keep the order they came in: Maths and Physics give "Maths, Physics", and no
    // domains give an empty text.
    return names.join(QStringLiteral(", "));
}

QVariant UserAdminModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const UserAdminView &user = m_rows.at(index.row());
    const Profile &profile = user.profile;
    switch (role) {
    case UserIdRole:
        return profile.id;
    case NameRole:
        return profile.name;
    case PersonRole:
        return QVariant::fromValue(PersonItem(PersonSummary::fromProfile(profile)));
    case EmailRole:
        return profile.email.value_or(QString());
    case RoleNameRole:
        return enumName(profile.role);
    case StatusNameRole:
        return enumName(profile.status);
    case RoleLineRole:
        return roleLine(profile);
    case BioRole:
        return profile.bio.value_or(QString());
    case DomainsRole:
        // The nested model comes from m_domains by user id, while the two roles below read the
        // row's own list.
        return QVariant::fromValue(m_domains.of(profile.id));
    case HasDomainsRole:
        return !user.domains.isEmpty();
    case InterestsTextRole:
        return interestsText(user.domains);
    case SessionCountRole:
        return user.sessionCount;
    case SessionsTextRole:
        return plural(user.sessionCount, QStringLiteral("session"));
    case AccessibleLabelRole:
        return accessibleLabelOf(profile);
    case AppliedTextRole: {
        const ScreenContext context = ScreenContext::current();
        // Outside a valid screen context the system clock stands in, so the role still gives an
        // answer.
        return appliedText(profile, context.isValid() ? context.clock() : Clock::system());
    }
    case ExperienceTextRole:
        return experienceText(profile);
    case LinkedinUrlRole: {
        const std::optional<QUrl> link = safeWebLink(profile.linkedinUrl);
        // Only a link that safeWebLink() accepts is offered for opening, percent-encoded so that a
        // space becomes %20.
        return link ? link->toString(QUrl::FullyEncoded) : QString();
    }
    case LinkedinTextRole: {
        const QString stored = profile.linkedinUrl.value_or(QString());
        // The counterpart of LinkedinUrlRole: a stored value that is not accepted as a link is
        // shown as plain text, exactly as stored. At most one of the two roles is filled, so a
        // card never shows both.
        if (stored.trimmed().isEmpty() || safeWebLink(profile.linkedinUrl)) return QString();
        return stored;
    }
    case BusyRole:
        return m_busy.contains(profile.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> UserAdminModel::roleNames() const
{
    // These are the names delegates bind to, and each role here has its case in data(). Renaming
    // one breaks its bindings at run time, not at build time.
    return {
        { UserIdRole, "userId" },
        { NameRole, "name" },
        { PersonRole, "person" },
        { EmailRole, "email" },
        { RoleNameRole, "roleName" },
        { StatusNameRole, "statusName" },
        { RoleLineRole, "roleLine" },
        { BioRole, "bio" },
        { DomainsRole, "domains" },
        { HasDomainsRole, "hasDomains" },
        { InterestsTextRole, "interestsText" },
        { SessionCountRole, "sessionCount" },
        { SessionsTextRole, "sessionsText" },
        { AccessibleLabelRole, "accessibleLabel" },
        { AppliedTextRole, "appliedText" },
        { ExperienceTextRole, "experienceText" },
        { LinkedinUrlRole, "linkedinUrl" },
        { LinkedinTextRole, "linkedinText" },
        { BusyRole, "busy" },
    };
}
