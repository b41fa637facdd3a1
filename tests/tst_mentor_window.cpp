// The demo mentor's pages as the whole application window shows them, on the offscreen
// platform over the demo backend at a fixed "now": the session page kept under the call, the
// chat and the feedback shows what they changed once the mentor is back on it, and the home's
// "At a glance" and the request tiles show whole the first time the home is shown, and a
// double click on a dialog's confirm button acts once.
#include "app.h"
#include "clock.h"
#include "mock/fixture_set.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/fake_services.h"
#include "support/popup_probe.h"
#include "support/qml_harness.h"
#include "support/run_task.h"
#include "theme/theme.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <memory>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

constexpr auto textOf = &AppWindowDriver::textOf;

} // namespace

class MentorWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void sessionPageShowsWhatTheCallChatAndFeedbackChanged_data();
    void sessionPageShowsWhatTheCallChatAndFeedbackChanged();
    void atAGlanceShowsEveryFigureOnFirstShow_data();
    void atAGlanceShowsEveryFigureOnFirstShow();
    void requestTilesAreWholeOnFirstShow_data();
    void requestTilesAreWholeOnFirstShow();
    void doubleClickOnDeclineActsOnce_data();
    void doubleClickOnDeclineActsOnce();

private:
    MockTandrelRepository &demo() const
    {
        return static_cast<MockTandrelRepository &>(m_app->repository());
    }
    // The demo pair's next confirmed session: it starts a few minutes after "now".
    const Session *nextSession() const;
    // The mentor's requests still waiting for an answer.
    int pendingRequests() const;
    // The session page shows the status, the join and complete buttons and the unread count
    // the backend has for the session now.
    void sessionPageIsCurrent(const QString &status);
    void joinTheCall();

    FixedClock m_clock { AppWindowDriver::demoNow() };
    FakeUrlOpener m_opener;
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
    QString m_sessionId;
};

void MentorWindowTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The roads run over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void MentorWindowTest::cleanup()
{
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

const Session *MentorWindowTest::nextSession() const
{
    const Session *next = nullptr;
    for (const Session &s : demo().data().sessions)
        if (s.mentorId == FixtureSet::demoMentorId() && s.menteeId == FixtureSet::demoMenteeId()
            && s.status == SessionStatus::confirmed && s.scheduledAt
            && *s.scheduledAt > AppWindowDriver::demoNow()
            && (!next || *s.scheduledAt < *next->scheduledAt))
            next = &s;
    return next;
}

int MentorWindowTest::pendingRequests() const
{
    const QList<Session> &sessions = demo().data().sessions;
    return int(std::count_if(sessions.cbegin(), sessions.cend(), [](const Session &s) {
        return s.mentorId == FixtureSet::demoMentorId() && s.status == SessionStatus::pending;
    }));
}

void MentorWindowTest::sessionPageIsCurrent(const QString &status)
{
    AppWindowDriver &road = *m_road;
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionDetailScreen"));
    QTRY_VERIFY(road.withText(status, road.named(QStringLiteral("statusPill"))));
    const bool running = status == QStringLiteral("In progress");
    const bool joinable = running || status == QStringLiteral("Confirmed");
    QTRY_COMPARE(road.named(QStringLiteral("joinCallButton")) != nullptr, joinable);
    QTRY_COMPARE(road.named(QStringLiteral("completeButton")) != nullptr, running);

    const SessionView now = runTask(m_app->repository().getSession(m_sessionId));
    const QString unread = now.unreadMessages > 0
        ? QString::number(now.unreadMessages) + QStringLiteral(" unread")
        : QString();
    QTRY_COMPARE(textOf(road.named(QStringLiteral("unreadPill"))), unread);
}

void MentorWindowTest::joinTheCall()
{
    AppWindowDriver &road = *m_road;
    QQuickItem *join = nullptr;
    QTRY_VERIFY((join = road.named(QStringLiteral("joinCallButton"))) != nullptr);
    QTRY_VERIFY(join->isEnabled());
    QVERIFY(road.click(join));
    QTRY_COMPARE(m_app->router().location(),
        QStringLiteral("/sessions/") + m_sessionId + QStringLiteral("/call"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("CallScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("callJoin")));
}

void MentorWindowTest::sessionPageShowsWhatTheCallChatAndFeedbackChanged_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("390") << QSize(390, 844);
    QTest::newRow("1440") << QSize(1440, 900);
}

// The session page → "Join call" → the call's "Chat" (which reads the mentee's last line) →
// back on the session page → "Join call" → "Complete session" → five stars → "Back to
// session".
void MentorWindowTest::sessionPageShowsWhatTheCallChatAndFeedbackChanged()
{
    QFETCH(QSize, size);
    AppServices services;
    services.urlOpener = &m_opener;
    services.clock = &m_clock;
    m_app = startWholeApp(QStringLiteral("tandrel://start/sessions?demo=mentor"), size, services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    const Session *session = nextSession();
    QVERIFY(session);
    m_sessionId = session->id;
    // Before the call the mentee's last line is unread.
    QVERIFY(runTask(m_app->repository().getSession(m_sessionId)).unreadMessages > 0);
    m_clock.set(session->scheduledAt->addMinutes(10));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionsScreen"));
    m_app->router().push(QStringLiteral("/sessions/") + m_sessionId);
    ROAD_STEP(sessionPageIsCurrent(QStringLiteral("Confirmed")));

    // The call joined in the window starts the session; its chat reads the last line.
    ROAD_STEP(joinTheCall());
    QVERIFY(road.click(road.withText(QStringLiteral("Chat"))));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("ChatScreen"));
    QTRY_COMPARE(runTask(m_app->repository().getSession(m_sessionId)).unreadMessages, 0);
    QVERIFY(road.click(road.named(QStringLiteral("backButton"))));
    ROAD_STEP(sessionPageIsCurrent(QStringLiteral("In progress")));

    // Completed from the call, then rated.
    ROAD_STEP(joinTheCall());
    QQuickItem *complete = road.withText(QStringLiteral("Complete session"));
    QVERIFY(complete);
    QTRY_VERIFY(complete->isEnabled());
    QVERIFY(road.click(complete));
    QTRY_COMPARE(m_app->router().location(),
        QStringLiteral("/sessions/") + m_sessionId + QStringLiteral("/feedback"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("FeedbackScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("starButton5")));
    QVERIFY(road.click(road.named(QStringLiteral("starButton5"))));
    QVERIFY(road.click(road.named(QStringLiteral("submitButton"))));
    QTRY_VERIFY(road.withText(QStringLiteral("Thank you for your feedback")));
    QVERIFY(road.click(road.named(QStringLiteral("backToSession"))));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/sessions/") + m_sessionId);
    ROAD_STEP(sessionPageIsCurrent(QStringLiteral("Completed")));
    QVERIFY(road.named(QStringLiteral("feedbackStars")));
    QVERIFY(!road.inWindow(QStringLiteral("Session is not in progress.")));
}

void MentorWindowTest::atAGlanceShowsEveryFigureOnFirstShow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("signIn");
    // 1280 × 860 is the window's own first size, where "Sessions in the next 7 days" wraps.
    for (const QSize size :
        { QSize(390, 844), QSize(1024, 768), QSize(1280, 860), QSize(1440, 900) }) {
        QTest::addRow("started at home %d", size.width()) << size << false;
        QTest::addRow("after signing in %d", size.width()) << size << true;
    }
}

void MentorWindowTest::atAGlanceShowsEveryFigureOnFirstShow()
{
    QFETCH(QSize, size);
    QFETCH(bool, signIn);
    AppServices services;
    services.clock = &m_clock;
    m_app = startWholeApp(signIn ? QStringLiteral("tandrel://start/login")
                                 : QStringLiteral("tandrel://start/home?demo=mentor"),
        size, services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    if (signIn)
        ROAD_STEP(road.signIn(AppWindowDriver::demoMentorAlias(), QStringLiteral("/home"),
            QStringLiteral("MentorHomeScreen")));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("MentorHomeScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("atAGlance")));
    QObject *state = road.topPage()->findChild<QObject *>(QStringLiteral("mentorHomeState"));
    QVERIFY(state);

    struct Figure
    {
        const char *row;
        const char *label;
        const char *count;
    };
    const Figure figures[] = {
        { "soonRow", "Sessions in the next 7 days", "soonCount" },
        { "requestsRow", "Requests to review", "requestCount" },
        { "completedRow", "Sessions completed", "completedCount" },
    };
    QQuickItem *panel = road.named(QStringLiteral("atAGlance"));
    for (const Figure &figure : figures) {
        const QString label = QString::fromLatin1(figure.label);
        const QString value = QString::number(state->property(figure.count).toInt());
        QQuickItem *row = road.named(QString::fromLatin1(figure.row), panel);
        QVERIFY2(row, figure.row);
        // Laid out inside the panel, the label and the figure side by side, each drawn with
        // room for its text.
        const auto drawn = [&](const QString &text) {
            QQuickItem *item = road.withText(text, row);
            if (!item || item->width() < 1 || item->height() < 1) return false;
            const QRectF inPanel = item->mapRectToItem(panel, item->boundingRect());
            return inPanel.left() >= 0 && inPanel.right() <= panel->width() + 0.5
                && inPanel.top() >= 0 && inPanel.bottom() <= panel->height() + 0.5;
        };
        QTRY_VERIFY2(drawn(label), figure.label);
        QTRY_VERIFY2(drawn(value), figure.row);
        QVERIFY2(row->height() >= 40, figure.row);
    }
}

void MentorWindowTest::requestTilesAreWholeOnFirstShow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("theme");
    for (const QSize size : { QSize(390, 844), QSize(1024, 768), QSize(1440, 900) })
        QTest::addRow("%d", size.width()) << size << QString();
    QTest::newRow("1024 dark") << QSize(1024, 768) << QStringLiteral("&theme=dark");
}

// The home's request tiles, the first time the home is shown after a start: each card ends
// its padding below its buttons, and each note takes the lines it needs (two at most), as
// when the home is shown again later.
void MentorWindowTest::requestTilesAreWholeOnFirstShow()
{
    QFETCH(QSize, size);
    QFETCH(QString, theme);
    AppServices services;
    services.clock = &m_clock;
    m_app
        = startWholeApp(QStringLiteral("tandrel://start/home?demo=mentor") + theme, size, services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    QTRY_COMPARE(road.topScreen(), QStringLiteral("MentorHomeScreen"));
    QTRY_VERIFY(road.pageLoaded());
    QTRY_VERIFY(!road.allNamed(QStringLiteral("requestTile")).isEmpty());

    // Per tile: the card's height, the room under its buttons, the note's lines.
    const auto measure = [&] {
        QStringList out;
        for (QQuickItem *tile : road.allNamed(QStringLiteral("requestTile"))) {
            QQuickItem *card = road.named(QStringLiteral("sessionTileCard"), tile);
            QQuickItem *approve = road.named(QStringLiteral("approveButton"), tile);
            QQuickItem *note = road.named(QStringLiteral("sessionTileNote"), tile);
            if (!card || !approve)
                return QStringList { QStringLiteral("a tile without its parts") };
            const qreal under
                = card->height() - approve->mapToItem(card, QPointF(0, approve->height())).y();
            out << QStringLiteral("card %1, %2 under the buttons, note %3 lines in %4")
                       .arg(card->height())
                       .arg(under)
                       .arg(note ? note->property("lineCount").toInt() : 0)
                       .arg(note ? note->height() : 0);
        }
        return out;
    };
    const auto whole = [&] {
        for (QQuickItem *tile : road.allNamed(QStringLiteral("requestTile"))) {
            QQuickItem *card = road.named(QStringLiteral("sessionTileCard"), tile);
            QQuickItem *approve = road.named(QStringLiteral("approveButton"), tile);
            QQuickItem *note = road.named(QStringLiteral("sessionTileNote"), tile);
            const qreal under
                = card->height() - approve->mapToItem(card, QPointF(0, approve->height())).y();
            if (qAbs(under - card->property("bottomPadding").toReal()) > 1) return false;
            // A note cut short shows as many lines as it is given.
            if (note && note->property("truncated").toBool()
                && note->property("lineCount").toInt() < 2)
                return false;
        }
        return true;
    };
    QTRY_VERIFY2(whole(), qPrintable(measure().join(QStringLiteral("; "))));
    road.settle();
    const QStringList first = measure();

    QVERIFY(road.openDestination(QStringLiteral("Sessions")));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionsScreen"));
    QVERIFY(road.openDestination(QStringLiteral("Home")));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("MentorHomeScreen"));
    QTRY_VERIFY(road.pageLoaded());
    road.settle();
    QCOMPARE(measure(), first);
}

void MentorWindowTest::doubleClickOnDeclineActsOnce_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("afterClosed");
    for (const QSize size : { QSize(390, 844), QSize(1024, 768), QSize(1440, 900) }) {
        QTest::addRow("second press while the dialog closes, %d", size.width()) << size << false;
        QTest::addRow("second press once it has closed, %d", size.width()) << size << true;
    }
}

// Decline, a reason, then a double click on "Decline request": the request is declined once
// and the second press, 100 ms after the first, opens nothing beneath the dialog.
void MentorWindowTest::doubleClickOnDeclineActsOnce()
{
    QFETCH(QSize, size);
    QFETCH(bool, afterClosed);
    AppServices services;
    services.clock = &m_clock;
    m_app = startWholeApp(QStringLiteral("tandrel://start/home?demo=mentor"), size, services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    QTRY_COMPARE(road.topScreen(), QStringLiteral("MentorHomeScreen"));
    QTRY_VERIFY(road.pageLoaded());
    const int waiting = pendingRequests();
    QVERIFY(waiting >= 2);
    QTRY_COMPARE(road.allNamed(QStringLiteral("requestTile")).size(), waiting);

    QVERIFY(road.click(road.named(QStringLiteral("declineButton"))));
    QObject *frame = nullptr;
    QTRY_VERIFY(
        (frame = road.window()->findChild<QObject *>(QStringLiteral("reasonDialog"))) != nullptr);
    QTRY_VERIFY(frame->property("opened").toBool());
    QQuickItem *dialog = PopupProbe::popupItem(frame);
    QVERIFY(road.type(
        road.named(QStringLiteral("reasonField"), dialog), QStringLiteral("I am away that week.")));
    // With the dialogs' exits running, as a person sees them.
    m_app->theme()->setReducedMotion(false);
    QVERIFY(road.doubleClick(road.named(QStringLiteral("dialogConfirmButton"), dialog), 100, [&] {
        if (afterClosed)
            QTRY_VERIFY(!frame->property("visible").toBool());
        else
            QVERIFY2(frame->property("visible").toBool() && !frame->property("opened").toBool(),
                "the dialog is not closing");
    }));
    if (QTest::currentTestFailed()) return;

    QTRY_VERIFY(road.inWindow(QStringLiteral("Request declined.")));
    QTRY_VERIFY(road.pageLoaded());
    QCOMPARE(pendingRequests(), waiting - 1);
    QTRY_COMPARE(road.allNamed(QStringLiteral("requestTile")).size(), waiting - 1);
    QCOMPARE(m_app->router().location(), QStringLiteral("/home"));
    QCOMPARE(road.topScreen(), QStringLiteral("MentorHomeScreen"));
    QTRY_VERIFY(!frame->property("visible").toBool());

    // A press of its own, later, reaches the page again.
    QVERIFY(road.click(road.named(QStringLiteral("requestTile"))));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionDetailScreen"));
}

QTEST_MAIN(MentorWindowTest)
#include "tst_mentor_window.moc"
