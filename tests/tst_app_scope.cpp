// The scope every page reaches: the repository, the AuthState, the signed-in profile, the
// router and the services.
#include "app_scope.h"
#include "fake_repository.h"
#include "fake_services.h"

#include <QSignalSpy>
#include <QTest>

class AppScopeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void carriesWhatItWasGiven();
    void meFollowsTheSignedInUser();
    void fillsInTheDesktopServices();
    void isTheScopeOfTheRunWhileItExists();
};

namespace {

struct ScopeFixture
{
    explicit ScopeFixture(AppServices services = {})
    {
        repository.scripts.myOrganisations.answer({});
        auth = std::make_unique<AuthState>(&repository);
        router = std::make_unique<Router>(auth.get());
        scope = std::make_unique<AppScope>(&repository, auth.get(), router.get(), services);
    }
    FakeRepository repository;
    std::unique_ptr<AuthState> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<AppScope> scope;
};

} // namespace

void AppScopeTest::carriesWhatItWasGiven()
{
    FakeMessages messages;
    FakeDialogs dialogs;
    FakeUrlOpener opener;
    FakeCsvSaver saver;
    FixedClock clock(Instant::fromUtc(2026, 3, 10, 8));
    ScopeFixture f({ &messages, &dialogs, &opener, &saver, &clock });

    QCOMPARE(f.scope->repo(), &f.repository);
    QCOMPARE(f.scope->auth(), f.auth.get());
    QCOMPARE(f.scope->router(), f.router.get());
    QCOMPARE(&f.scope->messages(), &messages);
    QCOMPARE(&f.scope->dialogs(), &dialogs);
    QCOMPARE(&f.scope->urlOpener(), &opener);
    QCOMPARE(&f.scope->csvSaver(), &saver);
    QCOMPARE(f.scope->clock().now(), clock.now());
    QCOMPARE(f.scope->desktopMessages(), nullptr);

    f.scope->showMessage(QStringLiteral("Saved."));
    QCOMPARE(messages.shown, QStringList { QStringLiteral("Saved.") });
    QCOMPARE(f.scope->property("repo").value<TandrelRepository *>(), &f.repository);
    QCOMPARE(f.scope->property("router").value<Router *>(), f.router.get());
}

void AppScopeTest::meFollowsTheSignedInUser()
{
    ScopeFixture f;
    QSignalSpy meChanged(f.scope.get(), &AppScope::meChanged);
    QCOMPARE(f.scope->meMap(), QVariantMap());

    Profile mentor = FakeRepository::profile(
        QStringLiteral("u1"), UserRole::mentor, QStringLiteral("Thandi Mokoena"));
    f.repository.announce(mentor);
    QCOMPARE(meChanged.count(), 1);
    QCOMPARE(f.scope->me(), mentor);
    QCOMPARE(f.scope->property("me").toMap(),
        (QVariantMap { { "id", "u1" }, { "name", "Thandi Mokoena" }, { "firstName", "Thandi" },
            { "role", "mentor" }, { "status", "active" }, { "email", "u1@example.org" },
            { "photoUrl", QVariant() }, { "hasConsent", true } }));

    f.repository.announce(std::nullopt);
    QCOMPARE(meChanged.count(), 2);
    QCOMPARE(f.scope->meMap(), QVariantMap());
}

void AppScopeTest::fillsInTheDesktopServices()
{
    ScopeFixture f;
    QVERIFY(f.scope->desktopMessages());
    QSignalSpy shown(f.scope->desktopMessages(), SIGNAL(messageShown(QString)));
    f.scope->showMessage(QStringLiteral("Request sent."));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().first().toString(), QStringLiteral("Request sent."));
    QCOMPARE(&f.scope->clock(), &Clock::system());
}

void AppScopeTest::isTheScopeOfTheRunWhileItExists()
{
    QCOMPARE(AppScope::current(), nullptr);
    {
        ScopeFixture f;
        QCOMPARE(AppScope::current(), f.scope.get());
        QCOMPARE(&AppScope::of(), f.scope.get());
    }
    QCOMPARE(AppScope::current(), nullptr);
}

QTEST_GUILESS_MAIN(AppScopeTest)
#include "tst_app_scope.moc"
