// A page kept in the stack shows the new state once it is current again: for each page that
// lies beneath another page on which something can be changed, at each sweep width, the
// change is made on the page above it through the window, the person goes back, and the kept
// page shows what changed. Pages are kept beneath pages that change nothing (a mentee's
// progress, an administrator's session record) or that leave for another page once they have
// changed something (a session request goes on to the new session): those have no row.
#include "app.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/qml_harness.h"
#include "support/route_sweep.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <functional>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

constexpr auto textOf = &AppWindowDriver::textOf;

// A change made on the page above the kept one, back again, and what the kept page shows;
// each fails the running test where it stops.
struct FreshCase
{
    QString route; // the kept page's route
    QString role;
    QString name;
    std::function<void(AppWindowDriver &, TandrelApp &)> run;
};

bool back(AppWindowDriver &road)
{
    return road.click(road.named(QStringLiteral("backButton")));
}

// The session page → "Join call" (joining starts the session) → back: "In progress".
void joinTheCall(AppWindowDriver &road, TandrelApp &app)
{
    QVERIFY(road.withText(QStringLiteral("Confirmed"), road.named(QStringLiteral("statusPill"))));
    QQuickItem *join = nullptr;
    QTRY_VERIFY((join = road.named(QStringLiteral("joinCallButton"))) != nullptr);
    QTRY_VERIFY(join->isEnabled());
    QVERIFY(road.click(join));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("CallScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("callJoin")));
    QVERIFY(back(road));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionDetailScreen"));
    QTRY_VERIFY(
        road.withText(QStringLiteral("In progress"), road.named(QStringLiteral("statusPill"))));
    QTRY_VERIFY(road.named(QStringLiteral("completeButton")));
    Q_UNUSED(app);
}

// The session page → its chat → a message sent → back: the chat card shows it.
void sendAMessage(AppWindowDriver &road, TandrelApp &app)
{
    const QString body = QStringLiteral("See you in a few minutes.");
    QVERIFY(road.click(road.named(QStringLiteral("chatCard"))));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("ChatScreen"));
    QQuickItem *field = nullptr;
    QTRY_VERIFY((field = road.named(QStringLiteral("chatField"))) != nullptr);
    QVERIFY(road.type(AppWindowDriver::input(field), body));
    QVERIFY(road.click(road.named(QStringLiteral("chatSend"))));
    QTRY_VERIFY(road.withText(body));
    QVERIFY(back(road));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionDetailScreen"));
    QTRY_COMPARE(textOf(road.named(QStringLiteral("chatLine"))), QStringLiteral("You: ") + body);
    QCOMPARE(textOf(road.named(QStringLiteral("unreadPill"))), QString());
    Q_UNUSED(app);
}

// The mentor's home → a waiting request → "Approve" on its session page → back: the request
// no longer waits.
void approveARequest(AppWindowDriver &road, TandrelApp &app)
{
    QTRY_VERIFY(!road.allNamed(QStringLiteral("requestTile")).isEmpty());
    const int waiting = road.allNamed(QStringLiteral("requestTile")).size();
    QQuickItem *tile = road.allNamed(QStringLiteral("requestTile")).constFirst();
    QVERIFY(road.click(road.named(QStringLiteral("sessionTileTitle"), tile)));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionDetailScreen"));
    QQuickItem *approve = nullptr;
    QTRY_VERIFY((approve = road.named(QStringLiteral("approveButton"))) != nullptr);
    QVERIFY(road.click(approve));
    QTRY_VERIFY(
        road.withText(QStringLiteral("Confirmed"), road.named(QStringLiteral("statusPill"))));
    QVERIFY(back(road));
    QTRY_COMPARE(app.router().location(), QStringLiteral("/home"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("MentorHomeScreen"));
    QTRY_COMPARE(road.allNamed(QStringLiteral("requestTile")).size(), waiting - 1);
}

const QList<FreshCase> &freshCases()
{
    static const QList<FreshCase> cases {
        { QStringLiteral("/sessions/:sessionId"), QStringLiteral("mentor"), QStringLiteral("call"),
            joinTheCall },
        { QStringLiteral("/sessions/:sessionId"), QStringLiteral("mentee"), QStringLiteral("chat"),
            sendAMessage },
        { QStringLiteral("/home"), QStringLiteral("mentor"), QStringLiteral("session page"),
            approveARequest },
    };
    return cases;
}

} // namespace

class SweepFreshTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { skipFunctionWithoutRowsInThisPart(*this); }
    void initTestCase() { AppWindowDriver::prepareRoads(); }
    void cleanup()
    {
        // Every row changed the demo data: the next one starts afresh.
        m_apps.reset();
        const QStringList warnings = AppWindowDriver::warningsAfterRoad();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }
    void keptPageShowsWhatChangedAbove_data();
    void keptPageShowsWhatChangedAbove();

private:
    SweepApps m_apps;
};

void SweepFreshTest::keptPageShowsWhatChangedAbove_data()
{
    QTest::addColumn<SweepStop>("stop");
    QTest::addColumn<int>("index");
    for (const SweepStop &stop : sweepShare(sweepStops()))
        for (int i = 0; i < freshCases().size(); ++i) {
            const FreshCase &c = freshCases().at(i);
            if (c.route == stop.route && c.role == stop.role)
                QTest::newRow(qPrintable(stop.name() + QStringLiteral(" under ") + c.name))
                    << stop << i;
        }
}

void SweepFreshTest::keptPageShowsWhatChangedAbove()
{
    QFETCH(SweepStop, stop);
    QFETCH(int, index);
    TandrelApp *app = m_apps.open(stop);
    QVERIFY(app);
    AppWindowDriver road(*app);
    freshCases().at(index).run(road, *app);
}

QTEST_MAIN(SweepFreshTest)
#include "tst_sweep_fresh.moc"
