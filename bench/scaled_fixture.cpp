/*
 * Builds the demo set once, then appends renumbered copies of its records to a result that starts
 * as that set. For each copy a Remapper turns a base id into that copy's id, and appendCopy passes
 * both record ids and the references between records through it. The mapping depends only on the
 * id and the copy number, so references still meet their targets whatever order the lists are
 * copied in. Ids the Remapper keeps stay the same in every copy, which ties the copies to the
 * shared records.
 */
#include "scaled_fixture.h"

#include <QSet>

namespace {

class Remapper
{
public:
    Remapper(const FixtureSet &base, int copy)
        : m_copy(copy)
    {
        m_kept
            = { FixtureSet::demoAdminId(), FixtureSet::demoMentorId(), FixtureSet::demoMenteeId() };
        for (const Domain &d : base.domains)
            m_kept.insert(d.id);
        for (const Organisation &o : base.organisations)
            m_kept.insert(o.id);
        for (const Cohort &c : base.cohorts)
            m_kept.insert(c.id);
        for (const CohortOutcome &o : base.outcomes)
            m_kept.insert(o.id);
    }

    // Fixture ids carry "-8000-" in their fourth group; copy k writes "-8kkk-" there.
    QString operator()(const QString &id) const
    {
        // Ids that are not 36 characters long, empty ones included, pass through unchanged.
        if (m_copy == 0 || id.size() != 36 || m_kept.contains(id)) return id;
        QString out = id;
        // Characters 19 to 22 are the fourth group. The copy number is written in hex, padded to
        // three digits: copy 1 gives 8001, copy 26 gives 801a. The width is a minimum, so ids keep
        // their length only up to copy 4095 (fff).
        out.replace(19, 4, QStringLiteral("8%1").arg(m_copy, 3, 16, QLatin1Char('0')));
        return out;
    }
    std::optional<QString> operator()(const std::optional<QString> &id) const
    {
        // An absent reference stays absent.
        return id ? std::optional<QString>((*this)(*id)) : std::nullopt;
    }
    int copy() const { return m_copy; }

private:
    int m_copy;
    QSet<QString> m_kept;
};

void appendCopy(FixtureSet &out, const FixtureSet &base, const Remapper &map)
{
    const QSet<QString> sharedPeople
        = { FixtureSet::demoAdminId(), FixtureSet::demoMentorId(), FixtureSet::demoMenteeId() };
    for (Profile p : base.profiles) {
        // The map leaves these ids unchanged, so a copy would repeat a profile already in the
        // result.
        if (sharedPeople.contains(p.id)) continue;
        p.id = map(p.id);
        // The prefix keeps addresses distinct between copies: copy 2 puts "c2." in front.
        if (p.email) p.email = QStringLiteral("c%1.").arg(map.copy()) + *p.email;
        out.profiles.append(p);
    }
    for (ProfileDomain pd : base.profileDomains) {
        if (sharedPeople.contains(pd.profileId)) continue;
        pd.profileId = map(pd.profileId);
        out.profileDomains.append(pd);
    }
    for (AvailabilitySlot s : base.slots) {
        s.id = map(s.id);
        // A slot of the demo mentor gets a new id but keeps its mentor.
        s.mentorId = map(s.mentorId);
        out.slots.append(s);
    }
    for (AvailabilityOverride o : base.overrides) {
        o.id = map(o.id);
        o.mentorId = map(o.mentorId);
        out.overrides.append(o);
    }
    for (Session s : base.sessions) {
        s.id = map(s.id);
        s.mentorId = map(s.mentorId);
        s.menteeId = map(s.menteeId);
        s.slotId = map(s.slotId);
        out.sessions.append(s);
    }
    for (OrgAdmin g : base.orgAdmins) {
        g.userId = map(g.userId);
        out.orgAdmins.append(g);
    }
    for (CohortMember m : base.cohortMembers) {
        m.id = map(m.id);
        m.profileId = map(m.profileId);
        out.cohortMembers.append(m);
    }
    for (CohortAssignment a : base.assignments) {
        a.id = map(a.id);
        // Matches the member ids given in the loop above.
        a.mentorMemberId = map(a.mentorMemberId);
        a.menteeMemberId = map(a.menteeMemberId);
        a.mentorId = map(a.mentorId);
        a.menteeId = map(a.menteeId);
        out.assignments.append(a);
    }
    for (Message m : base.messages) {
        m.id = map(m.id);
        m.sessionId = map(m.sessionId);
        m.senderId = map(m.senderId);
        out.messages.append(m);
    }
    for (Feedback f : base.feedback) {
        f.id = map(f.id);
        f.sessionId = map(f.sessionId);
        f.reviewerId = map(f.reviewerId);
        out.feedback.append(f);
    }
    for (AppNotification n : base.notifications) {
        n.id = map(n.id);
        n.userId = map(n.userId);
        out.notifications.append(n);
    }
    for (SessionLog l : base.sessionLogs) {
        // The base outcomes are keyed by the id before mapping, so it is saved before being
        // overwritten.
        const QString oldId = l.id;
        l.id = map(l.id);
        l.sessionId = map(l.sessionId);
        l.mentorId = map(l.mentorId);
        l.menteeId = map(l.menteeId);
        out.sessionLogs.append(l);
        out.logOutcomes.insert(l.id, base.logOutcomes.value(oldId));
    }
    for (AuditLogEntry e : base.auditLog) {
        e.id = map(e.id);
        e.adminId = map(e.adminId);
        e.targetUserId = map(e.targetUserId);
        out.auditLog.append(e);
    }
    for (auto it = base.readMarks.cbegin(); it != base.readMarks.cend(); ++it)
        out.readMarks.insert(ReadMarkKey(map(it.key().first), map(it.key().second)), it.value());
}

} // namespace

FixtureSet scaledFixture(Instant now, int factor)
{
    const FixtureSet base = FixtureSet::build(now);
    FixtureSet out = base;
    // Zero and negative factors also give the plain demo set; a factor of 3 adds copies 1 and 2.
    if (factor <= 1) return out;
    // Copy 0 is the demo set itself; copies 1 … factor-1 follow with fresh ids.
    for (int copy = 1; copy < factor; ++copy)
        appendCopy(out, base, Remapper(base, copy));
    return out;
}
