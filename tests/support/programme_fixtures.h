// A small programme over the demo backend for tests of the session record and outcome views:
// the main mentor and mentee in one cohort with three outcomes (the last one archived), the
// pair's completed session in that cohort, a completed session outside any programme, and a
// cohort without outcomes; plus a demo backend that notes what it was asked to change, and
// the scope (fixed clock, fake messages and dialogs) such views run in.
#pragma once

#include "mock/mock_tandrel_repository.h"
#include "support/mock_fixtures.h"
#include "support/screen_scope.h"

#include <QList>
#include <QPair>
#include <chrono>
#include <memory>
#include <optional>

struct ProgrammeFixtures
{
    static QString organisationId();
    static QString cohortId(); // "Career Launch", the pair's cohort
    static QString emptyCohortId(); // "Second Intake", no outcomes
    static QString communicatesId(); // "Communicates clearly", position 0
    static QString cvReadyId(); // "CV ready", position 1, "A CV a recruiter would read."
    static QString panelId(); // "Presents to a panel", position 2, archived
    // The pair's completed session (two days before now), in the cohort.
    static QString sessionId();
    // The pair's completed session three days before now, in no programme.
    static QString noProgrammeSessionId();

    // MockFixtures::withSessionsInEachStatus(now) with the programme above.
    static FixtureSet programme(Instant now);
    // Matches the main mentor with the main mentee in the cohort, as a mentor's mentees
    // page and the evidence need.
    static void addMatch(FixtureSet &set, Instant createdAt);
    // Gives the session a record with that summary, signed at `signedAt`, covering the outcomes
    // in the order given, and confirmed at `confirmedAt` when given.
    static void addLog(FixtureSet &set, const QString &sessionId, const QString &summary,
        Instant signedAt, std::optional<Instant> confirmedAt, const QStringList &outcomeIds);
};

// The demo backend, noting the changes it was asked for before it applies them.
class RecordingMockRepository : public MockTandrelRepository
{
public:
    using MockTandrelRepository::MockTandrelRepository;

    struct CreatedOutcome
    {
        QString cohortId;
        QString title;
        std::optional<QString> description;
    };

    QList<SessionLogInput> recordedLogs;
    QStringList confirmedSessions;
    QList<CreatedOutcome> createdOutcomes;
    QList<CohortOutcomeUpdate> outcomeUpdates;
    QList<QPair<QString, int>> outcomeMoves;
    int outcomeReads = 0;

    QCoro::Task<SessionLog> recordSessionLog(SessionLogInput input) override;
    QCoro::Task<SessionLog> confirmSessionLog(QString sessionId) override;
    QCoro::Task<QList<CohortOutcome>> cohortOutcomes(
        QString cohortId, bool includeArchived) override;
    QCoro::Task<CohortOutcome> createCohortOutcome(
        QString cohortId, QString title, std::optional<QString> description) override;
    QCoro::Task<CohortOutcome> updateCohortOutcome(CohortOutcomeUpdate update) override;
    QCoro::Task<CohortOutcome> moveCohortOutcome(QString outcomeId, int direction) override;
};

// The scope a section runs in: the programme's demo backend at a fixed time, signed in as
// the given person, with fake messages and dialogs (or the window's dialogs when asked).
struct ProgrammeScope : ScreenScope
{
    // 6 Jan 2026 09:30 UTC, 11:30 in South Africa.
    static Instant now() { return Instant::fromUtc(2026, 1, 6, 9, 30); }

    explicit ProgrammeScope(const QString &signedInId, FixtureSet data,
        std::chrono::milliseconds latency = std::chrono::milliseconds(0),
        bool windowDialogs = false);
    explicit ProgrammeScope(const QString &signedInId)
        : ProgrammeScope(signedInId, ProgrammeFixtures::programme(now()))
    {
    }

    RecordingMockRepository *repository = nullptr;
};
