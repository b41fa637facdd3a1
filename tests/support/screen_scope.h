// The scope a screen runs in under test: a repository (one the test keeps, or one made and
// owned here), a fixed clock, fake services, an AuthState, a router and the AppScope over
// them. Set it up step by step, then start() it:
//
//     ScreenScope s;
//     auto &demo = s.at(now).own<MockTandrelRepository>(MockScenario::normal, data,
//     s.mockOptions());
//     s.signedIn(MockFixtures::menteeId()).on(QStringLiteral("/sessions")).start();
//
// The AppScope hands out the fakes named by fakes() (all of them unless told otherwise); any
// other service is the desktop's own. Fixtures with data of their own derive from it.
#pragma once

#include "core/app_scope.h"
#include "core/auth_state.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "support/fake_services.h"

#include <QFlags>
#include <chrono>
#include <memory>
#include <optional>

class ScreenScope
{
public:
    enum class Fake {
        messages = 0x1,
        dialogs = 0x2,
        urlOpener = 0x4,
        csvSaver = 0x8,
        clock = 0x10,
    };
    Q_DECLARE_FLAGS(Fakes, Fake)
    static Fakes allFakes();

    // 6 Jan 2026 09:30 UTC unless at() says otherwise.
    static Instant defaultNow() { return Instant::fromUtc(2026, 1, 6, 9, 30); }

    ScreenScope();
    ~ScreenScope();
    ScreenScope(const ScreenScope &) = delete;
    ScreenScope &operator=(const ScreenScope &) = delete;

    // The steps before start().
    // The clock's time.
    ScreenScope &at(Instant now);
    // The router's first location ("/" unless told).
    ScreenScope &on(const QString &location);
    // The fakes the AppScope hands out.
    ScreenScope &fakes(Fakes fakes);
    // A message service of the test's own in place of the fake one.
    ScreenScope &messagesTo(MessageService &messages);
    // A CSV saver of the test's own (the desktop's over a temporary folder, say).
    ScreenScope &csvSaverTo(CsvSaver &saver);
    // A repository the test keeps; it must outlive this scope. A FakeRepository gets an
    // empty organisation look-up, so that sign-ins pass through the AuthState.
    ScreenScope &over(TandrelRepository &repository);
    // A repository made and owned here, destroyed after the AuthState and the router.
    template<class Repository, class... Args> Repository &own(Args &&...args)
    {
        auto made = std::make_unique<Repository>(std::forward<Args>(args)...);
        Repository &repository = *made;
        m_ownRepository = std::move(made);
        over(repository);
        return repository;
    }
    // The demo backend's options over this scope's clock, answering after `latency`.
    MockOptions mockOptions(std::chrono::milliseconds latency = std::chrono::milliseconds(0));

    // Who is signed in before the AuthState exists (a session kept from an earlier run): a
    // FakeRepository makes the person current, the demo backend signs in the profile of
    // that id.
    ScreenScope &signedIn(const Profile &person);
    ScreenScope &signedIn(const QString &profileId);
    // The demo backend's demo user of that role.
    ScreenScope &signedInAsDemo(UserRole role);

    // Makes the AuthState, the router and the AppScope; the scope of the run from now on.
    ScreenScope &start();
    // Stops the router and the AuthState following sign-ins (done on destruction too).
    void dispose();

    TandrelRepository *repo() const { return m_repository; }

    FixedClock clock { defaultNow() };
    FakeMessages messages;
    FakeDialogs dialogs;
    FakeUrlOpener urlOpener;
    FakeCsvSaver csvSaver;

private:
    std::unique_ptr<TandrelRepository> m_ownRepository;
    TandrelRepository *m_repository = nullptr;
    MessageService *m_messages = nullptr;
    CsvSaver *m_csvSaver = nullptr;
    QString m_location = QStringLiteral("/");
    Fakes m_fakes;

public:
    std::unique_ptr<AuthState> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<AppScope> scope;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ScreenScope::Fakes)
