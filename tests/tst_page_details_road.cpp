// Small things a person meets on the pages of the whole application, on the offscreen
// platform over the demo backend: the icons each page names, texts that stand whole where
// they have room, the request note's counter colour, the profile form's save button, the
// lines and gaps that keep a card's or a form's parts in step, and the organisation's figures.
#include "app.h"
#include "clock.h"
#include "mock/fixture_set.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "theme/theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>
#include <tuple>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

constexpr auto textOf = &AppWindowDriver::textOf;

// Demo records: a mentor the demo mentee has no request with, the demo mentee's completed
// session not yet rated, and the demo organisation's first programme.
const QString kMentorId = QStringLiteral("a2000000-0000-4000-8000-000000000002");
const QString kCompletedId = QStringLiteral("c0000000-0000-4000-8000-000000000005");
const QString kCohortId = QStringLiteral("0a200000-0000-4000-8000-000000000001");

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
        QString name = image->property("source").toUrl().path().section(u'/', 1, 1);
        if (name.endsWith(QStringLiteral("-fill"))) name.chop(5);
        names.append(name);
    }
    return names;
}

// Where a text's first line starts in the window.
qreal textStart(const QQuickItem *text)
{
    return text->mapToScene(QPointF(text->property("leftPadding").toReal(), 0)).x();
}

} // namespace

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
    void sideBannerStandsASectionAboveThePanels_data();
    void sideBannerStandsASectionAboveThePanels();
    void statChipsReadLabelAndNumber();

private:
    // The application at `start`, at `size`, once the page of that screen shows; then each
    // named control clicked in turn, waiting for it to show first.
    AppWindowDriver *open(const QString &start, const QString &screen, QSize size = { 1280, 860 },
        const QStringList &clicks = {});

    FixedClock m_clock { AppWindowDriver::demoNow() };
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
};

void PageDetailsRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The pages open over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void PageDetailsRoadTest::cleanup()
{
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

AppWindowDriver *PageDetailsRoadTest::open(
    const QString &start, const QString &screen, QSize size, const QStringList &clicks)
{
    m_road.reset();
    AppServices services;
    services.clock = &m_clock;
    m_app = startWholeApp(start, size, services);
    if (!m_app) return nullptr;
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    if (!QTest::qWaitFor(
            [&] { return road.pagesSettled() && road.topScreen() == screen; }, 15000)) {
        qWarning("The page shows %s, not %s", qPrintable(road.topScreen()), qPrintable(screen));
        return nullptr;
    }
    for (const QString &name : clicks) {
        QQuickItem *control = nullptr;
        if (!QTest::qWaitFor([&] { return (control = road.namedInWindow(name)) != nullptr; })
            || !road.click(control)) {
            qWarning("No %s to click", qPrintable(name));
            return nullptr;
        }
    }
    return &road;
}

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
    QTest::newRow("pending application, experience: timeline")
        << "tandrel://start/admin/pending?demo=admin"
        << "AdminPendingScreen" << QStringList {} << "applicationCard"
        << " experience$"
        << "timeline";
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
    QTRY_VERIFY(
        (box = holder.isEmpty() ? road->topPage() : road->namedInWindow(holder)) != nullptr);
    QStringList icons;
    if (text.isEmpty()) {
        QTRY_VERIFY(!(icons = iconsUnder(box)).isEmpty());
    } else {
        const QRegularExpression pattern(text);
        QList<QQuickItem *> texts;
        QTRY_VERIFY(!(texts = AppWindowDriver::shownItems(box, [&](QQuickItem *item) {
            return pattern.match(textOf(item)).hasMatch();
        })).isEmpty());
        for (QQuickItem *up = texts.constFirst(); up && icons.isEmpty(); up = up->parentItem())
            icons = iconsUnder(up);
    }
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
    QTRY_VERIFY(!road->allNamed(text).isEmpty());
    road->settle();
    for (QQuickItem *shown : road->allNamed(text))
        QVERIFY2(!shown->property("truncated").toBool(), qPrintable(textOf(shown)));
}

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
    QVERIFY(road->type(AppWindowDriver::input(note), QString(length, u'a')));
    if (send) {
        QVERIFY(road->click(road->named(QStringLiteral("sendRequestButton"))));
        QTRY_VERIFY(road->withText(
            QStringLiteral("Add at least 10 characters so your mentor knows what to prepare."),
            note));
    }
    QQuickItem *counter = road->named(QStringLiteral("noteCounter"));
    QVERIFY(counter);
    QCOMPARE(textOf(counter), QStringLiteral("%1 of 300 characters").arg(length));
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
    AppWindowDriver *road = open(QStringLiteral("tandrel://start/profile?demo=mentee"),
        QStringLiteral("ProfileScreen"), size, { QStringLiteral("editButton") });
    QVERIFY(road);
    QQuickItem *save = nullptr;
    QTRY_VERIFY((save = road->named(QStringLiteral("saveButton"))) != nullptr);
    road->settle();
    QCOMPARE(textOf(save), QStringLiteral("Save changes"));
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
    AppWindowDriver *road = open(QStringLiteral("tandrel://start/admin/users?demo=admin"),
        QStringLiteral("AdminUsersScreen"), size);
    QVERIFY(road);
    static_cast<MockTandrelRepository &>(m_app->repository()).data().profileDomains.clear();
    QVERIFY(road->openDestination(QStringLiteral("Overview")));
    QTRY_COMPARE(road->topScreen(), QStringLiteral("AdminOverviewScreen"));
    QTRY_VERIFY(road->withText(QStringLiteral("No domain activity yet.")));
    QQuickItem *status = nullptr;
    QQuickItem *domains = nullptr;
    QTRY_VERIFY((status = road->named(QStringLiteral("statusChart"))) != nullptr
        && (domains = road->named(QStringLiteral("domainChart"))) != nullptr);
    QTRY_VERIFY(road->withText(QStringLiteral("Sessions by status"), status));
    road->settle();
    QCOMPARE(status->height(), domains->height());
    const auto titleInset = [&](QQuickItem *card, const QString &title) {
        QQuickItem *text = road->withText(title, card);
        return text ? sceneRect(text).top() - sceneRect(card).top() : -1;
    };
    const qreal statusInset = titleInset(status, QStringLiteral("Sessions by status"));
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
    AppWindowDriver *road = open(QStringLiteral("tandrel://start/availability?demo=mentor"),
        QStringLiteral("AvailabilityScreen"), size,
        { QStringLiteral("blockDate"), QStringLiteral("saveExceptionButton") });
    QVERIFY(road);
    QQuickItem *date = nullptr;
    QQuickItem *slot = nullptr;
    QTRY_VERIFY((date = road->inWindow(QStringLiteral("Choose a date."))) != nullptr
        && (slot = road->inWindow(QStringLiteral("Choose the time to block."))) != nullptr);
    road->settle();
    QCOMPARE(textStart(slot), textStart(date));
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
    QVERIFY(road->type(AppWindowDriver::input(email), QStringLiteral("nobody@example.org")));
    QVERIFY(road->click(road->named(QStringLiteral("addMemberButton"))));
    QQuickItem *banner = nullptr;
    QTRY_VERIFY((banner = road->named(QStringLiteral("sideError"))) != nullptr);
    QTRY_VERIFY(!banner->property("message").toString().isEmpty());
    road->settle();
    QQuickItem *panel = road->named(QStringLiteral("addMemberPanel"));
    QVERIFY(panel);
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
    QTRY_COMPARE(road->allNamed(QStringLiteral("statChipText")).size(), 4);
    const QRegularExpression figure(
        QStringLiteral("^(Mentors|Mentees|Total sessions|Completed): \\d+$"));
    QStringList labels;
    for (QQuickItem *chip : road->allNamed(QStringLiteral("statChipText"))) {
        QVERIFY2(figure.match(textOf(chip)).hasMatch(), qPrintable(textOf(chip)));
        labels.append(textOf(chip).section(u':', 0, 0));
    }
    QCOMPARE(labels, (QStringList { "Mentors", "Mentees", "Total sessions", "Completed" }));
}

QTEST_MAIN(PageDetailsRoadTest)
#include "tst_page_details_road.moc"
