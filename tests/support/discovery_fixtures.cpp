/*
 * Builds mentor data on top of the shared mock people and lets a test steer three repository
 * reads. Each overridden read returns the failure the test planted, if there is one, and otherwise
 * the mock answers. DiscoveryScope joins the two: it sets the time, hands the data to its
 * repository, picks the fakes, then signs the mentee in and starts.
 */
#include "support/discovery_fixtures.h"

#include <QCoro/QCoroTimer>

namespace {

QString discoveryId(const char *prefix, int n)
{
    // Pads the number to twelve digits: prefix d1000000 with 2 gives
    // d1000000-0000-4000-7100-000000000002.
    return QLatin1String(prefix) + QStringLiteral("-0000-4000-7100-")
        + QString::number(n).rightJustified(12, QLatin1Char('0'));
}

Domain area(const QString &id, const QString &name)
{
    Domain domain;
    domain.id = id;
    domain.name = name;
    return domain;
}

template<typename T> QCoro::Task<T> failed(std::exception_ptr failure)
{
    // The co_return below is never reached, but it makes this a coroutine: the exception is kept
    // in the task and reaches whoever awaits it, instead of leaving the call itself.
    std::rethrow_exception(failure);
    co_return T {};
}

} // namespace

QString DiscoveryFixtures::dataId()
{
    return discoveryId("d1000000", 1);
}

QString DiscoveryFixtures::designId()
{
    return discoveryId("d1000000", 2);
}

QString DiscoveryFixtures::financeId()
{
    return discoveryId("d1000000", 3);
}

FixtureSet DiscoveryFixtures::mentors()
{
    FixtureSet set = MockFixtures::people();
    set.domains = { area(dataId(), QStringLiteral("Data Science")),
        area(designId(), QStringLiteral("Design")), area(financeId(), QStringLiteral("Finance")) };
    set.profileDomains
        = { { MockFixtures::mentorId(), dataId() }, { MockFixtures::otherMentorId(), designId() } };
    return set;
}

FixtureSet DiscoveryFixtures::withExtraMentors(int count)
{
    FixtureSet set = mentors();
    for (int i = 1; i <= count; ++i) {
        const QString id = discoveryId("a2100000", i);
        // Two digits with a leading zero (7 gives "Mentor 07") keep name order equal to number
        // order up to 99.
        set.profiles.append(MockFixtures::profile(id, UserRole::mentor, ProfileStatus::active,
            QStringLiteral("Mentor %1").arg(i, 2, 10, QLatin1Char('0'))));
        set.profileDomains.append({ id, dataId() });
    }
    return set;
}

QCoro::Task<Page<MentorSummary>> DiscoveryRepository::listMentors(
    QStringList domainIds, bool onlyOpen, int page, std::optional<QString> search)
{
    // Noted before the failure and the delay, so a failed search counts too; no search text and an
    // empty one look the same here.
    searches.append({ domainIds, onlyOpen, page, search.value_or(QString()) });
    if (mentorsFailure) return failed<Page<MentorSummary>>(mentorsFailure);
    // The lambda captures nothing and takes all it needs as parameters, which live in the
    // coroutine's frame; captures would be gone once this statement ends, before the sleep is
    // over. The repository must outlive the wait.
    if (mentorsDelay.count() > 0)
        return [](DiscoveryRepository *self, std::chrono::milliseconds delay, QStringList domainIds,
                   bool onlyOpen, int page,
                   std::optional<QString> search) -> QCoro::Task<Page<MentorSummary>> {
            co_await QCoro::sleepFor(delay);
            co_return co_await self->MockTandrelRepository::listMentors(
                domainIds, onlyOpen, page, search);
        }(this, mentorsDelay, domainIds, onlyOpen, page, search);
    return MockTandrelRepository::listMentors(domainIds, onlyOpen, page, search);
}

QCoro::Task<QList<Domain>> DiscoveryRepository::listDomains()
{
    ++domainReads;
    if (domainsFailure) return failed<QList<Domain>>(domainsFailure);
    return MockTandrelRepository::listDomains();
}

QCoro::Task<MentorDetail> DiscoveryRepository::getMentor(QString mentorId)
{
    if (mentorFailure) return failed<MentorDetail>(mentorFailure);
    return MockTandrelRepository::getMentor(mentorId);
}

DiscoveryScope::DiscoveryScope(FixtureSet data, bool windowDialogs)
{
    at(DiscoveryFixtures::now());
    repository = &own<DiscoveryRepository>(MockScenario::normal, std::move(data), mockOptions());
    Fakes given = Fake::messages | Fake::urlOpener | Fake::clock;
    if (!windowDialogs) given |= Fake::dialogs;
    fakes(given).signedIn(MockFixtures::menteeId()).start();
}

QStringList DiscoveryScope::shellPages() const
{
    QStringList pages;
    for (const PageEntry &page : router->shellPageEntries())
        pages.append(page.screen + QLatin1Char(' ') + page.location);
    return pages;
}
