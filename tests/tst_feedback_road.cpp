// The feedback road walked through the whole application on the offscreen platform over the
// demo backend at a fixed "now": the demo mentee signs in, picks "Leave feedback" on a
// completed session under the home's "How did it go?", rates it with stars and a comment, goes
// back, and finds the home no longer asking about that session.
#include "app.h"
#include "clock.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/qml_harness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

constexpr auto textOf = &AppWindowDriver::textOf;

} // namespace

class FeedbackRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void menteeRatesFromTheHomeWhichThenStopsAsking_data();
    void menteeRatesFromTheHomeWhichThenStopsAsking();

private:
    MockTandrelRepository &demo() const
    {
        return static_cast<MockTandrelRepository &>(m_app->repository());
    }
    int tilesToRate() const
    {
        QQuickItem *grid = m_road->named(QStringLiteral("toRateGrid"));
        return grid ? int(m_road->allNamed(QStringLiteral("homeSessionTile"), grid).size()) : 0;
    }

    FixedClock m_clock { AppWindowDriver::demoNow() };
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
};

void FeedbackRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The road runs over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void FeedbackRoadTest::cleanup()
{
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void FeedbackRoadTest::menteeRatesFromTheHomeWhichThenStopsAsking_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("compact 390x844") << QSize(390, 844);
    QTest::newRow("expanded 1440x900") << QSize(1440, 900);
}

void FeedbackRoadTest::menteeRatesFromTheHomeWhichThenStopsAsking()
{
    QFETCH(QSize, size);
    AppServices services;
    services.clock = &m_clock;
    m_app = startWholeApp(QStringLiteral("tandrel://start/login"), size, services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    QTRY_COMPARE(m_app->window()->width(), size.width());

    // Sign in.
    m_road->signIn(AppWindowDriver::demoMenteeAlias(), QStringLiteral("/home"),
        QStringLiteral("MenteeHomeScreen"));
    if (QTest::currentTestFailed()) return;

    // The home asks about the completed sessions not yet rated.
    QTRY_VERIFY(road.withText(QStringLiteral("How did it go?")));
    QTRY_VERIFY(tilesToRate() > 0);
    const int before = tilesToRate();
    QQuickItem *leave
        = road.named(QStringLiteral("leaveFeedback"), road.named(QStringLiteral("toRateGrid")));
    QCOMPARE(textOf(leave), QStringLiteral("Leave feedback"));
    QVERIFY(road.click(leave));

    const QRegularExpression feedbackPath(QStringLiteral("^/sessions/([^/]+)/feedback$"));
    QTRY_VERIFY(feedbackPath.match(m_app->router().location()).hasMatch());
    const QString sessionId = feedbackPath.match(m_app->router().location()).captured(1);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("FeedbackScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("starButton5")));

    // Five stars and a comment, sent once.
    QVERIFY(road.click(road.named(QStringLiteral("starButton5"))));
    QTRY_COMPARE(textOf(road.named(QStringLiteral("ratingLabel"))), QStringLiteral("Excellent"));
    QVERIFY(road.type(AppWindowDriver::input(road.named(QStringLiteral("commentField"))),
        QStringLiteral("Clear next steps")));
    QVERIFY(road.click(road.named(QStringLiteral("submitButton"))));
    QTRY_VERIFY(road.withText(QStringLiteral("Thank you for your feedback")));
    QVERIFY(road.withText(QStringLiteral("\"Clear next steps\"")));
    const auto stored = std::count_if(
        demo().data().feedback.cbegin(), demo().data().feedback.cend(), [&](const Feedback &f) {
            return f.sessionId == sessionId && f.reviewerId == demo().currentUser()->id;
        });
    QCOMPARE(stored, 1);

    // Back on the home the session is no longer asked about.
    QVERIFY(road.click(road.named(QStringLiteral("backToSession"))));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/home"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("MenteeHomeScreen"));
    QTRY_COMPARE(tilesToRate(), before - 1);
}

QTEST_MAIN(FeedbackRoadTest)
#include "tst_feedback_road.moc"
