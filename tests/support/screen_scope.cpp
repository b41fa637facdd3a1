/*
 * Collects the choices for a test's screen through chained setters, then start() turns them into
 * live objects. The repository comes first, because signing in acts on it and start() aborts
 * without one. start() reads the location, the fakes and the replacement services once, so
 * changing them later has no effect on what it built. The fakes are handed over as addresses of
 * this object's members, which ties their use to its lifetime.
 */
#include "support/screen_scope.h"

#include "support/fake_repository.h"

ScreenScope::Fakes ScreenScope::allFakes()
{
    return Fake::messages | Fake::dialogs | Fake::urlOpener | Fake::csvSaver | Fake::clock;
}

ScreenScope::ScreenScope()
    : m_fakes(allFakes())
{
}

ScreenScope::~ScreenScope()
{
    dispose();
}

ScreenScope &ScreenScope::at(Instant now)
{
    // mockOptions() and start() pass this clock on by address, so a time set after them changes
    // the same clock they handed out.
    clock.set(now);
    return *this;
}

ScreenScope &ScreenScope::on(const QString &location)
{
    m_location = location;
    return *this;
}

ScreenScope &ScreenScope::fakes(Fakes fakes)
{
    m_fakes = fakes;
    return *this;
}

ScreenScope &ScreenScope::csvSaverTo(CsvSaver &saver)
{
    m_csvSaver = &saver;
    return *this;
}

ScreenScope &ScreenScope::messagesTo(MessageService &messages)
{
    m_messages = &messages;
    return *this;
}

ScreenScope &ScreenScope::over(TandrelRepository &repository)
{
    Q_ASSERT_X(!auth, "ScreenScope", "the repository is chosen before start()");
    m_repository = &repository;
    if (auto *fake = dynamic_cast<FakeRepository *>(&repository))
        fake->scripts.myOrganisations.answer({});
    return *this;
}

MockOptions ScreenScope::mockOptions(std::chrono::milliseconds latency)
{
    return MockOptions { &clock, latency };
}

ScreenScope &ScreenScope::signedIn(const Profile &person)
{
    // A null repository fails this cast too and goes on to the overload by id, which aborts.
    if (auto *fake = dynamic_cast<FakeRepository *>(m_repository))
        fake->setCurrentUser(person);
    else
        signedIn(person.id);
    return *this;
}

ScreenScope &ScreenScope::signedIn(const QString &profileId)
{
    auto *demo = dynamic_cast<MockTandrelRepository *>(m_repository);
    if (!demo) qFatal("ScreenScope: signing in by id needs the demo backend");
    demo->signInAs(profileId);
    return *this;
}

ScreenScope &ScreenScope::signedInAsDemo(UserRole role)
{
    auto *demo = dynamic_cast<MockTandrelRepository *>(m_repository);
    if (!demo) qFatal("ScreenScope: a demo user needs the demo backend");
    demo->signInAsDemo(role);
    return *this;
}

ScreenScope &ScreenScope::start()
{
    if (!m_repository) qFatal("ScreenScope: start() needs a repository");
    auth = std::make_unique<AuthState>(m_repository);
    router = std::make_unique<Router>(auth.get(), m_location);
    AppServices services;
    // A replacement wins over the flag: after fakes(Fake::clock) and messagesTo(x), x is still
    // handed out.
    if (m_messages)
        services.messages = m_messages;
    else if (m_fakes.testFlag(Fake::messages))
        services.messages = &messages;
    if (m_fakes.testFlag(Fake::dialogs)) services.dialogs = &dialogs;
    if (m_fakes.testFlag(Fake::urlOpener)) services.urlOpener = &urlOpener;
    if (m_csvSaver)
        services.csvSaver = m_csvSaver;
    else if (m_fakes.testFlag(Fake::csvSaver))
        services.csvSaver = &csvSaver;
    if (m_fakes.testFlag(Fake::clock)) services.clock = &clock;
    scope = std::make_unique<AppScope>(m_repository, auth.get(), router.get(), services);
    return *this;
}

void ScreenScope::dispose()
{
    // Both pointers are null until start() has run, and disposing then does nothing.
    if (router) router->dispose();
    if (auth) auth->dispose();
}
