// Data and scope for tests of the discovery and mentor profile pages: a few mentors with
// interest areas over the demo backend at a fixed time, a backend that notes each mentor
// search and can be told to fail a read, and the scope (fixed clock, fake messages, dialogs
// and URL opener) the pages run in, signed in as the main mentee.
#pragma once

#include "mock/mock_tandrel_repository.h"
#include "support/mock_fixtures.h"
#include "support/screen_scope.h"

#include <QList>
#include <chrono>
#include <exception>
#include <memory>

struct DiscoveryFixtures
{
    // Wed 11 Mar 2026 08:00 UTC, 10:00 in South Africa.
    static Instant now() { return Instant::fromUtc(2026, 3, 11, 8, 0); }

    static QString dataId(); // "Data Science": the main mentor's area
    static QString designId(); // "Design": the other mentor's area
    static QString financeId(); // "Finance": nobody's area

    // MockFixtures::people() with the three areas: Thandi Mokoena (one weekly Tuesday slot,
    // so one open slot this week) in Data Science, Sipho Dlamini (no slots) in Design.
    static FixtureSet mentors();
    // mentors() with `count` more active mentors "Mentor 01", "Mentor 02", ... in Data Science.
    static FixtureSet withExtraMentors(int count);
};

// The demo backend, noting each mentor search and failing the reads it was told to fail.
class DiscoveryRepository : public MockTandrelRepository
{
public:
    using MockTandrelRepository::MockTandrelRepository;

    struct Search
    {
        QStringList domainIds;
        bool onlyOpen = false;
        int page = 0;
        QString search;
    };
    QList<Search> searches;
    int domainReads = 0;

    // How long a mentor search takes to answer (a slow connection).
    std::chrono::milliseconds mentorsDelay { 0 };
    std::exception_ptr mentorsFailure;
    std::exception_ptr domainsFailure;
    std::exception_ptr mentorFailure;

    QCoro::Task<Page<MentorSummary>> listMentors(
        QStringList domainIds, bool onlyOpen, int page, std::optional<QString> search) override;
    QCoro::Task<QList<Domain>> listDomains() override;
    QCoro::Task<MentorDetail> getMentor(QString mentorId) override;
};

struct DiscoveryScope : ScreenScope
{
    // With `windowDialogs` the window's own dialogs and sheets answer instead of the fakes.
    explicit DiscoveryScope(
        FixtureSet data = DiscoveryFixtures::mentors(), bool windowDialogs = false);

    DiscoveryRepository *repository = nullptr;

    // The shell's pages as "screen location", parents first.
    QStringList shellPages() const;
};
