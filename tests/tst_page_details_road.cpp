// Small things a person meets on the pages of the whole application, on the offscreen
// platform over the demo backend: the icons each page names, texts that stand whole where
// they have room, the request note's counter colour, the profile form's save button, the
// lines and gaps that keep a card's or a form's parts in step, the organisation's figures, a
// check's message that goes once an edit makes it hold, hovers that leave with the pointer,
// focus rings drawn whole, a tooltip that goes with its button, and a rail and a sheet that
// follow the window's size.
#include "app.h"
#include "clock.h"
#include "mock/fixture_set.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/hover_probe.h"
#include "support/popup_probe.h"
#include "theme/theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>
#include <tuple>

// The whole application runs inside this test program, which therefore has to import the
// statically linked QML plugin itself.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// A short name for the driver's function, used wherever a test reads what an item shows.
constexpr auto textOf = &AppWindowDriver::textOf;

// Demo records: a mentor the demo mentee has no request with, the demo mentee's completed
// session not yet rated, and the demo organisation's first programme.
const QString kMentorId = QStringLiteral("a2000000-0000-4000-8000-000000000002");
const QString kCompletedId = QStringLiteral("c0000000-0000-4000-8000-000000000005");
const QString kCohortId = QStringLiteral("0a200000-0000-4000-8000-000000000001");

// Maps the item's own box from its corner to window coordinates, so that items under different
// parents can be compared directly for gaps, edges and clipping.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The names of the icons drawn under `root`, in tree order (the filled form by its name).
QStringList iconsUnder(QQuickItem *root)
{
    QStringList names;
    const auto images = AppWindowDriver::shownItems(root, [](QQuickItem *item) {
        return item->property("source").toUrl().scheme() == QStringLiteral("image")
            && item->property("source").toUrl().host() == QStringLiteral("icons");
    });
    for (QQuickItem *image : images) {
        // The path begins with a slash, so section 0 is empty and section 1 is the icon's name:
        // "/favorite-fill/x" gives "favorite-fill".
        QString name = image->property("source").toUrl().path().section(u'/', 1, 1);
        // The ending is 5 characters long, so "favorite-fill" becomes "favorite" and a test need
        // not know whether the icon is drawn filled.
        if (name.endsWith(QStringLiteral("-fill"))) name.chop(5);
        names.append(name);
    }
    return names;
}

// Where a text's first line starts in the window.
qreal textStart(const QQuickItem *text)
{
    // The item's left edge alone is not enough: one text may be set in by its position and another
    // by its padding, and both have to come out as the same place.
    return text->mapToScene(QPointF(text->property("leftPadding").toReal(), 0)).x();
}

} // namespace

// A test opens the whole application at an address through open() and works on it with the driver
// that open() returns. The application and the driver are kept in members, so cleanup() can take
// them down even when a check has ended the test early.
class PageDetailsRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void iconsAreTheNamedOnes_data();
    void iconsAreTheNamedOnes();
    void textsWithRoomStandWhole_data();
    void textsWithRoomStandWhole();
    void noteCounterColourFollowsTheLength_data();
    void noteCounterColourFollowsTheLength();
    void saveChangesKeepsItsWidth_data();
    void saveChangesKeepsItsWidth();
    void chartTitlesStandAtTheTopOfTheirCards_data();
    void chartTitlesStandAtTheTopOfTheirCards();
    void blockDateChecksStartOnOneLine_data();
    void blockDateChecksStartOnOneLine();
    void messageGoesOnceAnEditMakesItHold_data();
    void messageGoesOnceAnEditMakesItHold();
    void hoverGoesWhenThePointerLeavesTheWindow_data();
    void hoverGoesWhenThePointerLeavesTheWindow();
    void focusRingStandsWhole_data();
    void focusRingStandsWhole();
    void clearSearchByKeyboardTakesItsTooltipAlong();
    void registrationFieldsStandEvenly();
    void railStandsAsFreshAfterAResizeRoundTrip();
    void openSheetFollowsTheWindowClass();
    void sideBannerStandsASectionAboveThePanels_data();
    void sideBannerStandsASectionAboveThePanels();
    void statChipsReadLabelAndNumber();

private:
    // The application at `start`, at `size`, once the page of that screen shows; then each
    // named control clicked in turn, waiting for it to show first.
    AppWindowDriver *open(const QString &start, const QString &screen, QSize size = { 1280, 860 },
        const QStringList &clicks = {});

    // Declared before m_app, so the clock is still there when the application that holds its
    // address is destroyed. It stands still at the demo data's time, which keeps dates and
    // "expired" states the same on any day.
    FixedClock m_clock { AppWindowDriver::demoNow() };
    std::unique_ptr<TandrelApp> m_app;
    // The driver refers to the application and so has to go first; its place after m_app gives
    // that order on destruction too.
    std::unique_ptr<AppWindowDriver> m_road;
};

void PageDetailsRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    // A skip in initTestCase skips the whole class, so the tests below may take it as given that
    // the demo backend is there.
    QSKIP("The pages open over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void PageDetailsRoadTest::cleanup()
{
    // The driver goes before the application it refers to, and the warnings are read after both
    // are gone, so that those raised during shutdown fail the test as well.
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

// Returns null on failure, after a warning if the wrong page shows or a control is missing;
// callers check this with QVERIFY. The pointer belongs to m_road and holds until the next open()
// or cleanup().
AppWindowDriver *PageDetailsRoadTest::open(
    const QString &start, const QString &screen, QSize size, const QStringList &clicks)
{
    // Drops the old driver before the assignment to m_app below destroys the application it refers
    // to.
    m_road.reset();
    AppServices services;
    services.clock = &m_clock;
    m_app = startWholeApp(start, size, services);
    if (!m_app) return nullptr;
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    // Starting the whole application takes longer than a usual wait, hence up to 15 seconds. Both
    // conditions are needed: the right page may still be moving in, and a settled page may be the
    // wrong one.
    if (!QTest::qWaitFor(
            [&] { return road.pagesSettled() && road.topScreen() == screen; }, 15000)) {
        qWarning("The page shows %s, not %s", qPrintable(road.topScreen()), qPrintable(screen));
        return nullptr;
    }
    for (const QString &name : clicks) {
        QQuickItem *control = nullptr;
        // The wait's condition also stores the item found. If it times out, control is null and
        // the || ends the test of the condition before click() could be called with it.
        if (!QTest::qWaitFor([&] { return (control = road.namedInWindow(name)) != nullptr; })
            || !road.click(control)) {
            qWarning("No %s to click", qPrintable(name));
            return nullptr;
        }
    }
    // The page and the clicks are done, but what the last click brings up may still be on its way,
    // so the tests wait for it themselves.
    return &road;
}

// A row names the page, the clicks that lead to the icon, where to look for it and the icon's
// name. With a text pattern the icon nearest to that text is meant; without one, those of the
// holder itself.
void PageDetailsRoadTest::iconsAreTheNamedOnes_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("clicks");
    // The item whose icons are read (by name, in the window; empty for the page), and within
    // it the text whose nearest icon is meant (a pattern; empty for the item's own icons).
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");

    // The two clicks give five stars and send the feedback, as the thanks with the heart appear
    // only after that.
    QTest::newRow("feedback thanks: heart")
        << "tandrel://start/sessions/" + kCompletedId + "/feedback?demo=mentee"
        << "FeedbackScreen" << QStringList { "starButton5", "submitButton" } << "feedbackDone"
        << ""
        << "favorite";
    QTest::newRow("application not approved: shield with a cross")
        << "tandrel://start/notifications?demo=mentor"
        << "NotificationsScreen" << QStringList {} << "aboutPanel"
        << "^Application not approved$"
        << "gpp_bad";
    QTest::newRow("user detail, experience: timeline")
        << "tandrel://start/admin/users/" + kMentorId + "?demo=admin"
        << "AdminUserDetailScreen" << QStringList {} << ""
        << "^Experience$"
        << "timeline";
    // Only the end of the text is fixed, so that whatever stands before the word "experience" may
    // differ between applications.
    QTest::newRow("pending application, experience: timeline")
        << "tandrel://start/admin/pending?demo=admin"
        << "AdminPendingScreen" << QStringList {} << "applicationCard"
        << " experience$"
        << "timeline";
    // Fixed at the start only, because what follows "Added " depends on the entry.
    QTest::newRow("domain row: label") << "tandrel://start/admin/domains?demo=admin"
                                       << "AdminDomainsScreen" << QStringList {} << "domainEntry"
                                       << "^Added "
                                       << "label";
    QTest::newRow("domain row, remove: delete")
        << "tandrel://start/admin/domains?demo=admin"
        << "AdminDomainsScreen" << QStringList {} << "removeDomain"
        << ""
        << "delete";
    QTest::newRow("roster row, remove: delete")
        << "tandrel://start/organisations/" + FixtureSet::demoOrganisationId() + "/cohorts/"
            + kCohortId + "?demo=admin"
        << "CohortDetailScreen" << QStringList {} << "removeMemberButton"
        << ""
        << "delete";
    // Each notification type's icon, in the panel of a role that hears of it (every type's
    // icon, also the record's, is in tst_notifications_screen).
    const QList<std::tuple<QString, QString, QString>> typeIcons {
        { "mentor", "New session request", "mark_email_unread" },
        { "mentee", "Session confirmed", "event_available" },
        { "mentee", "Request declined", "event_busy" },
        { "mentor", "Session cancelled", "cancel" },
        { "mentor", "Account approved", "verified" },
        { "mentee", "Request expired", "timer_off" },
    };
    // The title is escaped and anchored at both ends, so it is matched letter for letter and a
    // longer text that contains it does not count.
    for (const auto &[role, title, icon] : typeIcons)
        QTest::addRow("notification type %s", qPrintable(title))
            << "tandrel://start/notifications?demo=" + role << "NotificationsScreen"
            << QStringList {} << "aboutPanel"
            << "^" + QRegularExpression::escape(title) + "$" << icon;
    QTest::newRow("notifications, about panel: active bell")
        << "tandrel://start/notifications?demo=mentor"
        << "NotificationsScreen" << QStringList {} << "aboutPanel"
        << "^What you hear about$"
        << "notifications_active";
    QTest::newRow("notifications, mark all as read: double tick")
        << "tandrel://start/notifications?demo=mentor"
        << "NotificationsScreen" << QStringList {} << "markAllRead"
        << ""
        << "done_all";
    // One address for the four rows that follow, all on the same cohort's page.
    const QString cohort = "tandrel://start/organisations/" + FixtureSet::demoOrganisationId()
        + "/cohorts/" + kCohortId + "?demo=admin";
    QTest::newRow("cohort, import: upload")
        << cohort << "CohortDetailScreen" << QStringList {} << "importCsvButton"
        << ""
        << "upload";
    QTest::newRow("cohort, add member panel: person add")
        << cohort << "CohortDetailScreen" << QStringList {} << "addMemberPanel"
        << "^Add member by email$"
        << "person_add";
    QTest::newRow("cohort, match panel: handshake")
        << cohort << "CohortDetailScreen" << QStringList {} << "matchPanel"
        << "^Match mentor & mentee$"
        << "handshake";
    QTest::newRow("cohort, create match: link")
        << cohort << "CohortDetailScreen" << QStringList {} << "createMatchButton"
        << ""
        << "link";
    // No demo session has this id, so the page opens and shows its "not found" state, whose icon
    // is read.
    QTest::newRow("session not found: search off")
        << "tandrel://start/admin/sessions/c0000000-0000-4000-8000-0000000000ff?demo=admin"
        << "AdminSessionDetailScreen" << QStringList {} << "sessionNotFound"
        << ""
        << "search_off";
}

void PageDetailsRoadTest::iconsAreTheNamedOnes()
{
    QFETCH(QString, start);
    QFETCH(QString, screen);
    QFETCH(QStringList, clicks);
    QFETCH(QString, holder);
    QFETCH(QString, text);
    QFETCH(QString, icon);

    AppWindowDriver *road = open(start, screen, { 1280, 860 }, clicks);
    QVERIFY(road);
    QQuickItem *box = nullptr;
    // The holder may appear only after a click or a load, so it is looked for until it is there.
    // An empty name stands for the page itself.
    QTRY_VERIFY(
        (box = holder.isEmpty() ? road->topPage() : road->namedInWindow(holder)) != nullptr);
    QStringList icons;
    if (text.isEmpty()) {
        // The pictures can come a moment after their holder, so an empty list is tried again
        // before it counts as a failure.
        QTRY_VERIFY(!(icons = iconsUnder(box)).isEmpty());
    } else {
        const QRegularExpression pattern(text);
        QList<QQuickItem *> texts;
        // The matching texts are gathered inside the holder, and the first of them is the one the
        // search below starts from.
        QTRY_VERIFY(!(texts = AppWindowDriver::shownItems(box, [&](QQuickItem *item) {
            return pattern.match(textOf(item)).hasMatch();
        })).isEmpty());
        // Climbs from the text to its parents and stops at the first one with an icon below it. If
        // the text has none and its row has one, the row's icon is taken, and a bell elsewhere in
        // the panel is not reached.
        for (QQuickItem *up = texts.constFirst(); up && icons.isEmpty(); up = up->parentItem())
            icons = iconsUnder(up);
    }
    // The nearest parent may hold several icons, so the expected one has to be among them; the
    // message lists those found.
    QVERIFY2(icons.contains(icon), qPrintable(icons.join(u' ')));
}

void PageDetailsRoadTest::textsWithRoomStandWhole_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("text"); // the name of the texts that must not be cut

    const QString discover = QStringLiteral("tandrel://start/mentors?demo=mentee");
    QTest::newRow("discovery cards' open slots, 1280")
        << discover << "DiscoverScreen" << QSize(1280, 860) << QStringList {} << "mentorSlots";
    QTest::newRow("discovery cards' open slots, 1440")
        << discover << "DiscoverScreen" << QSize(1440, 900) << QStringList {} << "mentorSlots";
    // Switching the filter on and clearing it again makes the list of cards change twice, so this
    // row checks texts laid out after such a change and not on first showing.
    QTest::newRow("discovery cards' open slots after Clear, 1440")
        << discover << "DiscoverScreen" << QSize(1440, 900)
        << QStringList { "openSlotsSwitch", "clearFilters" } << "mentorSlots";
}

void PageDetailsRoadTest::textsWithRoomStandWhole()
{
    QFETCH(QString, start);
    QFETCH(QString, screen);
    QFETCH(QSize, size);
    QFETCH(QStringList, clicks);
    QFETCH(QString, text);

    AppWindowDriver *road = open(start, screen, size, clicks);
    QVERIFY(road);
    // The loop below would pass without a single check if there were no such text, so at least one
    // has to be there first.
    QTRY_VERIFY(!road->allNamed(text).isEmpty());
    // Whether a text is cut depends on its final width, so the layout has to come to rest before
    // "truncated" is read.
    road->settle();
    for (QQuickItem *shown : road->allNamed(text))
        QVERIFY2(!shown->property("truncated").toBool(), qPrintable(textOf(shown)));
}

// The colour changes at 280 of 300 characters, and the rows at 279 and 280 stand on either side of
// that step. The refused note shows that an error at the field does not colour the counter.
void PageDetailsRoadTest::noteCounterColourFollowsTheLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("send"); // press "Send request" first: a short note is refused
    QTest::addColumn<bool>("warns");
    QTest::newRow("refused short note") << 5 << true << false;
    QTest::newRow("279 characters") << 279 << false << false;
    QTest::newRow("280 characters") << 280 << false << true;
}

void PageDetailsRoadTest::noteCounterColourFollowsTheLength()
{
    QFETCH(int, length);
    QFETCH(bool, send);
    QFETCH(bool, warns);

    AppWindowDriver *road = open("tandrel://start/mentors/" + kMentorId + "/request?demo=mentee",
        QStringLiteral("RequestSessionScreen"));
    QVERIFY(road);
    QQuickItem *note = nullptr;
    QTRY_VERIFY((note = road->named(QStringLiteral("noteField"))) != nullptr);
    // The text goes to the input inside the named field, and has exactly the length of the row.
    QVERIFY(road->type(AppWindowDriver::input(note), QString(length, u'a')));
    if (send) {
        QVERIFY(road->click(road->named(QStringLiteral("sendRequestButton"))));
        // Waits for the refusal at the field, so that the counter is read while the field is in
        // its error state and not before.
        QTRY_VERIFY(road->withText(
            QStringLiteral("Add at least 10 characters so your mentor knows what to prepare."),
            note));
    }
    QQuickItem *counter = road->named(QStringLiteral("noteCounter"));
    QVERIFY(counter);
    QCOMPARE(textOf(counter), QStringLiteral("%1 of 300 characters").arg(length));
    // The colours are taken from the running theme, so the test holds whichever colour scheme is
    // in force.
    const ColorScheme scheme = m_app->theme()->scheme();
    QCOMPARE(
        counter->property("color").value<QColor>(), warns ? scheme.error : scheme.onSurfaceVariant);
}

void PageDetailsRoadTest::saveChangesKeepsItsWidth_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("390") << QSize(390, 844);
    QTest::newRow("1024") << QSize(1024, 768);
    QTest::newRow("1440") << QSize(1440, 900);
}

void PageDetailsRoadTest::saveChangesKeepsItsWidth()
{
    QFETCH(QSize, size);
    // The save button belongs to the edit form, so the page is opened with a click on the edit
    // button.
    AppWindowDriver *road = open(QStringLiteral("tandrel://start/profile?demo=mentee"),
        QStringLiteral("ProfileScreen"), size, { QStringLiteral("editButton") });
    QVERIFY(road);
    QQuickItem *save = nullptr;
    QTRY_VERIFY((save = road->named(QStringLiteral("saveButton"))) != nullptr);
    road->settle();
    // The label is checked along with the width, so the 180 is known to be measured with the usual
    // text on the button.
    QCOMPARE(textOf(save), QStringLiteral("Save changes"));
    // The same width is asked for at all three window sizes, so the button neither stretches with
    // a narrow form nor shrinks to its label.
    QCOMPARE(save->width(), 180.0);
}

void PageDetailsRoadTest::chartTitlesStandAtTheTopOfTheirCards_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024") << QSize(1024, 768);
    QTest::newRow("1440") << QSize(1440, 900);
}

// The two charts stand side by side, one card as tall as the other: the domains' card, with
// no area tagged on any mentor, says its empty text under its title.
void PageDetailsRoadTest::chartTitlesStandAtTheTopOfTheirCards()
{
    QFETCH(QSize, size);
    // Starts on the users page and not on the overview, so that the demo data can be changed
    // before the overview loads its charts.
    AppWindowDriver *road = open(QStringLiteral("tandrel://start/admin/users?demo=admin"),
        QStringLiteral("AdminUsersScreen"), size);
    QVERIFY(road);
    // The cast holds because these tests run over the demo backend alone; initTestCase skips them
    // in other builds. Clearing the tags gives the domains' card its empty text.
    static_cast<MockTandrelRepository &>(m_app->repository()).data().profileDomains.clear();
    QVERIFY(road->openDestination(QStringLiteral("Overview")));
    QTRY_COMPARE(road->topScreen(), QStringLiteral("AdminOverviewScreen"));
    QTRY_VERIFY(road->withText(QStringLiteral("No domain activity yet.")));
    QQuickItem *status = nullptr;
    QQuickItem *domains = nullptr;
    // Both cards are looked up in one condition, and the second only once the first is found. A
    // failed try starts again with both.
    QTRY_VERIFY((status = road->named(QStringLiteral("statusChart"))) != nullptr
        && (domains = road->named(QStringLiteral("domainChart"))) != nullptr);
    QTRY_VERIFY(road->withText(QStringLiteral("Sessions by status"), status));
    road->settle();
    // Equal heights are what make the title's place worth checking: the card with little content
    // has room to spare, and its title could sink towards the middle.
    QCOMPARE(status->height(), domains->height());
    // The distance from the card's top to its title's top, or -1 if the title is not there.
    const auto titleInset = [&](QQuickItem *card, const QString &title) {
        QQuickItem *text = road->withText(title, card);
        return text ? sceneRect(text).top() - sceneRect(card).top() : -1;
    };
    const qreal statusInset = titleInset(status, QStringLiteral("Sessions by status"));
    // A missing title gives -1, so this demands a real distance. The comparison below then fails
    // as well if the other title is missing.
    QVERIFY(statusInset > 0);
    QCOMPARE(titleInset(domains, QStringLiteral("Most popular domains")), statusInset);
}

void PageDetailsRoadTest::blockDateChecksStartOnOneLine_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("390, a bottom sheet") << QSize(390, 844);
    QTest::newRow("1024, a side sheet") << QSize(1024, 768);
    QTest::newRow("1440, a side sheet") << QSize(1440, 900);
}

// "Block a date" saved without a date says both checks, each set in as far as the other.
void PageDetailsRoadTest::blockDateChecksStartOnOneLine()
{
    QFETCH(QSize, size);
    // The second click saves with nothing chosen, which brings up both messages at once.
    AppWindowDriver *road = open(QStringLiteral("tandrel://start/availability?demo=mentor"),
        QStringLiteral("AvailabilityScreen"), size,
        { QStringLiteral("blockDate"), QStringLiteral("saveExceptionButton") });
    QVERIFY(road);
    QQuickItem *date = nullptr;
    QQuickItem *slot = nullptr;
    // Both messages are looked for in the whole window, because the sheet is a popup and not part
    // of the page. The first must be found before the second is tried.
    QTRY_VERIFY((date = road->inWindow(QStringLiteral("Choose a date."))) != nullptr
        && (slot = road->inWindow(QStringLiteral("Choose the time to block."))) != nullptr);
    road->settle();
    // Compares where the words begin and not the items' edges, so a message set in by its padding
    // and one set in by its place can still be level.
    QCOMPARE(textStart(slot), textStart(date));
}

void PageDetailsRoadTest::messageGoesOnceAnEditMakesItHold_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("message");
    // The field edited: typed into ("Too short", which still breaks the rule, then more), or
    // the date picked from the calendar.
    QTest::addColumn<QString>("field");
    // Another field's message, which its own edit alone takes away.
    QTest::addColumn<QString>("otherMessage");
    QTest::addColumn<QSize>("size");

    // Confirming the dialog with no reason typed brings up the message that the test then edits
    // away.
    QTest::newRow("reason dialog")
        << "tandrel://start/admin/pending?demo=admin"
        << "AdminPendingScreen"
        << QStringList { QStringLiteral("rejectButton"), QStringLiteral("dialogConfirmButton") }
        << "Give the applicant a reason so they can reapply."
        << "reasonField" << QString() << QSize(1024, 768);
    // The same sheet in a narrow and in a wider window. Its two messages belong to two fields, so
    // the row also shows that picking a date leaves the message about the time alone.
    for (const QSize size : { QSize(390, 844), QSize(1024, 768) })
        QTest::addRow("block a date, %d", size.width())
            << "tandrel://start/availability?demo=mentor"
            << "AvailabilityScreen"
            << QStringList { QStringLiteral("blockDate"), QStringLiteral("saveExceptionButton") }
            << "Choose a date."
            << "dateButton"
            << "Choose the time to block." << size;
}

// A message a save showed stays while its field still breaks the rule, and goes as soon as an
// edit of that field makes it hold; another field's message stays until the next save.
void PageDetailsRoadTest::messageGoesOnceAnEditMakesItHold()
{
    QFETCH(QString, start);
    QFETCH(QString, screen);
    QFETCH(QStringList, clicks);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(QString, otherMessage);
    QFETCH(QSize, size);
    AppWindowDriver *road = open(start, screen, size, clicks);
    QVERIFY(road);
    // The messages must be there before the edit, or their absence afterwards would prove nothing.
    QTRY_VERIFY(road->inWindow(message));
    if (!otherMessage.isEmpty()) QVERIFY(road->inWindow(otherMessage));
    QQuickItem *edited = road->namedInWindow(field);
    QVERIFY2(edited, qPrintable(field));

    // A date cannot be typed here, so this row picks a day from the calendar, while the other
    // types into its field.
    if (field == QStringLiteral("dateButton")) {
        QVERIFY(road->click(edited));
        QObject *picker = nullptr;
        QTRY_VERIFY((picker = road->window()->findChild<QObject *>(QStringLiteral("datePicker")))
            != nullptr);
        QTRY_VERIFY(picker->property("opened").toBool());
        // Only enabled days are gathered, as a click on a disabled one would choose nothing and
        // the message would rightly stay.
        const QList<QQuickItem *> days
            = AppWindowDriver::shownItems(PopupProbe::popupItem(picker), [](QQuickItem *item) {
                  return item->objectName() == QStringLiteral("pickerDay") && item->isEnabled();
              });
        QVERIFY(!days.isEmpty());
        QQuickItem *day = days.constFirst();
        // A calendar still moving in could shift the day away from the place clicked, so the
        // transition has to end first. The same wait after the click lets the calendar finish
        // closing.
        QTRY_VERIFY(!road->popupInTransition());
        QVERIFY(road->click(day));
        QTRY_VERIFY(!road->popupInTransition());
    } else {
        // The reason is now 9 characters long and still breaks the rule, so a message that
        // vanished at the first key would be caught here.
        QVERIFY(road->type(edited, QStringLiteral("Too short")));
        road->settle();
        QVERIFY2(road->inWindow(message), "the rule still fails, so the message stays");
        // The rest goes in key by key at the place where typing stopped and makes "Too short, say
        // why.", 19 characters. The message has to go during this edit, without another save.
        for (const QChar ch : QStringLiteral(", say why."))
            QTest::sendKeyEvent(
                QTest::Click, road->window(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QTRY_VERIFY2(!road->inWindow(message), qPrintable(message));
    // The edit concerned one field, so the other field's message must still be there.
    if (!otherMessage.isEmpty()) QVERIFY(road->inWindow(otherMessage));
}

void PageDetailsRoadTest::hoverGoesWhenThePointerLeavesTheWindow_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("clicks");

    QTest::newRow("mentees' card") << "tandrel://start/mentees?demo=mentor"
                                   << "MenteesScreen"
                                   << "menteeCard" << QStringList();
    QTest::newRow("mentor home's request") << "tandrel://start/home?demo=mentor"
                                           << "MentorHomeScreen"
                                           << "sessionTileCard" << QStringList();
    QTest::newRow("mentee home's session") << "tandrel://start/home?demo=mentee"
                                           << "MenteeHomeScreen"
                                           << "sessionTileCard" << QStringList();
    // The interest chips can be pointed at once the profile is in its edit form, so this row needs
    // a click first.
    QTest::newRow("profile edit's interest chip")
        << "tandrel://start/profile?demo=mentee"
        << "ProfileScreen"
        << "domainChip" << QStringList { QStringLiteral("editButton") };
}

// The pointer over a card or chip, then out of the window: the card shows no hover any more.
void PageDetailsRoadTest::hoverGoesWhenThePointerLeavesTheWindow()
{
    QFETCH(QString, start);
    QFETCH(QString, screen);
    QFETCH(QString, name);
    QFETCH(QStringList, clicks);
    AppWindowDriver *road = open(start, screen, QSize(1440, 900), clicks);
    QVERIFY(road);
    QTRY_VERIFY(road->pageLoaded());
    QQuickWindow *window = road->window();
    const QRectF inside(QPointF(0, 0), QSizeF(window->size()));
    QPoint over;
    // Takes the centre of a matching item that lies inside the window, as a pointer cannot reach
    // one scrolled out of sight. With several such items the last one wins. The point (0, 0)
    // counts as nothing found, so the search is tried again.
    QTRY_VERIFY([&] {
        for (QQuickItem *item : road->allNamed(name)) {
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            if (inside.contains(centre)) over = centre.toPoint();
        }
        return !over.isNull();
    }());
    // A move to where the pointer already stands is no move: come from beside it.
    QTest::mouseMove(window, over + QPoint(2, 2));
    // The second move, 2 pixels further, is sure to be a change of place and lands on the item's
    // centre.
    QTest::mouseMove(window, over);
    // The hover has to be seen first. Without it the empty list after leaving would also come from
    // a pointer that never reached the card.
    QTRY_VERIFY(!HoverProbe::hoveredItems(window).isEmpty());

    HoverProbe::leaveWindow(window);
    road->settle();
    QTRY_VERIFY2(HoverProbe::hoveredItems(window).isEmpty(),
        qPrintable(HoverProbe::hoveredItems(window).join(QStringLiteral("; "))));
    // It stays so while the page draws on.
    road->settle();
    road->settle();
    // A plain check without waiting: a hover that has come back must fail here, while a retry
    // could let it pass once it had gone again.
    QVERIFY2(HoverProbe::hoveredItems(window).isEmpty(),
        qPrintable(HoverProbe::hoveredItems(window).join(QStringLiteral("; "))));
}

// The two link rows name the text in front of the control, which the ring must not touch. The tile
// rows have no such text and are checked for clipping alone, at three window sizes.
void PageDetailsRoadTest::focusRingStandsWhole_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("size");
    // The control, inside the first shown item named `within` when given.
    QTest::addColumn<QString>("within");
    QTest::addColumn<QString>("control");
    // The text before it on its line, which the ring must leave whole.
    QTest::addColumn<QString>("before");

    QTest::newRow("register, Sign in")
        << "tandrel://start/register"
        << "RegisterScreen" << QSize(1024, 768) << QString() << "signInButton"
        << "Already have an account?";
    QTest::newRow("sign in, Create an account")
        << "tandrel://start/login"
        << "LoginScreen" << QSize(1024, 768) << QString() << "createAccount"
        << "New to Tandrel?";
    for (const QSize size : { QSize(390, 844), QSize(1024, 768), QSize(1440, 900) })
        QTest::addRow("mentor home, request tile %d", size.width())
            << "tandrel://start/home?demo=mentor"
            << "MentorHomeScreen" << size << "requestTile"
            << "sessionTileCard" << QString();
}

// A control given the keyboard focus draws its whole ring: no column clips it, and it runs
// through no text beside it.
void PageDetailsRoadTest::focusRingStandsWhole()
{
    QFETCH(QString, start);
    QFETCH(QString, screen);
    QFETCH(QSize, size);
    QFETCH(QString, within);
    QFETCH(QString, control);
    QFETCH(QString, before);
    AppWindowDriver *road = open(start, screen, size);
    QVERIFY(road);
    QTRY_VERIFY(road->pageLoaded());
    QQuickItem *item = nullptr;
    // With a `within` name the control is looked for inside that item, so a card of the same name
    // in another part of the page is not taken by mistake.
    QTRY_VERIFY(
        (item = road->named(control, within.isEmpty() ? nullptr : road->named(within))) != nullptr);
    // The reason matters: focus that comes by Tab counts as keyboard focus, for which the ring is
    // drawn.
    item->forceActiveFocus(Qt::TabFocusReason);
    QQuickItem *ring = nullptr;
    QTRY_VERIFY((ring = road->named(QStringLiteral("focusRing"), item)) != nullptr);
    // The page may scroll to the focused control, so the ring's place is read after everything has
    // come to rest.
    road->settle();
    const QRectF drawn = sceneRect(ring);
    // Goes through the whole chain of parents, since a clipping item far above cuts the ring just
    // as the nearest one does. Parents that do not clip are passed over.
    for (QQuickItem *up = ring->parentItem(); up; up = up->parentItem()) {
        if (!up->clip()) continue;
        // Half a pixel of rounding is allowed on each side: a parent clipping from 0 to 100
        // accepts a ring from -0.5 to 100.5, but not one that starts at -1.
        QVERIFY2(sceneRect(up).adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn),
            qPrintable(QStringLiteral("the ring %1,%2 %3x%4 is clipped by %5 at %6,%7 %8x%9")
                           .arg(drawn.x())
                           .arg(drawn.y())
                           .arg(drawn.width())
                           .arg(drawn.height())
                           .arg(PopupProbe::describe(up))
                           .arg(sceneRect(up).x())
                           .arg(sceneRect(up).y())
                           .arg(sceneRect(up).width())
                           .arg(sceneRect(up).height())));
    }
    if (before.isEmpty()) return;
    QQuickItem *text = road->withText(before);
    QVERIFY2(text, qPrintable(before));
    // Measures the words themselves by the text's content size. The item's own box can be wider
    // than its words and would then report an overlap that nobody sees.
    const QRectF words = text->mapRectToScene(QRectF(
        0, 0, text->property("contentWidth").toReal(), text->property("contentHeight").toReal()));
    QVERIFY2(!words.intersects(drawn),
        qPrintable(QStringLiteral("\"%1\" ends at %2, the ring starts at %3")
                       .arg(before)
                       .arg(words.right())
                       .arg(drawn.left())));
}

// "Clear search" pressed from the keyboard: the search is empty, the keyboard is back in the
// field, and the button's tooltip goes with the button.
void PageDetailsRoadTest::clearSearchByKeyboardTakesItsTooltipAlong()
{
    AppWindowDriver *road = open(QStringLiteral("tandrel://start/mentors?demo=mentee"),
        QStringLiteral("DiscoverScreen"), QSize(1024, 768));
    QVERIFY(road);
    QQuickItem *field = nullptr;
    QTRY_VERIFY((field = road->named(QStringLiteral("mentorSearchField"))) != nullptr);
    // The clear button has a purpose only with something in the field, so a search is typed before
    // it is looked for.
    QVERIFY(road->type(field, QStringLiteral("kh")));
    QQuickItem *clear = nullptr;
    QTRY_VERIFY((clear = road->named(QStringLiteral("clearSearchButton"))) != nullptr);
    clear->forceActiveFocus(Qt::TabFocusReason);
    // Keyboard focus on the button opens its tooltip, and it must be the only one, so that the
    // empty list further down is about this tooltip.
    QTRY_COMPARE(PopupProbe::openToolTips(road->window()).size(), 1);
    // The space key presses the focused button, so the pointer takes no part and cannot hold the
    // tooltip open.
    QTest::keyClick(road->window(), Qt::Key_Space);
    QTRY_COMPARE(field->property("text").toString(), QString());
    QTRY_VERIFY(PopupProbe::openToolTips(road->window()).isEmpty());
    // The button goes once the search is empty, so the focus needs a new place, and the field is
    // where typing goes on.
    QVERIFY(field->hasActiveFocus());
    // It does not come back while the page stands.
    road->settle();
    road->settle();
    // Checked once and without a retry, so a tooltip that has opened again fails the test even if
    // it would close later.
    QVERIFY(PopupProbe::openToolTips(road->window()).isEmpty());
}

// The registration form's fields stand the same gap apart, the province's drop-down among
// them: no empty line is kept under it while it has no message.
void PageDetailsRoadTest::registrationFieldsStandEvenly()
{
    AppWindowDriver *road = open(QStringLiteral("tandrel://start/register"),
        QStringLiteral("RegisterScreen"), QSize(1024, 768));
    QVERIFY(road);
    QQuickItem *password = nullptr;
    QTRY_VERIFY((password = road->named(QStringLiteral("passwordField"))) != nullptr);
    // The password field has been waited for above, and these belong to the same form, so they are
    // looked up once.
    QQuickItem *province = road->named(QStringLiteral("provinceField"));
    QQuickItem *bio = road->named(QStringLiteral("bioField"));
    QVERIFY(province && bio);
    // The gap below is measured from the box and not from the whole province field, whose height
    // would include an empty message line. With a gap of 16, a kept line of 20 would make 36 and
    // fail the comparison.
    QQuickItem *box = road->named(QStringLiteral("dropDownBox"), province);
    QVERIFY(box);
    road->settle();
    const qreal above = sceneRect(province).top() - sceneRect(password).bottom();
    // Two gaps of 0 would be equal as well, so the one taken as the measure has to be a real
    // distance.
    QVERIFY(above > 0);
    QCOMPARE(sceneRect(bio).top() - sceneRect(box).bottom(), above);
}

// 1440 → 390 → 1024 → 1440: the extended rail's items stand where a fresh window has them.
void PageDetailsRoadTest::railStandsAsFreshAfterAResizeRoundTrip()
{
    AppWindowDriver *road = open(QStringLiteral("tandrel://start/home?demo=mentee"),
        QStringLiteral("MenteeHomeScreen"), QSize(1440, 900));
    QVERIFY(road);
    QTRY_VERIFY(road->pageLoaded());
    // Writes each rail item's place and size as a text, in tree order, so that a failed comparison
    // shows which item moved and by how much. Without a rail the list is empty.
    const auto railItems = [&] {
        QStringList out;
        QQuickItem *rail = road->navigation();
        if (!rail) return out;
        // Types written in QML get a class name with a generated ending, so the name is compared
        // by its beginning.
        for (QQuickItem *item : AppWindowDriver::shownItems(rail, [](QQuickItem *i) {
                 return QString::fromLatin1(i->metaObject()->className())
                     .startsWith(QLatin1String("RailItem"));
             })) {
            const QRectF r = sceneRect(item);
            out << QStringLiteral("%1,%2 %3x%4")
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
        }
        return out;
    };
    const QStringList fresh = railItems();
    // An empty list before and after would compare as equal, so the rail has to have items to
    // begin with.
    QVERIFY(!fresh.isEmpty());
    // Passes through a narrow and a middle width and ends at the starting one, so any difference
    // left over comes from the way there.
    for (const int width : { 390, 1024, 1440 }) {
        road->window()->resize(width, 900);
        QTRY_COMPARE(road->window()->width(), width);
        // Waiting at each width makes the rail really take that layout; three resizes in a row
        // could be drawn as one, and the test would show nothing.
        road->settle();
    }
    QTRY_VERIFY(road->pagesSettled());
    road->settle();
    QCOMPARE(railItems(), fresh);
}

// A filter sheet opened in a phone-sized window, which is then widened: the sheet becomes the
// side sheet of a wide window, against its right edge and its whole height.
void PageDetailsRoadTest::openSheetFollowsTheWindowClass()
{
    AppWindowDriver *road = open(QStringLiteral("tandrel://start/mentors?demo=mentee"),
        QStringLiteral("DiscoverScreen"), QSize(390, 844), { QStringLiteral("interestsChip") });
    QVERIFY(road);
    // The sheet is a popup, which is a QObject and not an item of the page, so it is found among
    // the window's children by its name.
    QObject *sheet = road->window()->findChild<QObject *>(QStringLiteral("adaptiveSheet"));
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->property("opened").toBool());
    // Makes sure that the narrow window has given a bottom sheet, so the change seen later is a
    // real one.
    QVERIFY(sheet->property("bottom").toBool());
    road->window()->resize(1440, 900);
    QTRY_COMPARE(road->window()->width(), 1440);
    // The form follows the new width while the sheet stays open; nothing here closes it or opens
    // it again.
    QTRY_VERIFY(!sheet->property("bottom").toBool());
    QTRY_VERIFY(!road->popupInTransition());
    road->settle();
    // Read after the transition and the layout have ended, as a sheet still sliding would give a
    // passing position.
    const QRectF place = sceneRect(PopupProbe::popupItem(sheet));
    QCOMPARE(place.right(), 1440.0);
    QCOMPARE(place.top(), 0.0);
    QCOMPARE(place.height(), 900.0);
    // With the right edge at 1440 and a width of 400, the sheet begins at 1040 and leaves the rest
    // of the page in view.
    QCOMPARE(place.width(), 400.0);
    QVERIFY(road->namedInWindow(QStringLiteral("sheetCloseButton")));
}

void PageDetailsRoadTest::sideBannerStandsASectionAboveThePanels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("390, below the main column") << QSize(390, 844);
    QTest::newRow("1440, in the side column") << QSize(1440, 900);
}

// A refused member stands in the side column's banner, a section's gap above the panel.
void PageDetailsRoadTest::sideBannerStandsASectionAboveThePanels()
{
    QFETCH(QSize, size);
    AppWindowDriver *road = open("tandrel://start/organisations/" + FixtureSet::demoOrganisationId()
            + "/cohorts/" + kCohortId + "?demo=admin",
        QStringLiteral("CohortDetailScreen"), size);
    QVERIFY(road);
    QQuickItem *email = nullptr;
    QTRY_VERIFY((email = road->named(QStringLiteral("memberEmailField"))) != nullptr);
    // The address belongs to no one in the demo data, so adding it is refused and the banner gets
    // its text.
    QVERIFY(road->type(AppWindowDriver::input(email), QStringLiteral("nobody@example.org")));
    QVERIFY(road->click(road->named(QStringLiteral("addMemberButton"))));
    QQuickItem *banner = nullptr;
    QTRY_VERIFY((banner = road->named(QStringLiteral("sideError"))) != nullptr);
    // The banner's item can be found before it has anything to say, and its height depends on the
    // message, so the text has to arrive before the gap is measured.
    QTRY_VERIFY(!banner->property("message").toString().isEmpty());
    road->settle();
    QQuickItem *panel = road->named(QStringLiteral("addMemberPanel"));
    QVERIFY(panel);
    // The expected gap comes from the running theme, so it follows the theme's sizes in both
    // window widths and no number is fixed here.
    QCOMPARE(
        sceneRect(panel).top() - sceneRect(banner).bottom(), m_app->theme()->dims().sectionGap);
}

// Each figure of the organisation's header reads "<label>: <number>", one blank between.
void PageDetailsRoadTest::statChipsReadLabelAndNumber()
{
    AppWindowDriver *road
        = open("tandrel://start/organisations/" + FixtureSet::demoOrganisationId() + "?demo=admin",
            QStringLiteral("OrganisationDetailScreen"));
    QVERIFY(road);
    // The figures come with the load, so this waits for them; the exact count also catches one
    // shown twice.
    QTRY_COMPARE(road->allNamed(QStringLiteral("statChipText")).size(), 4);
    // Anchored at both ends with one blank after the colon, so a doubled blank, a missing number
    // or any text after it does not match.
    const QRegularExpression figure(
        QStringLiteral("^(Mentors|Mentees|Total sessions|Completed): \\d+$"));
    QStringList labels;
    for (QQuickItem *chip : road->allNamed(QStringLiteral("statChipText"))) {
        QVERIFY2(figure.match(textOf(chip)).hasMatch(), qPrintable(textOf(chip)));
        // Keeps the part before the colon, "Mentors: 1" giving "Mentors", so the last check is
        // about the labels and their order and not about the figures.
        labels.append(textOf(chip).section(u':', 0, 0));
    }
    QCOMPARE(labels, (QStringList { "Mentors", "Mentees", "Total sessions", "Completed" }));
}

QTEST_MAIN(PageDetailsRoadTest)
#include "tst_page_details_road.moc"
