// The availability road walked through the whole application on the offscreen platform over
// the demo backend at a fixed "now": the demo mentor, who has no weekly times yet, publishes
// one on Saturday and an extra time on one date; the demo mentee then finds both among the
// mentor's open times on the mentor's profile and books the weekly one.
#include "app.h"
#include "clock.h"
#include "mock/fixture_set.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "sast_time.h"
#include "support/app_window_driver.h"
#include "support/fake_services.h"
#include "support/qml_harness.h"
#include "support/run_task.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Refers to the statically linked QML plugin so that the linker keeps it and its types can be
// found at run time. The macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

constexpr auto textOf = &AppWindowDriver::textOf;

} // namespace

// One long test drives a single running app. The driver works on the app's window, while demo()
// reaches the backend's data directly to prepare the start and check the result.
class AvailabilityRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void mentorPublishesThenMenteeBooksTheNewTime();

private:
    // The cast holds only while the app runs over the demo backend, which the skip in
    // initTestCase() ensures, and needs m_app to be set.
    MockTandrelRepository &demo() const
    {
        return static_cast<MockTandrelRepository &>(m_app->repository());
    }
    // The dialog's or sheet's drop-down: focused, then moved on by that many entries.
    void stepDropDown(QQuickItem *root, const QString &name, int steps);

    // The app is given this clock's address, so the clock is declared before m_app and outlives
    // it.
    FixedClock m_clock { AppWindowDriver::demoNow() };
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
};

void AvailabilityRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    // A skip here leaves this function at once and skips the tests of the class too, so the cast
    // in demo() is not reached without the demo backend.
    QSKIP("The road runs over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void AvailabilityRoadTest::cleanup()
{
    // The driver was built on the app, so it goes first. The warnings are read once both are gone,
    // and a single one fails the test.
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void AvailabilityRoadTest::stepDropDown(QQuickItem *root, const QString &name, int steps)
{
    QQuickItem *field = m_road->named(name, root);
    QVERIFY2(field, qPrintable(name));
    QQuickItem *box = m_road->named(QStringLiteral("dropDownBox"), field);
    // Key presses are sent to the window, which passes them to the focused item; without this the
    // Down keys would not reach the drop-down.
    box->forceActiveFocus(Qt::TabFocusReason);
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(m_road->window(), Qt::Key_Down);
}

void AvailabilityRoadTest::mentorPublishesThenMenteeBooksTheNewTime()
{
    AppServices services;
    // Set before the app starts, so every screen counts its dates from the same fixed moment.
    services.clock = &m_clock;
    m_app = startWholeApp(QStringLiteral("tandrel://start/login"), QSize(1280, 800), services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;

    // The demo mentor starts without weekly times or exceptions, and without requests from
    // the demo mentee that would hold back a new one.
    const QString mentorId = FixtureSet::demoMentorId();
    const QString menteeId = FixtureSet::demoMenteeId();
    FixtureSet &data = demo().data();
    // The lists are changed in place, before anyone signs in, so the screens load the prepared
    // data.
    data.slots.removeIf([&](const AvailabilitySlot &s) { return s.mentorId == mentorId; });
    data.overrides.removeIf([&](const AvailabilityOverride &o) { return o.mentorId == mentorId; });
    data.sessions.removeIf([&](const Session &s) {
        return s.mentorId == mentorId && s.menteeId == menteeId
            && s.status == SessionStatus::pending;
    });

    m_road->signIn(AppWindowDriver::demoMentorAlias(), {}, QStringLiteral("MentorHomeScreen"));
    QVERIFY(road.openDestination(QStringLiteral("Availability")));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/availability"));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("AvailabilityScreen"));
    QTRY_VERIFY(road.withText(QStringLiteral("You have no weekly times yet")));

    // A weekly time: Saturday 18:00 to 19:00.
    QQuickItem *saturday = nullptr;
    // All day rows share one object name, so the right one is found by its text. The row is kept
    // to limit later searches to Saturday.
    for (QQuickItem *row : road.allNamed(QStringLiteral("dayRow")))
        if (road.withText(QStringLiteral("Saturday"), row)) saturday = row;
    QVERIFY(saturday);
    QVERIFY(road.click(road.named(QStringLiteral("addWeekly"), saturday)));
    QQuickItem *dialog = nullptr;
    QTRY_VERIFY((dialog = road.namedInWindow(QStringLiteral("addTimeButton"))) != nullptr);
    QVERIFY(road.inWindow(QStringLiteral("Add a weekly time")));
    // No field is touched: the dialog opens on the row's own day with 18:00 to 19:00 already
    // chosen.
    QVERIFY(road.click(road.namedInWindow(QStringLiteral("addTimeButton"))));
    QTRY_VERIFY(road.inWindow(QStringLiteral("Weekly time added.")));
    // Searched within the Saturday row only, so the same hours shown elsewhere would not count.
    QTRY_VERIFY(road.withText(QStringLiteral("18:00–19:00"), saturday));
    QTRY_VERIFY(!road.withText(QStringLiteral("You have no weekly times yet")));

    // An extra time on Wednesday 18 March, 20:00 to 21:00.
    QVERIFY(road.click(road.withText(QStringLiteral("Add a one-off time"))));
    QTRY_VERIFY(road.namedInWindow(QStringLiteral("dateButton")));
    QVERIFY(road.click(road.namedInWindow(QStringLiteral("dateButton"))));
    QTRY_VERIFY(road.inWindow(QStringLiteral("Date for the extra time")));
    QQuickItem *day18 = nullptr;
    // The search is repeated on each try because the days may not be shown yet when the picker
    // opens. The full date is compared, and no month is turned, so the picker has to open on
    // March.
    QTRY_VERIFY([&] {
        for (QQuickItem *day : AppWindowDriver::shownItems(road.window()->contentItem(),
                 [](QQuickItem *i) { return i->objectName() == QStringLiteral("pickerDay"); }))
            if (day->property("isoDate").toString() == QStringLiteral("2026-03-18")) day18 = day;
        return day18 != nullptr;
    }());
    QVERIFY(road.click(day18));
    QTRY_VERIFY(road.inWindow(QStringLiteral("Wed 18 Mar")));
    QQuickItem *sheet = road.namedInWindow(QStringLiteral("sheetContent"));
    QVERIFY(sheet);
    // Four half-hour steps each: the start goes from 18:00 to 20:00 and the end from 19:00 to
    // 21:00.
    stepDropDown(sheet, QStringLiteral("startField"), 4);
    stepDropDown(sheet, QStringLiteral("endField"), 4);
    QVERIFY(road.click(road.namedInWindow(QStringLiteral("saveExceptionButton"))));
    QTRY_VERIFY(road.inWindow(QStringLiteral("Extra time added.")));
    QTRY_VERIFY(road.withText(QStringLiteral("Wed 18 Mar, 20:00–21:00")));
    QVERIFY(road.withText(QStringLiteral("Extra time")));

    // Out, and in as the mentee, straight to the mentor's profile.
    runTask(m_app->repository().signOut());
    m_road->signIn(AppWindowDriver::demoMenteeAlias(), {}, QStringLiteral("MenteeHomeScreen"));
    m_app->router().go(QStringLiteral("/mentors/") + mentorId);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("MentorProfileScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("timeChip")));
    // Both new times are among the next open times: the weekly one and the extra one.
    QTRY_VERIFY(road.allNamed(QStringLiteral("timeChip")).size() >= 2);
    QQuickItem *weekly = nullptr;
    QQuickItem *extra = nullptr;
    for (QQuickItem *chip : road.allNamed(QStringLiteral("timeChip"))) {
        const QString label = chip->property("label").toString();
        const bool isExtra = chip->property("extra").toBool();
        // A weekly time comes back every week and may have several chips, so the first match is
        // kept. The extra time exists on one date only.
        if (!isExtra && label == QStringLiteral("18:00–19:00") && !weekly) weekly = chip;
        if (isExtra && label == QStringLiteral("20:00–21:00")) extra = chip;
    }
    QVERIFY(weekly);
    QVERIFY(extra);
    QVERIFY(road.click(weekly));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("RequestSessionScreen"));
    // The time asked for is a Saturday at 18:00 in South Africa.
    const QString location = m_app->router().location();
    // Takes everything after "at=" and undoes the percent encoding before parsing, so the time has
    // to be the last part of the location.
    const QString at
        = QUrl::fromPercentEncoding(location.section(QStringLiteral("at="), 1).toUtf8());
    const std::optional<Instant> startsAt = Instant::tryParse(at);
    QVERIFY2(startsAt, qPrintable(location));
    const Sast::Wall wall = Sast::wallOf(*startsAt);
    // Weekdays count from Sunday as 0, so 6 is Saturday, read on the South African clock and not
    // the machine's.
    QCOMPARE(wall.weekday, 6);
    QCOMPARE(wall.time, LocalTime(18, 0));

    // Counted before sending, so the comparison below shows that exactly one session was added.
    const qsizetype before = demo().data().sessions.size();
    QTRY_VERIFY(road.named(QStringLiteral("noteField")));
    QVERIFY(road.type(AppWindowDriver::input(road.named(QStringLiteral("noteField"))),
        QStringLiteral("Please help me plan my first data project.")));
    // value(0) gives a null pointer for an empty list, which the next check reports instead of an
    // out-of-range access.
    QQuickItem *send = road.allNamed(QStringLiteral("sendRequestButton")).value(0);
    QVERIFY(send);
    QVERIFY(road.click(send));
    QString firstName;
    // The confirmation names the mentor by the part of the profile name before the first space.
    for (const Profile &p : demo().data().profiles)
        if (p.id == mentorId) firstName = p.name.section(QLatin1Char(' '), 0, 0);
    QTRY_VERIFY(road.inWindow(QStringLiteral("Request sent to ") + firstName + QLatin1Char('.')));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionDetailScreen"));
    QCOMPARE(demo().data().sessions.size(), before + 1);
    // Relies on the backend adding new sessions at the end of the list; the count checked just
    // above shows that there is one.
    const Session &made = demo().data().sessions.constLast();
    QCOMPARE(made.mentorId, mentorId);
    QCOMPARE(made.menteeId, menteeId);
    // The stored start must be the very instant carried by the route, so nothing shifted between
    // the chip and the saved request.
    QCOMPARE(made.scheduledAt, startsAt);
}

QTEST_MAIN(AvailabilityRoadTest)
#include "tst_availability_road.moc"
