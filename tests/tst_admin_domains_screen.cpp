// The interest areas page's state without a window, over a scripted repository: the list and
// its texts, the name check before anything is sent, adding (trimmed, field emptied, message,
// reload), refusals of an addition in the form's banner, and removal after the confirmation
// with its failure as a short message.
#include "failures.h"
#include "screens/admin/admin_domains_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/model_roles.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QTest>
#include <memory>

namespace {

// Fills in the three fields these tests look at. Pass std::nullopt for an area whose day of adding
// is unknown; its row then has an empty addedText.
Domain domain(const QString &id, const QString &name, std::optional<Instant> createdAt)
{
    Domain d;
    d.id = id;
    d.name = name;
    d.createdAt = createdAt;
    return d;
}

// 23:30 UTC on 5 January is already 6 January in South Africa.
const QList<Domain> kTwo { domain(QStringLiteral("d1"), QStringLiteral("Data Science"),
                               Instant::fromUtc(2026, 1, 5, 23, 30)),
    domain(QStringLiteral("d2"), QStringLiteral("Law"), std::nullopt) };

} // namespace

// Works the page's state object directly. A test scripts the repository, opens the page, awaits
// one of the do... tasks and then compares the state's texts, the recorded messages and the number
// and arguments of repository calls. Awaiting the tasks makes these checks exact, with no waiting
// on timers.
class AdminDomainsScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeRepository> m_repo;
    std::unique_ptr<ScreenScope> m_scope;
    std::unique_ptr<AdminDomainsScreenState> m_state;

    // A loaded page over the given list.
    void open(const QList<Domain> &domains = kTwo)
    {
        // The answer is scripted before the page exists, so the load below finds it.
        m_repo->scripts.listDomains.answer(domains);
        m_state = std::make_unique<AdminDomainsScreenState>();
        // This is the first listDomains call. Later checks count from it: 1 means that no reload
        // followed, 2 that the list was read once more.
        runTask(m_state->view()->doReload());
    }

private Q_SLOTS:
    // The repository comes first because the scope is laid over a reference to it. The page is not
    // created here, since a test may want to script its own list or a failing load first.
    void init()
    {
        m_repo = std::make_unique<FakeRepository>();
        m_scope = std::make_unique<ScreenScope>();
        m_scope->over(*m_repo).signedIn(MockFixtures::admin()).on(QStringLiteral("/admin/domains"));
        m_scope->start();
    }
    // The page goes before the scope it works in, and the scope before the repository it refers
    // to.
    void cleanup()
    {
        m_state.reset();
        m_scope.reset();
        m_repo.reset();
    }

    void listShowsEachAreaWithItsAddedDay()
    {
        open();
        QCOMPARE(m_state->countText(), QStringLiteral("2 domains"));
        const DomainModel &rows = *m_state->domains();
        QCOMPARE(roleTexts(rows, "name"), (QStringList { "Data Science", "Law" }));
        // In the first row 23:30 UTC plus two hours is 01:30 on the next day, hence 6 and not 5
        // January. The second row has no date and shows an empty text instead of a lone "Added".
        QCOMPARE(roleTexts(rows, "addedText"), (QStringList { "Added 6 Jan 2026", "" }));
        QCOMPARE(
            roleTexts(rows, "removeTip"), (QStringList { "Remove Data Science", "Remove Law" }));
    }

    void countLine_data()
    {
        QTest::addColumn<int>("areas");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << 0 << "No domains yet";
        QTest::newRow("one") << 1 << "1 domain";
        QTest::newRow("two") << 2 << "2 domains";
    }
    void countLine()
    {
        QFETCH(int, areas);
        QFETCH(QString, expected);
        // The first areas entries of the list: 0 gives an empty list, 1 just "Data Science", 2
        // both.
        open(kTwo.mid(0, areas));
        QCOMPARE(m_state->countText(), expected);
        QCOMPARE(m_state->count(), areas);
    }

    // An empty sent marks a row in which the name is refused before anything goes out. The long
    // rows sit on both sides of the limit: 1 blank and 101 letters leave 101 and are refused,
    // while 2 + 100 + 2 typed characters leave 100 and pass.
    void nameCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("sent");
        QTest::newRow("blanks only") << "   "
                                     << "Enter a domain name."
                                     << "";
        QTest::newRow("101 after trimming") << QString(QStringLiteral(" ") + QString(101, u'x'))
                                            << "Keep domain names to 100 characters or fewer."
                                            << "";
        QTest::newRow("100 after trimming")
            << QString(QStringLiteral("  ") + QString(100, u'x') + QStringLiteral("  ")) << ""
            << QString(100, u'x');
        QTest::newRow("blanks around") << "  Data Science "
                                       << ""
                                       << "Data Science";
    }
    void nameCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(QString, sent);
        open();
        // Scripted for the refused rows too, so that their zero calls come from the page's own
        // check.
        m_repo->scripts.adminAddDomain.answer(domain(QStringLiteral("d3"), sent, std::nullopt));
        m_state->setName(typed);
        runTask(m_state->doAdd());
        QCOMPARE(m_state->nameError(), error);
        if (sent.isEmpty()) {
            QCOMPARE(m_repo->scripts.adminAddDomain.calls(), 0);
            // A refused name stays exactly as typed, blanks included, so that the user can mend
            // it.
            QCOMPARE(m_state->name(), typed);
            QVERIFY(m_scope->messages.shown.isEmpty());
            return;
        }
        QCOMPARE(m_repo->scripts.adminAddDomain.arguments(), QStringList { sent });
        // After a success the field is empty, the page says so and the list is read again.
        QCOMPARE(m_state->name(), QString());
        QCOMPARE(m_scope->messages.shown, QStringList { sent + " added." });
        // The load in open() and the reload after the addition.
        QCOMPARE(m_repo->scripts.listDomains.calls(), 2);
        QVERIFY(!m_state->actions()->busy());
    }

    void refusedAdditionShowsInTheBanner_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("offline");
        QTest::newRow("duplicate") << "That domain already exists." << false;
        QTest::newRow("refused length")
            << "A domain name must be between 1 and 100 characters." << false;
        QTest::newRow("offline")
            << "This needs a connection. Connect to the internet and try again." << true;
    }
    void refusedAdditionShowsInTheBanner()
    {
        QFETCH(QString, failure);
        QFETCH(bool, offline);
        open();
        // Two kinds of failure, one for a missing connection and one for a broken rule, must end
        // in the same place with their text unchanged.
        if (offline)
            m_repo->scripts.adminAddDomain.failWith(NeedsConnection(failure));
        else
            m_repo->scripts.adminAddDomain.failWith(RuleViolation(Refusal::alreadyExists, failure));
        m_state->setName(QStringLiteral("Data Science"));
        runTask(m_state->doAdd());
        QCOMPARE(m_state->addError(), failure);
        QCOMPARE(m_state->name(), QStringLiteral("Data Science"));
        QVERIFY(m_scope->messages.shown.isEmpty());
        // Still the load from open(): a refused addition changes nothing, so the list is not read
        // again.
        QCOMPARE(m_repo->scripts.listDomains.calls(), 1);
        QVERIFY(!m_state->actions()->busy());

        // The next addition clears the banner as it starts, and a second press meanwhile is
        // ignored.
        m_repo->scripts.adminAddDomain.hold();
        auto adding = m_state->doAdd();
        QCOMPARE(m_state->addError(), QString());
        QVERIFY(m_state->actions()->busy());
        runTask(m_state->doAdd());
        // The refused addition and the held one. The press in between would have made it 3.
        QCOMPARE(m_repo->scripts.adminAddDomain.calls(), 2);
        // The 0 picks the first held call; the refused call before it was not held and does not
        // count.
        m_repo->scripts.adminAddDomain.release(0, domain(QStringLiteral("d3"), "Data Science", {}));
        runTask(std::move(adding));
        QVERIFY(!m_state->actions()->busy());
        QCOMPARE(m_scope->messages.shown, QStringList { "Data Science added." });
    }

    void removalAsksFirst_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("kept") << false;
        QTest::newRow("confirmed") << true;
    }
    void removalAsksFirst()
    {
        QFETCH(bool, confirmed);
        open();
        // A working answer is in place for both rows, so in the "kept" row nothing but the user's
        // choice prevents the removal.
        m_repo->scripts.adminRemoveDomain.answer();
        m_scope->dialogs.confirmAnswers = { confirmed };
        runTask(m_state->doRemove(QStringLiteral("d2")));

        QCOMPARE(m_scope->dialogs.confirmRequests.size(), 1);
        const ConfirmRequest &asked = m_scope->dialogs.confirmRequests.first();
        // The page was given just the id "d2", so the name in the title has to come from the
        // loaded list.
        QCOMPARE(asked.title, QStringLiteral("Remove Law?"));
        QCOMPARE(asked.message,
            QStringLiteral("It disappears from discovery filters, and mentors and mentees lose it "
                           "from their profiles."));
        QCOMPARE(asked.confirmLabel, QStringLiteral("Remove"));
        QVERIFY(asked.destructive);

        QCOMPARE(m_repo->scripts.adminRemoveDomain.calls(), confirmed ? 1 : 0);
        if (!confirmed) {
            QVERIFY(m_scope->messages.shown.isEmpty());
            QCOMPARE(m_repo->scripts.listDomains.calls(), 1);
            return;
        }
        // The repository receives the id, while the message to the user uses the name.
        QCOMPARE(m_repo->scripts.adminRemoveDomain.arguments(), QStringList { "d2" });
        QCOMPARE(m_scope->messages.shown, QStringList { "Law removed." });
        QCOMPARE(m_repo->scripts.listDomains.calls(), 2);
    }

    // First a refused addition fills the banner, then a removal fails. The two failures have
    // separate places, so the second must not overwrite or clear the first.
    void failedRemovalIsAShortMessageAndLeavesTheBanner()
    {
        open();
        m_repo->scripts.adminAddDomain.failWith(
            RuleViolation(Refusal::alreadyExists, QStringLiteral("That domain already exists.")));
        m_state->setName(QStringLiteral("Law"));
        runTask(m_state->doAdd());

        m_repo->scripts.adminRemoveDomain.failWith(NeedsConnection(
            QStringLiteral("This needs a connection. Connect to the internet and try again.")));
        m_scope->dialogs.confirmAnswers = { true };
        runTask(m_state->doRemove(QStringLiteral("d1")));
        QCOMPARE(m_scope->messages.shown,
            QStringList { "This needs a connection. Connect to the internet and try again." });
        QCOMPARE(m_repo->scripts.listDomains.calls(), 1);
        // Starting an addition clears this text, starting a removal does not.
        QCOMPARE(m_state->addError(), QStringLiteral("That domain already exists."));
        QCOMPARE(m_state->count(), 2);
        QVERIFY(!m_state->actions()->busy());
    }

    // Does the steps of open() by hand, because open() would script a successful list.
    void refusedLoadIsTheErrorState()
    {
        m_repo->scripts.listDomains.failWith(ConnectionFailure(
            QStringLiteral("We could not reach Tandrel. Check your connection and try again.")));
        m_state = std::make_unique<AdminDomainsScreenState>();
        runTask(m_state->view()->doReload());
        QCOMPARE(m_state->view()->status(), QStringLiteral("error"));
        QCOMPARE(m_state->view()->errorText(),
            QStringLiteral("We could not reach Tandrel. Check your connection and try again."));
    }
};

QTEST_GUILESS_MAIN(AdminDomainsScreenTest)
#include "tst_admin_domains_screen.moc"
