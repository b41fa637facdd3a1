/*
 * Builds a data set with one organisation, its cohorts, members, outcomes and sessions, and starts
 * a test app on it. `programme` makes the base set. `addMatch` and `addLog` then extend it,
 * relying on the ids and sessions already there, so they come after it. The finished set is moved
 * into a repository that notes the calls made to it before passing them on, and `ProgrammeScope`
 * signs a user in on top of that.
 */
#include "support/programme_fixtures.h"

namespace {

// `updatedAt` starts equal to `createdAt`, as for an outcome never edited.
CohortOutcome outcome(const QString &id, const QString &cohortId, const QString &title,
    qint64 position, bool active, std::optional<QString> description, Instant createdAt)
{
    CohortOutcome o;
    o.id = id;
    o.cohortId = cohortId;
    o.title = title;
    o.description = std::move(description);
    o.position = position;
    o.isActive = active;
    o.createdBy = MockFixtures::adminId();
    o.createdAt = createdAt;
    o.updatedAt = createdAt;
    return o;
}

// `n` makes the member's id, and `addMatch` refers to members by the same numbers, so renumbering
// here means changing it there.
CohortMember member(
    int n, const QString &cohortId, const QString &profileId, CohortRole role, Instant addedAt)
{
    CohortMember m;
    m.id = MockFixtures::fixtureId("0a300000", n);
    m.cohortId = cohortId;
    m.profileId = profileId;
    m.memberRole = role;
    m.addedAt = addedAt;
    return m;
}

} // namespace

QString ProgrammeFixtures::organisationId()
{
    return MockFixtures::fixtureId("0a100000", 1);
}
QString ProgrammeFixtures::cohortId()
{
    return MockFixtures::fixtureId("0a200000", 1);
}
QString ProgrammeFixtures::emptyCohortId()
{
    return MockFixtures::fixtureId("0a200000", 2);
}
QString ProgrammeFixtures::communicatesId()
{
    return MockFixtures::fixtureId("0a600000", 1);
}
QString ProgrammeFixtures::cvReadyId()
{
    return MockFixtures::fixtureId("0a600000", 2);
}
QString ProgrammeFixtures::panelId()
{
    return MockFixtures::fixtureId("0a600000", 3);
}
QString ProgrammeFixtures::sessionId()
{
    // The id of the completed session in the base set; `programme` finds the session by it to put
    // it in the cohort.
    return MockFixtures::sessionIdFor(SessionStatus::completed);
}
QString ProgrammeFixtures::noProgrammeSessionId()
{
    return MockFixtures::fixtureId("c1000000", 20);
}

FixtureSet ProgrammeFixtures::programme(Instant now)
{
    FixtureSet set = MockFixtures::withSessionsInEachStatus(now);
    const Instant founded = now.addDays(-60);

    Organisation org;
    org.id = organisationId();
    org.name = QStringLiteral("Ubuntu Futures");
    org.slug = QStringLiteral("ubuntu-futures");
    org.contactEmail = QStringLiteral("hello@ubuntu-futures.example.org");
    set.organisations = { org };

    Cohort cohort;
    cohort.id = cohortId();
    cohort.orgId = org.id;
    cohort.name = QStringLiteral("Career Launch");
    cohort.createdAt = founded;
    // A copy, so it shares the organisation and the founding time. It gets no members or outcomes
    // below.
    Cohort empty = cohort;
    empty.id = emptyCohortId();
    empty.name = QStringLiteral("Second Intake");
    set.cohorts = { cohort, empty };

    set.cohortMembers = {
        member(1, cohort.id, MockFixtures::mentorId(), CohortRole::mentor, founded),
        member(2, cohort.id, MockFixtures::menteeId(), CohortRole::mentee, founded),
    };
    // Positions run 0, 1, 2 without a gap. The last outcome is inactive and still holds its
    // position, so a list with archived outcomes has three entries and one without has two.
    set.outcomes = {
        outcome(communicatesId(), cohort.id, QStringLiteral("Communicates clearly"), 0, true,
            std::nullopt, founded),
        outcome(cvReadyId(), cohort.id, QStringLiteral("CV ready"), 1, true,
            QStringLiteral("A CV a recruiter would read."), founded),
        outcome(panelId(), cohort.id, QStringLiteral("Presents to a panel"), 2, false, std::nullopt,
            founded),
    };

    // Just the one session joins the cohort; the others stay as the base set made them.
    for (Session &s : set.sessions)
        if (s.id == sessionId()) s.cohortId = cohort.id;
    // Also completed, but under an id of its own and given no cohort here, so tests have a
    // finished session on each side.
    Session outside
        = MockFixtures::session(noProgrammeSessionId(), SessionStatus::completed, now.addDays(-3));
    set.sessions.append(outside);
    return set;
}

void ProgrammeFixtures::addMatch(FixtureSet &set, Instant createdAt)
{
    CohortAssignment match;
    // Numbered from the list's size: the first match gets 1, the next 2. This keeps ids apart as
    // long as matches are only appended.
    match.id = MockFixtures::fixtureId("0a800000", int(set.assignments.size()) + 1);
    match.cohortId = cohortId();
    // Members 1 and 2 are the mentor and the mentee that `programme` adds; the profile ids below
    // must name the same two people.
    match.mentorMemberId = MockFixtures::fixtureId("0a300000", 1);
    match.menteeMemberId = MockFixtures::fixtureId("0a300000", 2);
    match.mentorId = MockFixtures::mentorId();
    match.menteeId = MockFixtures::menteeId();
    match.createdAt = createdAt;
    set.assignments.append(match);
}

void ProgrammeFixtures::addLog(FixtureSet &set, const QString &sessionId, const QString &summary,
    Instant signedAt, std::optional<Instant> confirmedAt, const QStringList &outcomeIds)
{
    SessionLog log;
    log.id = MockFixtures::fixtureId("0a700000", int(set.sessionLogs.size()) + 1);
    log.sessionId = sessionId;
    // Cohort, mentor and mentee are copied from the session, so the session must be in the set,
    // with its cohort assigned, before its log is added. With an unknown id these fields keep
    // their defaults.
    for (const Session &s : set.sessions) {
        if (s.id != sessionId) continue;
        log.cohortId = s.cohortId;
        log.mentorId = s.mentorId;
        log.menteeId = s.menteeId;
    }
    log.summary = summary;
    log.mentorSignedAt = signedAt;
    // None leaves the log signed by the mentor but not confirmed by the mentee.
    log.menteeConfirmedAt = confirmedAt;
    set.sessionLogs.append(log);
    // The outcomes are kept beside the log, under its id, not in it.
    set.logOutcomes.insert(log.id, outcomeIds);
}

QCoro::Task<SessionLog> RecordingMockRepository::recordSessionLog(SessionLogInput input)
{
    // Noted before the call is passed on, so a call that then fails is recorded too. The copy must
    // come before the move, which may leave the input empty. The other overrides keep the same
    // order.
    recordedLogs.append(input);
    return MockTandrelRepository::recordSessionLog(std::move(input));
}

QCoro::Task<SessionLog> RecordingMockRepository::confirmSessionLog(QString sessionId)
{
    confirmedSessions.append(sessionId);
    return MockTandrelRepository::confirmSessionLog(std::move(sessionId));
}

QCoro::Task<QList<CohortOutcome>> RecordingMockRepository::cohortOutcomes(
    QString cohortId, bool includeArchived)
{
    // Counts the reads whether or not archived outcomes were asked for.
    ++outcomeReads;
    return MockTandrelRepository::cohortOutcomes(std::move(cohortId), includeArchived);
}

QCoro::Task<CohortOutcome> RecordingMockRepository::createCohortOutcome(
    QString cohortId, QString title, std::optional<QString> description)
{
    createdOutcomes.append({ cohortId, title, description });
    return MockTandrelRepository::createCohortOutcome(
        std::move(cohortId), std::move(title), std::move(description));
}

QCoro::Task<CohortOutcome> RecordingMockRepository::updateCohortOutcome(CohortOutcomeUpdate update)
{
    outcomeUpdates.append(update);
    return MockTandrelRepository::updateCohortOutcome(std::move(update));
}

QCoro::Task<CohortOutcome> RecordingMockRepository::moveCohortOutcome(
    QString outcomeId, int direction)
{
    // The direction is recorded as given, before the base class decides whether the outcome can
    // move that way.
    outcomeMoves.append({ outcomeId, direction });
    return MockTandrelRepository::moveCohortOutcome(std::move(outcomeId), direction);
}

ProgrammeScope::ProgrammeScope(const QString &signedInId, FixtureSet data,
    std::chrono::milliseconds latency, bool windowDialogs)
{
    at(now());
    // The scope owns the repository; `repository` just points to it, so that tests can read what
    // was recorded. It is set up before `start`, and `data` is moved in and not usable afterwards.
    repository = &own<RecordingMockRepository>(
        MockScenario::normal, std::move(data), mockOptions(latency));
    Fakes given = Fake::messages | Fake::clock;
    // With `windowDialogs` the fake dialogs are left out, while messages and the clock are faked
    // either way.
    if (!windowDialogs) given |= Fake::dialogs;
    fakes(given).signedIn(signedInId).start();
}
