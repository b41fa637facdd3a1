// Organisations, cohorts, members, matches, at-risk mentees and member import in the demo backend.
#include "mock/mock_tandrel_repository.h"

#include "csv_import.h"
#include "failures.h"
#include "mock/report_people.h"
#include "refusal_texts.h"
#include "shared_sentences.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// Both patterns must cover the whole value: anchoredPattern also refuses a trailing line
// break, which a plain "$" would let through.
const QRegularExpression &emailPattern()
{
    // Built once on first use. Both sides exclude "@" and white space, so exactly one "@" is
    // accepted: "a@b" passes, "a@b@c" and "a b@c" fail. The Unicode option widens \s beyond ASCII,
    // so a no-break space is refused too.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[^@\\s]+@[^@\\s]+")),
        QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression &slugPattern()
{
    // Only lower-case ASCII letters, digits and hyphens count, so "ab-1" passes while "Ab" and the
    // one-letter "a" fail. A hyphen at either end is accepted.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9-]{2,60}")));
    return re;
}

bool isEmail(const QString &text)
{
    return emailPattern().match(text).hasMatch();
}

QString cleanEmail(const QString &email)
{
    return email.trimmed().toLower();
}

// Marked noreturn because callers go straight on after the check and rely on it having passed, for
// example before dereferencing a cohort or changing the store.
[[noreturn]] void denied()
{
    throw RuleViolation(Refusal::permissionDenied);
}

// Newest first; records without a creation time go last.
template<typename T> void sortNewestFirst(QList<T> &records)
{
    // The sort is stable, so records with the same creation time keep their stored order instead
    // of changing places between calls.
    std::stable_sort(records.begin(), records.end(),
        [](const T &a, const T &b) { return a.createdAt > b.createdAt; });
}

} // namespace

// --- organisations -----------------------------------------------------------------------

QCoro::Task<QList<Organisation>> MockTandrelRepository::myOrganisations()
{
    return _list([this] {
        const Profile me = _requireMe();
        const bool admin = me.role == UserRole::admin;
        QSet<QString> granted;
        // Grants are gathered into a set first, so each organisation below needs one lookup
        // instead of another scan of the grants.
        for (const OrgAdmin &grant : m_data.orgAdmins)
            if (grant.userId == me.id) granted.insert(grant.orgId);
        QList<Organisation> out;
        // Inactive organisations are left out for platform admins as well; the admin role only
        // replaces the need for a grant.
        for (const Organisation &org : m_data.organisations)
            if (org.isActive && (admin || granted.contains(org.id))) out.append(org);
        // QString's "<" compares code units, not by locale, so "Zeta" sorts before "alpha".
        std::stable_sort(out.begin(), out.end(),
            [](const Organisation &a, const Organisation &b) { return a.name < b.name; });
        return out;
    });
}

QCoro::Task<OrgOverview> MockTandrelRepository::orgOverview(QString orgId)
{
    return _call([this, orgId] {
        const Profile me = _requireMe();
        // The permission check comes before the lookup, so a caller without rights gets the same
        // refusal whether or not the organisation exists.
        if (!_manages(orgId, me))
            failWith(Refusal::forbiddenRole, sharedSentence(SharedSentence::notOrgAdmin));
        const auto org = std::find_if(m_data.organisations.cbegin(), m_data.organisations.cend(),
            [&](const Organisation &o) { return o.id == orgId; });
        if (org == m_data.organisations.cend()) failWith(Refusal::orgNotFound);

        OrgOverview overview;
        overview.organisation = *org;

        // Positions into the profile list, built once so that each grant below is resolved without
        // a scan. They hold only while the list stays unchanged, which is the case here as this
        // call just reads.
        const QHash<QString, qsizetype> profiles = _profileIndex();
        QList<OrgAdmin> grants;
        for (const OrgAdmin &grant : m_data.orgAdmins)
            if (grant.orgId == orgId) grants.append(grant);
        // Oldest grant first, the reverse of the cohort order below.
        std::stable_sort(grants.begin(), grants.end(),
            [](const OrgAdmin &a, const OrgAdmin &b) { return a.createdAt < b.createdAt; });
        for (const OrgAdmin &grant : grants) {
            // A grant whose user has no profile makes the whole overview fail with userNotFound;
            // it is not skipped.
            const Profile &person = _indexedProfile(profiles, grant.userId);
            overview.admins.append(
                OrgAdminSummary { person.id, person.name, person.role, person.photoUrl });
        }

        QList<Cohort> cohorts;
        // This set of active cohorts of the organisation filters the member, match and session
        // counts below, so nothing from an inactive cohort enters the totals.
        QSet<QString> cohortIds;
        for (const Cohort &c : m_data.cohorts) {
            if (c.orgId == orgId && c.isActive) {
                cohorts.append(c);
                cohortIds.insert(c.id);
            }
        }
        sortNewestFirst(cohorts);

        QHash<QString, qint64> memberCounts;
        for (const CohortMember &m : m_data.cohortMembers) {
            if (!cohortIds.contains(m.cohortId)) continue;
            ++memberCounts[m.cohortId];
            // These totals count memberships, not people: someone who is a mentor in two active
            // cohorts adds two to mentorCount.
            if (m.memberRole == CohortRole::mentor)
                ++overview.stats.mentorCount;
            else
                ++overview.stats.menteeCount;
        }
        QHash<QString, qint64> assignmentCounts;
        for (const CohortAssignment &a : m_data.assignments)
            if (cohortIds.contains(a.cohortId)) ++assignmentCounts[a.cohortId];
        // value() yields 0 for a cohort that got no entry in the count maps, so empty cohorts
        // still appear in the list.
        for (const Cohort &c : cohorts)
            overview.cohorts.append(
                CohortSummary { c, memberCounts.value(c.id), assignmentCounts.value(c.id) });

        for (const Session &s : m_data.sessions) {
            // The cohort is optional on a session; the first test must precede the dereference and
            // drops sessions held outside any cohort.
            if (!s.cohortId || !cohortIds.contains(*s.cohortId)) continue;
            ++overview.stats.totalSessions;
            if (s.status == SessionStatus::completed) ++overview.stats.completedSessions;
        }
        return overview;
    });
}

QCoro::Task<Organisation> MockTandrelRepository::createOrganisation(OrganisationInput input)
{
    return _call([this, input] {
        _requirePlatformAdmin();
        // Length is counted in UTF-16 units with both ends included, so 2 and 120 pass while 1 and
        // 121 fail. A character outside the basic plane counts as two.
        if (input.name.size() < 2 || input.name.size() > 120)
            failConstraint(QStringLiteral("chk_orgs_name_len"));
        if (!slugPattern().match(input.slug).hasMatch())
            failConstraint(QStringLiteral("chk_orgs_slug"));
        // The address is checked and stored as given, without cleanEmail, so one with surrounding
        // spaces is refused here instead of being trimmed.
        if (!isEmail(input.contactEmail)) failConstraint(QStringLiteral("chk_orgs_email"));
        // The search covers inactive organisations too, so their slugs stay taken. Exact
        // comparison is enough because the pattern above admits no upper-case letters.
        for (const Organisation &o : m_data.organisations)
            if (o.slug == input.slug) failConstraint(QStringLiteral("organisations_slug_key"));
        Organisation org;
        // The id is drawn only after the checks have passed, so a refused input uses up no id and
        // leaves the store as it was.
        org.id = _newId(QStringLiteral("0a100000"));
        org.name = input.name;
        org.slug = input.slug;
        org.contactEmail = input.contactEmail;
        org.isActive = true;
        m_data.organisations.append(org);
        return org;
    });
}

QCoro::Task<OrgAdminEntry> MockTandrelRepository::addOrgAdmin(OrgAdminInput input)
{
    return _call([this, input] {
        const Profile admin = _requireAdmin();
        const bool orgExists
            = std::any_of(m_data.organisations.cbegin(), m_data.organisations.cend(),
                [&](const Organisation &o) { return o.id == input.orgId; });
        if (!orgExists) failWith(Refusal::orgNotFound);
        // Cleaned before it is checked, so surrounding spaces and capitals are forgiven; the
        // refusal text below then shows the cleaned address.
        const QString email = cleanEmail(input.email);
        if (!isEmail(email)) failWith(Refusal::invalidEmail);
        // Profiles without an e-mail are passed over, and if several share an address the first
        // stored one is taken.
        const auto person = std::find_if(m_data.profiles.cbegin(), m_data.profiles.cend(),
            [&](const Profile &p) { return p.email && p.email->toLower() == email; });
        if (person == m_data.profiles.cend())
            failWith(Refusal::noAccount,
                QStringLiteral("No account found for ") + email + QStringLiteral("."));
        const Profile granted = *person;
        // This looks at grants alone, so a platform admin without a grant for this organisation
        // can still be given one. The refusal keeps a second grant for the same person and
        // organisation from being added here.
        if (_isOrgAdmin(input.orgId, granted)) failWith(Refusal::alreadyOrgAdmin);

        (void)_newId(
            QStringLiteral("0a500000")); // grants keep no id, but the draw is part of the scheme
        OrgAdmin grant;
        grant.orgId = input.orgId;
        grant.userId = granted.id;
        grant.createdAt = _now();
        m_data.orgAdmins.append(grant);
        _audit(admin, granted.id, QStringLiteral("org_admin_granted"),
            QJsonObject { { QStringLiteral("org_id"), input.orgId } });
        return OrgAdminEntry { PersonSummary::fromProfile(granted) };
    });
}

// --- cohorts -----------------------------------------------------------------------------

QCoro::Task<QList<Cohort>> MockTandrelRepository::myCohorts()
{
    return _list([this] {
        const Profile me = _requireMe();
        QSet<QString> mine;
        // Membership alone decides here: a platform or organisation admin sees just the cohorts
        // they belong to, and inactive cohorts are included.
        for (const CohortMember &m : m_data.cohortMembers)
            if (m.profileId == me.id) mine.insert(m.cohortId);
        QList<Cohort> out;
        for (const Cohort &c : m_data.cohorts)
            if (mine.contains(c.id)) out.append(c);
        sortNewestFirst(out);
        return out;
    });
}

QCoro::Task<Cohort> MockTandrelRepository::getCohort(QString cohortId)
{
    return _call([this, cohortId] {
        const Profile me = _requireMe();
        const std::optional<Cohort> cohort = _findCohort(cohortId);
        // A missing cohort and one the caller may not see give the same refusal, so the answer
        // does not reveal that a hidden cohort exists.
        if (!cohort || !(_manages(cohort->orgId, me) || _isMember(cohort->id, me)))
            failWith(Refusal::cohortNotFound);
        return *cohort;
    });
}

QCoro::Task<Cohort> MockTandrelRepository::createCohort(CohortInput input)
{
    return _call([this, input] {
        _requireOrgManager(input.orgId);
        const bool orgExists
            = std::any_of(m_data.organisations.cbegin(), m_data.organisations.cend(),
                [&](const Organisation &o) { return o.id == input.orgId; });
        // A platform admin passes the check above for any id, even one that matches no
        // organisation, so existence has to be tested separately.
        if (!orgExists) failWith(Refusal::orgNotFound);
        if (input.name.size() < 2 || input.name.size() > 120)
            failConstraint(QStringLiteral("chk_cohorts_name_len"));
        // A missing description is accepted; a given one may have up to 500 UTF-16 units, so 500
        // passes and 501 fails.
        if (input.description && input.description->size() > 500)
            failConstraint(QStringLiteral("chk_cohorts_desc_len"));
        Cohort cohort;
        cohort.id = _newId(QStringLiteral("0a200000"));
        cohort.orgId = input.orgId;
        cohort.name = input.name;
        cohort.description = input.description;
        cohort.isActive = true;
        cohort.createdAt = _now();
        m_data.cohorts.append(cohort);
        return cohort;
    });
}

QCoro::Task<CohortStats> MockTandrelRepository::cohortStats(QString cohortId)
{
    return _call([this, cohortId] {
        const Cohort cohort = _requireCohortManager(cohortId).second;
        CohortStats stats;
        // Pointers into the member list, kept for the pass over mentees below. They would dangle
        // if members were added or removed before then, so nothing in this call may change that
        // list.
        QList<const CohortMember *> mentees;
        for (const CohortMember &m : m_data.cohortMembers) {
            if (m.cohortId != cohort.id) continue;
            if (m.memberRole == CohortRole::mentor) {
                ++stats.mentorCount;
            } else {
                ++stats.menteeCount;
                mentees.append(&m);
            }
        }
        for (const CohortAssignment &a : m_data.assignments)
            if (a.cohortId == cohort.id) ++stats.totalAssignments;

        // These feed the integer rounding below. With 1 of 8 completed, (200 + 8) / 16 gives 13;
        // with 1 of 3, (200 + 3) / 6 gives 33. A total of zero is handled apart to avoid dividing
        // by it.
        qint64 total = 0;
        qint64 completed = 0;
        QSet<QString> menteesWithSessions;
        for (const Session &s : m_data.sessions) {
            // An empty cohort id compares unequal to any value, so sessions outside a cohort drop
            // out without a separate test.
            if (s.cohortId != cohort.id) continue;
            ++total;
            if (s.status == SessionStatus::completed) ++completed;
            // Any status counts, so a mentee whose sessions were all left uncompleted is still not
            // listed as having none.
            menteesWithSessions.insert(s.menteeId);
        }
        // Whole percentage, halves rounded up (away from zero for these non-negative counts).
        stats.completionRate = total == 0 ? 0 : (completed * 200 + total) / (2 * total);

        const QHash<QString, qsizetype> profiles = _profileIndex();
        for (const CohortMember *m : mentees)
            if (!menteesWithSessions.contains(m->profileId))
                stats.menteesWithNoSessions.append(
                    report_people::idNamePhoto(_indexedProfile(profiles, m->profileId)));
        std::stable_sort(stats.menteesWithNoSessions.begin(), stats.menteesWithNoSessions.end(),
            [](const PersonSummary &a, const PersonSummary &b) { return a.name < b.name; });
        return stats;
    });
}

QCoro::Task<QList<CohortRosterEntry>> MockTandrelRepository::cohortMembers(QString cohortId)
{
    return _list([this, cohortId] {
        const Profile me = _requireMe();
        QList<CohortRosterEntry> out;
        const std::optional<Cohort> cohort = _findCohort(cohortId);
        // An unknown cohort or a caller without access yields an empty list, where getCohort
        // refuses with an error.
        if (!cohort || !(_manages(cohort->orgId, me) || _isMember(cohort->id, me))) return out;
        const QHash<QString, qsizetype> profiles = _profileIndex();
        for (const CohortMember &m : m_data.cohortMembers)
            if (m.cohortId == cohort->id)
                out.append(CohortRosterEntry {
                    m, PersonSummary::fromProfile(_indexedProfile(profiles, m.profileId)) });
        std::stable_sort(
            out.begin(), out.end(), [](const CohortRosterEntry &a, const CohortRosterEntry &b) {
                const bool aMentor = a.member.memberRole == CohortRole::mentor;
                const bool bMentor = b.member.memberRole == CohortRole::mentor;
                // When the roles differ, the answer is true exactly if the first entry is the
                // mentor, which puts mentors before mentees; names decide only within one role.
                if (aMentor != bMentor) return aMentor;
                return a.person.name < b.person.name;
            });
        return out;
    });
}

QCoro::Task<QList<CohortAssignmentView>> MockTandrelRepository::cohortAssignments(QString cohortId)
{
    return _list([this, cohortId] {
        const Profile me = _requireMe();
        QList<CohortAssignmentView> out;
        const std::optional<Cohort> cohort = _findCohort(cohortId);
        // An unknown cohort gives an empty list, the same result that an outsider gets from the
        // filter below.
        if (!cohort) return out;
        const bool manager = _manages(cohort->orgId, me);
        const QHash<QString, qsizetype> profiles = _profileIndex();
        for (const CohortAssignment &a : m_data.assignments) {
            if (a.cohortId != cohort->id) continue;
            // Someone who does not manage the organisation sees only matches they take part in, as
            // mentor or mentee. The test uses profile ids, not member ids.
            if (!manager && a.mentorId != me.id && a.menteeId != me.id) continue;
            out.append(CohortAssignmentView { a,
                PersonSummary::fromProfile(_indexedProfile(profiles, a.mentorId)),
                PersonSummary::fromProfile(_indexedProfile(profiles, a.menteeId)) });
        }
        return out;
    });
}

QCoro::Task<QList<AtRiskMentee>> MockTandrelRepository::cohortAtRisk(QString cohortId)
{
    return _list([this, cohortId] {
        const Profile me = _requireMe();
        const std::optional<Cohort> cohort = _findCohort(cohortId);
        // A caller who manages at least one organisation, or is a platform admin, is told that the
        // cohort is missing; anyone else gets the role refusal, which is also what they would get
        // for an existing cohort.
        if (!cohort)
            failWith(_managesSomething(me) ? Refusal::cohortNotFound : Refusal::forbiddenRole);
        if (!_manages(cohort->orgId, me)) failWith(Refusal::forbiddenRole);

        // Read once, so both limits and the fallback join date of every member are measured from
        // the same moment.
        const Instant now = _now();
        const Instant sessionLimit = now.addDays(-14);
        const Instant logLimit = now.addDays(-30);

        // Latest completed session and latest confirmed log per mentee, one pass each.
        QHash<QString, Instant> lastSession;
        for (const Session &s : m_data.sessions) {
            if (s.status != SessionStatus::completed || s.cohortId != cohort->id) continue;
            // The end time is preferred and the planned time stands in for it. A completed session
            // with neither cannot be dated and counts for nothing.
            const std::optional<Instant> at = s.endedAt ? s.endedAt : s.scheduledAt;
            if (!at) continue;
            // Keeps the latest time per mentee whatever the stored order of the sessions: the
            // first one seen is inserted, a later time replaces it, an earlier one is ignored.
            auto it = lastSession.find(s.menteeId);
            if (it == lastSession.end())
                lastSession.insert(s.menteeId, *at);
            else if (*at > *it)
                *it = *at;
        }
        QHash<QString, Instant> lastConfirmed;
        for (const SessionLog &log : m_data.sessionLogs) {
            // Logs count by the time the mentee confirmed them; an unconfirmed log does not help
            // the mentee, however recent it is.
            if (!log.menteeConfirmedAt || log.cohortId != cohort->id) continue;
            auto it = lastConfirmed.find(log.menteeId);
            if (it == lastConfirmed.end())
                lastConfirmed.insert(log.menteeId, *log.menteeConfirmedAt);
            else if (*log.menteeConfirmedAt > *it)
                *it = *log.menteeConfirmedAt;
        }
        QHash<QString, QString> firstMentor; // mentee profile id → mentor of the first match
        // The contains() test makes the first stored match win; a plain insert would overwrite it
        // with the last.
        for (const CohortAssignment &a : m_data.assignments)
            if (a.cohortId == cohort->id && !firstMentor.contains(a.menteeId))
                firstMentor.insert(a.menteeId, a.mentorId);

        const QHash<QString, qsizetype> profiles = _profileIndex();
        QList<AtRiskMentee> out;
        for (const CohortMember &m : m_data.cohortMembers) {
            if (m.cohortId != cohort->id || m.memberRole != CohortRole::mentee) continue;
            // Without a join date the member counts as joined just now, which lies after both
            // limits, so neither reason can apply. Entries that reach the result therefore carry a
            // real join date.
            const Instant joined = m.addedAt.value_or(now);
            const auto sessionIt = lastSession.constFind(m.profileId);
            const std::optional<Instant> session
                = sessionIt == lastSession.cend() ? std::nullopt : std::optional(*sessionIt);
            const auto logIt = lastConfirmed.constFind(m.profileId);
            const std::optional<Instant> confirmed
                = logIt == lastConfirmed.cend() ? std::nullopt : std::optional(*logIt);

            QList<AtRiskReason> reasons;
            // New members get 14 days of grace. Someone who joined 20 days ago without a session
            // or log gets noSession but not noConfirmedLog, whose limit is 30 days. At the
            // boundary, joining exactly 14 days ago is not yet a risk, while a last session
            // exactly 14 days old is.
            if (joined < sessionLimit && (!session || *session <= sessionLimit))
                reasons.append(AtRiskReason::noSession);
            if (joined < logLimit && (!confirmed || *confirmed <= logLimit))
                reasons.append(AtRiskReason::noConfirmedLog);
            if (reasons.isEmpty()) continue;

            const Profile &person = _indexedProfile(profiles, m.profileId);
            AtRiskMentee entry;
            entry.id = person.id;
            entry.name = person.name;
            entry.photoUrl = person.photoUrl;
            // A mentee without a match is still reported, with no mentor name filled in.
            const auto mentorIt = firstMentor.constFind(m.profileId);
            if (mentorIt != firstMentor.cend())
                entry.mentorName = _indexedProfile(profiles, *mentorIt).name;
            entry.joinedAt = joined;
            entry.lastSessionAt = session;
            entry.lastConfirmedLogAt = confirmed;
            entry.reasons = reasons;
            out.append(entry);
        }
        // After the mentees with no session, the one whose last session is longest ago comes
        // first; names settle equal times.
        std::stable_sort(out.begin(), out.end(), [](const AtRiskMentee &a, const AtRiskMentee &b) {
            if (a.lastSessionAt != b.lastSessionAt)
                return a.lastSessionAt < b.lastSessionAt; // none first
            return a.name < b.name;
        });
        return out;
    });
}

// --- members and matches -----------------------------------------------------------------

QCoro::Task<CohortMember> MockTandrelRepository::addCohortMemberByEmail(
    QString cohortId, QString email, CohortRole role)
{
    return _call([this, cohortId, email, role] {
        // Rights are checked before the address is looked at, so a caller who does not manage the
        // cohort cannot use this to find out which addresses have accounts.
        const Cohort cohort = _requireCohortManager(cohortId).second;
        const QString cleaned = cleanEmail(email);
        if (!isEmail(cleaned)) failWith(Refusal::invalidEmail);
        const auto account = std::find_if(m_data.profiles.cbegin(), m_data.profiles.cend(),
            [&](const Profile &p) { return p.email && p.email->toLower() == cleaned; });
        if (account == m_data.profiles.cend())
            failWith(Refusal::noAccount,
                QStringLiteral("No account found for ") + cleaned
                    + QStringLiteral(". Use CSV import to create new accounts."));
        // The duplicate check sits in _addMember, so adding an existing member is refused there,
        // even when the requested role differs.
        return _addMember(cohort.id, account->id, role);
    });
}

QCoro::Task<> MockTandrelRepository::removeCohortMember(QString memberId)
{
    return _call([this, memberId] {
        const Profile me = _requireMe();
        const auto member = std::find_if(m_data.cohortMembers.cbegin(), m_data.cohortMembers.cend(),
            [&](const CohortMember &m) { return m.id == memberId; });
        // Removing an unknown member succeeds without doing anything, so repeating a removal is
        // harmless. This comes before the rights check, since without the member there is no
        // cohort to check against.
        if (member == m_data.cohortMembers.cend()) return;
        const std::optional<Cohort> cohort = _findCohort(member->cohortId);
        // The iterator is last used just above; the removal below invalidates it, so the cohort
        // must be looked up and the rights checked first.
        if (!cohort || !_manages(cohort->orgId, me)) denied();
        m_data.cohortMembers.removeIf([&](const CohortMember &m) { return m.id == memberId; });
        // Matches refer to members by id, so those naming this member on either side go too. Left
        // behind, they would still count towards the mentor's load and the match totals.
        m_data.assignments.removeIf([&](const CohortAssignment &a) {
            return a.mentorMemberId == memberId || a.menteeMemberId == memberId;
        });
    });
}

QCoro::Task<CohortAssignment> MockTandrelRepository::createAssignment(AssignmentInput input)
{
    return _call([this, input] {
        const Cohort cohort = _requireCohortManager(input.cohortId).second;
        // Id, cohort and role must all fit, so a member of another cohort or one with the wrong
        // role counts as not found. The pointers returned stay valid because this call does not
        // change the member list.
        const auto memberOf
            = [&](const QString &memberId, CohortRole role) -> const CohortMember * {
            for (const CohortMember &m : m_data.cohortMembers)
                if (m.id == memberId && m.cohortId == cohort.id && m.memberRole == role) return &m;
            return nullptr;
        };
        const CohortMember *mentor = memberOf(input.mentorMemberId, CohortRole::mentor);
        if (!mentor) failWith(Refusal::mentorMemberNotFound);
        const CohortMember *mentee = memberOf(input.menteeMemberId, CohortRole::mentee);
        if (!mentee) failWith(Refusal::menteeMemberNotFound);
        // _addMember allows one membership per person and cohort, so this matters for stored data
        // in which one person holds both roles.
        if (mentor->profileId == mentee->profileId) failWith(Refusal::samePerson);

        qint64 mentorLoad = 0;
        bool menteeTaken = false;
        for (const CohortAssignment &a : m_data.assignments) {
            if (a.cohortId != cohort.id) continue;
            if (a.mentorMemberId == mentor->id) ++mentorLoad;
            if (a.menteeMemberId == mentee->id) menteeTaken = true;
        }
        // No limit is applied when maxMentees is unset. With a limit of 3, a mentor who has 2
        // mentees may take another and one who has 3 is refused. A full mentor is reported before
        // an already matched mentee.
        if (mentor->maxMentees && mentorLoad >= *mentor->maxMentees)
            failWith(Refusal::mentorAtCapacity,
                QStringLiteral("Mentor ") + _profile(mentor->profileId).name
                    + QStringLiteral(" has reached their mentee limit of ")
                    + QString::number(*mentor->maxMentees) + QStringLiteral("."));
        // A mentee has at most one match per cohort, even with the same mentor; the old match must
        // be removed before a new one is made.
        if (menteeTaken) failWith(Refusal::alreadyAssigned);

        CohortAssignment assignment;
        assignment.id = _newId(QStringLiteral("0a400000"));
        assignment.cohortId = cohort.id;
        // Both kinds of id are stored because both are used: removeCohortMember finds matches by
        // member id, while cohortAssignments and cohortAtRisk work with profile ids.
        assignment.mentorMemberId = mentor->id;
        assignment.menteeMemberId = mentee->id;
        assignment.mentorId = mentor->profileId;
        assignment.menteeId = mentee->profileId;
        assignment.createdAt = _now();
        m_data.assignments.append(assignment);
        return assignment;
    });
}

QCoro::Task<> MockTandrelRepository::removeAssignment(QString assignmentId)
{
    return _call([this, assignmentId] {
        const Profile me = _requireMe();
        const auto assignment = std::find_if(m_data.assignments.cbegin(), m_data.assignments.cend(),
            [&](const CohortAssignment &a) { return a.id == assignmentId; });
        // An unknown id is accepted quietly, as in removeCohortMember, so a repeated removal does
        // not fail.
        if (assignment == m_data.assignments.cend()) return;
        const std::optional<Cohort> cohort = _findCohort(assignment->cohortId);
        if (!cohort || !_manages(cohort->orgId, me)) denied();
        m_data.assignments.removeIf(
            [&](const CohortAssignment &a) { return a.id == assignmentId; });
    });
}

QCoro::Task<CsvImportResult> MockTandrelRepository::importCohortCsv(QString cohortId, QString csv)
{
    return _call([this, cohortId, csv] {
        const Cohort cohort = _requireCohortManager(cohortId).second;
        if (!cohort.isActive) throw RuleViolation(Refusal::cohortNotActive);
        CsvParseOutcome parsed;
        try {
            // A file that cannot be read at all ends the call with a refusal carrying the parser's
            // message. Problems in single rows come back in the outcome instead and are handled
            // below.
            parsed = parseCohortCsv(csv);
        } catch (const CsvFileError &error) {
            throw RuleViolation(Refusal::unreadableFile, error.message());
        }

        CsvImportResult result;
        result.totalRows = parsed.dataRows;
        // One faulty row stops the whole import before anything is stored, and only the parser's
        // problems are returned. The caller can correct the file and send all of it again.
        if (!parsed.isClean()) {
            result.imported = false;
            result.rows = parsed.problems;
            return result;
        }

        // Accounts by lower-cased e-mail, the first profile winning; kept up to date as rows
        // create accounts.
        QHash<QString, QString> accounts;
        for (const Profile &p : m_data.profiles) {
            if (!p.email) continue;
            const QString key = p.email->toLower();
            if (!accounts.contains(key)) accounts.insert(key, p.id);
        }

        const Instant now = _now();
        for (const CsvMemberRow &row : parsed.members) {
            CsvRowResult rowResult;
            rowResult.row = row.row;
            rowResult.email = row.email;
            // Each row has its own try, so a RuleViolation marks that row as failed and the loop
            // goes on. Rows already applied stay applied.
            try {
                const auto account = accounts.constFind(row.email);
                if (account == accounts.cend()) {
                    Profile p;
                    p.id = _newId(QStringLiteral("a9000000"));
                    const bool mentor = row.role == CohortRole::mentor;
                    p.role = mentor ? UserRole::mentor : UserRole::mentee;
                    // A mentor account created by import starts as pending, a mentee account as
                    // active.
                    p.status = mentor ? ProfileStatus::pending : ProfileStatus::active;
                    p.name = row.name;
                    p.email = row.email;
                    p.bio = row.bio;
                    p.jobTitle = row.jobTitle;
                    p.company = row.company;
                    p.experienceYears = row.experienceYears;
                    p.linkedinUrl = row.linkedinUrl;
                    p.province = row.province;
                    p.rightToDelete = false;
                    p.createdAt = now;
                    p.updatedAt = now;
                    // The profile is stored and entered in the map before the membership is made.
                    // If the same address comes again in the file, the later row finds this
                    // account and is refused as already a member instead of creating a second
                    // profile.
                    m_data.profiles.append(p);
                    accounts.insert(row.email, p.id);
                    _addMember(cohort.id, p.id, row.role);
                    rowResult.status = CsvRowStatus::created;
                } else {
                    // For an existing account only the membership is added; the name, bio and
                    // other details in the row do not overwrite the profile, and its role stays as
                    // it was.
                    _addMember(cohort.id, *account, row.role);
                    rowResult.status = CsvRowStatus::added;
                }
            } catch (const RuleViolation &violation) {
                rowResult.status = CsvRowStatus::failed;
                rowResult.errors = QStringList { violation.message() };
            }
            result.rows.append(rowResult);
        }
        // True once the rows have been processed, even if some of them failed; the status of each
        // row tells which.
        result.imported = true;
        return result;
    });
}

// --- permission checks and shared helpers -------------------------------------------------

bool MockTandrelRepository::_isOrgAdmin(const QString &orgId, const Profile &user) const
{
    // Looks at grants alone. Platform admins are not covered here, so callers that want them
    // included go through _manages.
    return std::any_of(m_data.orgAdmins.cbegin(), m_data.orgAdmins.cend(),
        [&](const OrgAdmin &grant) { return grant.orgId == orgId && grant.userId == user.id; });
}

bool MockTandrelRepository::_manages(const QString &orgId, const Profile &user) const
{
    return user.role == UserRole::admin || _isOrgAdmin(orgId, user);
}

bool MockTandrelRepository::_managesSomething(const Profile &user) const
{
    // Not tied to any one organisation, so it cannot stand in for _manages as a rights check;
    // cohortAtRisk uses it to choose between two refusals.
    return user.role == UserRole::admin
        || std::any_of(m_data.orgAdmins.cbegin(), m_data.orgAdmins.cend(),
            [&](const OrgAdmin &grant) { return grant.userId == user.id; });
}

bool MockTandrelRepository::_isMember(const QString &cohortId, const Profile &user) const
{
    return std::any_of(m_data.cohortMembers.cbegin(), m_data.cohortMembers.cend(),
        [&](const CohortMember &m) { return m.cohortId == cohortId && m.profileId == user.id; });
}

std::optional<Cohort> MockTandrelRepository::_findCohort(const QString &cohortId) const
{
    // Returns a copy, so the result stays usable after the cohort list changes. Inactive cohorts
    // are found too; a caller that needs an active one must test for it, as importCohortCsv does.
    for (const Cohort &c : m_data.cohorts)
        if (c.id == cohortId) return c;
    return std::nullopt;
}

std::pair<Profile, Cohort> MockTandrelRepository::_requireCohortManager(
    const QString &cohortId) const
{
    const Profile me = _requireMe();
    const std::optional<Cohort> cohort = _findCohort(cohortId);
    // A caller who is not a platform admin gets the same role refusal for a missing cohort as for
    // one they do not manage. Only a platform admin is told that it does not exist.
    if (me.role != UserRole::admin) {
        if (!cohort || !_isOrgAdmin(cohort->orgId, me))
            failWith(Refusal::forbiddenRole, sharedSentence(SharedSentence::notOrgAdmin));
    } else if (!cohort) {
        failWith(Refusal::cohortNotFound);
    }
    // The dereference relies on both branches above having thrown for an empty cohort, so failWith
    // must not return.
    return { me, *cohort };
}

Profile MockTandrelRepository::_requireOrgManager(const QString &orgId) const
{
    const Profile me = _requireMe();
    // This does not show that the organisation exists, because a platform admin passes for any id;
    // createCohort tests that itself.
    if (!_manages(orgId, me)) denied();
    return me;
}

Profile MockTandrelRepository::_requirePlatformAdmin() const
{
    const Profile me = _requireMe();
    if (me.role != UserRole::admin) denied();
    return me;
}

CohortMember MockTandrelRepository::_addMember(
    const QString &cohortId, const QString &profileId, CohortRole role)
{
    // Rights and the existence of cohort and profile are not checked here; callers must have
    // settled them. The role is left out of the comparison, so one person cannot be both mentor
    // and mentee in a cohort.
    const bool already = std::any_of(m_data.cohortMembers.cbegin(), m_data.cohortMembers.cend(),
        [&](const CohortMember &m) { return m.cohortId == cohortId && m.profileId == profileId; });
    if (already) failWith(Refusal::alreadyMember);
    CohortMember member;
    // Drawn after the duplicate check, so a refused addition uses up no id.
    member.id = _newId(QStringLiteral("0a300000"));
    member.cohortId = cohortId;
    member.profileId = profileId;
    member.memberRole = role;
    member.addedAt = _now();
    m_data.cohortMembers.append(member);
    return member;
}

QHash<QString, qsizetype> MockTandrelRepository::_profileIndex() const
{
    QHash<QString, qsizetype> index;
    index.reserve(m_data.profiles.size());
    // If an id occurs twice the first profile wins. The values are positions, so the index must be
    // rebuilt after profiles are removed or reordered, and one built before an append lacks the
    // new profile.
    for (qsizetype i = 0; i < m_data.profiles.size(); ++i)
        if (!index.contains(m_data.profiles[i].id)) index.insert(m_data.profiles[i].id, i);
    return index;
}

const Profile &MockTandrelRepository::_indexedProfile(
    const QHash<QString, qsizetype> &index, const QString &profileId) const
{
    const auto it = index.constFind(profileId);
    if (it == index.cend()) failWith(Refusal::userNotFound);
    // The reference points into the profile list and can dangle once a profile is added or
    // removed, so callers should copy what they need before changing the list.
    return m_data.profiles[*it];
}
