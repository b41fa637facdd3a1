// The programme road walked through the whole application on the offscreen platform over the
// demo backend, by clicking and typing in the real pages: the platform administrator creates
// an organisation and makes a mentee its admin by e-mail; that admin signs in, lands on the
// organisation, creates a programme, imports a member CSV whose one bad row is shown while
// nothing is imported, fixes it and imports again, matches the new mentee with the new mentor,
// adds an outcome, and finds the unmet mentee named on the programme page; once the pair has
// met and the mentor has written the record, the mentee reads the outcome on the session page.
#include "app.h"
#include "clock.h"
#include "mock/fixture_set.h"
#include "mock/mock_tandrel_repository.h"
#include "models_core.h"
#include "models_programme.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/qml_harness.h"
#include "support/run_task.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Keeps the statically linked QML module in the test program, since the application started here
// loads its screens from it.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Typed when the programme is created and later used to find it in the demo data, where cohortId()
// and the member count go by this name.
const QString kProgramme = QStringLiteral("Road intake 2026");
const QString kOrganisation = QStringLiteral("Road Incubator");
// The new organisation's id is not known beforehand, so the test finds the record by this slug.
const QString kSlug = QStringLiteral("road-incubator");
// A mentee of the demo data who belongs to no programme yet.
const QString kGrantee = QStringLiteral("Siyabonga Mnguni");
const QString kGranteeEmail = QStringLiteral("siyabonga.mnguni@gmail.com");
// The last step looks the outcome up by this title, so it must stay equal to the text that
// matchAndAddOutcome() types.
const QString kOutcome = QStringLiteral("Ships a first project");
const QString kLogSummary
    = QStringLiteral("Planned the first release and split it into three tasks.");
// Nine columns are named, while the rows in importMembers() fill the first three. The import is
// expected to accept such short rows.
const QString kHeader = QStringLiteral(
    "name,email,role,bio,job_title,company,experience_years,linkedin_url,province\n");

} // namespace

// One long test cut into steps that share the running application, its driver and the
// organisation's id. Each step starts on the page, and with the data, that the step before it
// left, so they cannot be reordered or run alone.
class ProgrammeRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void organisationAdminSetsUpAProgramme();

private:
    // The steps are plain private methods and not slots, because Qt Test would run a private slot
    // without arguments as a test of its own.
    void createOrganisationAndGrantAdmin();
    void menteeReadsTheOutcomeInTheRecord();
    // The pointer leads into the repository's own list of profiles, so use it before that list can
    // change. It is null when no profile has the name.
    const Profile *profileNamed(const QString &name) const;
    QString cohortId() const;
    void createProgramme();
    void importMembers();
    void matchAndAddOutcome();
    // Replaces the field's whole text by typing, as a keyboard does.
    void retype(QQuickItem *field, const QString &text);
    QQuickItem *sheetItem(const QString &name) const;
    MockTandrelRepository &demo() const
    {
        // The cast is unchecked and holds only where the application runs over the demo backend;
        // initTestCase() skips the run in builds without it.
        return static_cast<MockTandrelRepository &>(m_app->repository());
    }

    // The application is given a pointer to this clock and the driver a reference to the
    // application. Members are destroyed in reverse order, so this order of declaration lets each
    // one outlive its user.
    FixedClock m_clock { AppWindowDriver::demoNow() };
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
    // Filled in by createOrganisationAndGrantAdmin() and needed by the later steps to recognise
    // the organisation's route.
    QString m_orgId;
};

void ProgrammeRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    // A skip in initTestCase() skips the whole test program, so the road is not started without
    // its backend.
    QSKIP("The road runs over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void ProgrammeRoadTest::cleanup()
{
    // The driver refers to the application and goes first. Warnings are collected after both are
    // gone, so those raised on shutdown count too. After an early failure either pointer may be
    // empty, and reset() then does nothing.
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

QQuickItem *ProgrammeRoadTest::sheetItem(const QString &name) const
{
    // Searches the whole window and not a single screen, because a sheet opens over the page. A
    // null result is also how the steps see that a sheet has closed.
    return m_road->namedInWindow(name);
}

void ProgrammeRoadTest::retype(QQuickItem *field, const QString &text)
{
    QVERIFY(field);
    QVERIFY(m_road->click(field));
    // The keys below are sent to the window and reach whatever has the focus, so the focus is
    // checked before anything is typed.
    QVERIFY(field->hasActiveFocus());
    // Selects the old text, so the first typed character replaces it. This is what lets
    // importMembers() correct the CSV in the same field.
    QTest::keyClick(m_road->window(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : text) {
        // A line break is sent as the Return key. Other characters, such as "@" or "_", travel as
        // the text of the key event, so they need no key code of their own.
        if (ch == QLatin1Char('\n'))
            QTest::keyClick(m_road->window(), Qt::Key_Return);
        else
            QTest::sendKeyEvent(
                QTest::Click, m_road->window(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    m_road->settle();
    // Reading the field back catches a lost or altered character here, before it could show up as
    // a puzzling import error.
    QCOMPARE(field->property("text").toString(), text);
}

const Profile *ProgrammeRoadTest::profileNamed(const QString &name) const
{
    for (const Profile &p : demo().data().profiles)
        if (p.name == name) return &p;
    return nullptr;
}

// Gives the id of the first cohort with the programme's name, or an empty string when there is
// none, which the caller checks.
QString ProgrammeRoadTest::cohortId() const
{
    for (const Cohort &c : demo().data().cohorts)
        if (c.name == kProgramme) return c.id;
    return {};
}

void ProgrammeRoadTest::organisationAdminSetsUpAProgramme()
{
    AppServices services;
    // The application reads the time from the test's clock, so matchAndAddOutcome() can move it
    // forward by days without waiting.
    services.clock = &m_clock;
    m_app = startWholeApp(
        QStringLiteral("tandrel://start/organisations?demo=admin"), QSize(1280, 900), services);
    // Must hold before the next line dereferences the pointer.
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    ROAD_STEP(createOrganisationAndGrantAdmin());

    // The new admin signs in and lands on the one organisation they run.
    runTask(m_app->repository().signOut());
    // The address is the one that was just made an admin, so landing on the organisation shows
    // that the grant took effect for a new sign-in.
    ROAD_STEP(m_road->signIn(kGranteeEmail));
    // The route and the page follow the sign-in with some delay, hence the waiting comparisons in
    // place of plain ones.
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/organisations/") + m_orgId);
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("OrganisationDetailScreen"));
    QTRY_COMPARE(
        AppWindowDriver::textOf(m_road->named(QStringLiteral("organisationName"))), kOrganisation);
    QVERIFY(m_road->withText(QStringLiteral("No programmes yet")));
    // The organisation is this user's home: no way back from it.
    QVERIFY(!m_road->withText(QStringLiteral("Grant admin access")));

    // The order is fixed: the import needs the programme's open page, the match needs the two
    // imported people, and the record needs the match's people and the outcome.
    ROAD_STEP(createProgramme());
    ROAD_STEP(importMembers());
    ROAD_STEP(matchAndAddOutcome());
    ROAD_STEP(menteeReadsTheOutcomeInTheRecord());
}

void ProgrammeRoadTest::createOrganisationAndGrantAdmin()
{
    AppWindowDriver &road = *m_road;
    QTRY_COMPARE(road.topScreen(), QStringLiteral("OrganisationsScreen"));
    QTRY_VERIFY(road.named(QStringLiteral("newOrganisationPanel")));
    QVERIFY(road.withText(QStringLiteral("New organisation")));
    QVERIFY(road.type(
        AppWindowDriver::input(road.named(QStringLiteral("orgNameField"))), kOrganisation));
    QVERIFY(road.type(AppWindowDriver::input(road.named(QStringLiteral("orgSlugField"))), kSlug));
    QVERIFY(road.type(AppWindowDriver::input(road.named(QStringLiteral("orgEmailField"))),
        QStringLiteral("hello@road-incubator.org")));
    QVERIFY(road.click(road.named(QStringLiteral("createOrganisationButton"))));
    QTRY_VERIFY(road.inWindow(kOrganisation + QStringLiteral(" created.")));
    // Exactly one card is expected, so an organisation listed twice fails as well as one that is
    // missing.
    QTRY_COMPARE(road.namedShowing(QStringLiteral("organisationCard"), kOrganisation).size(), 1);
    // The form is cleared for the next one.
    QCOMPARE(AppWindowDriver::input(road.named(QStringLiteral("orgNameField")))
                 ->property("text")
                 .toString(),
        QString());
    // The repository makes the id and this step has no other source for it, so it is read from the
    // demo data by the slug typed above.
    for (const Organisation &o : demo().data().organisations)
        if (o.slug == kSlug) m_orgId = o.id;
    QVERIFY(!m_orgId.isEmpty());

    QVERIFY(road.click(
        road.namedShowing(QStringLiteral("organisationCard"), kOrganisation).constFirst()));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/organisations/") + m_orgId);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("OrganisationDetailScreen"));
    QTRY_COMPARE(
        AppWindowDriver::textOf(road.named(QStringLiteral("organisationName"))), kOrganisation);
    // Seen here and required to be gone after the grant, so the two checks together show that the
    // list really changed.
    QVERIFY(road.withText(QStringLiteral("No organisation admins assigned yet.")));

    QQuickItem *email = road.named(QStringLiteral("adminEmailField"));
    QVERIFY(email);
    // The second argument limits the search to this field, so the same words elsewhere on the page
    // would not count.
    QVERIFY(road.withText(QStringLiteral("Add admin by email"), email));
    QVERIFY(road.type(AppWindowDriver::input(email), kGranteeEmail));
    QVERIFY(road.click(road.named(QStringLiteral("grantButton"))));
    // Only the e-mail address was typed. The person's name in the message shows that the address
    // was matched to the existing profile.
    QTRY_VERIFY(road.inWindow(kGrantee + QStringLiteral(" added as an organisation admin.")));
    QTRY_COMPARE(road.namedShowing(QStringLiteral("adminName"), kGrantee).size(), 1);
    QVERIFY(!road.withText(QStringLiteral("No organisation admins assigned yet.")));
}

void ProgrammeRoadTest::createProgramme()
{
    AppWindowDriver &road = *m_road;
    QVERIFY(road.click(road.named(QStringLiteral("newProgrammeButton"))));
    QQuickItem *name = nullptr;
    // The assignment stands inside the waiting check on purpose: it is repeated on every try, and
    // once the check passes the variable holds the item that was found.
    QTRY_VERIFY((name = sheetItem(QStringLiteral("programmeNameField"))) != nullptr);
    QVERIFY(road.type(AppWindowDriver::input(name), kProgramme));
    QVERIFY(road.click(sheetItem(QStringLiteral("createProgrammeButton"))));
    QTRY_VERIFY(road.inWindow(kProgramme + QStringLiteral(" created.")));
    // The sheet has gone before the page under it takes a click.
    QTRY_VERIFY(!sheetItem(QStringLiteral("programmeNameField")));
    QTRY_COMPARE(road.namedShowing(QStringLiteral("programmeCard"), kProgramme).size(), 1);

    QVERIFY(
        road.click(road.namedShowing(QStringLiteral("programmeCard"), kProgramme).constFirst()));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("CohortDetailScreen"));
    QTRY_VERIFY(road.withText(kProgramme));
    // An empty programme is the starting point for the counts of 0 and 2 in the import.
    QVERIFY(road.withText(QStringLiteral("No members in this cohort")));
}

void ProgrammeRoadTest::importMembers()
{
    AppWindowDriver &road = *m_road;
    // Counts in the repository and not on the page, joining members to cohorts by id and keeping
    // those whose cohort has the programme's name.
    const auto membersNow = [this] {
        qsizetype count = 0;
        for (const CohortMember &m : demo().data().cohortMembers)
            for (const Cohort &c : demo().data().cohorts)
                if (c.id == m.cohortId && c.name == kProgramme) ++count;
        return count;
    };

    QVERIFY(road.click(road.named(QStringLiteral("importCsvButton"))));
    QQuickItem *csv = nullptr;
    QTRY_VERIFY((csv = sheetItem(QStringLiteral("csvField"))) != nullptr);
    // The first row is valid and the second has an address that stops after the "@", so the file
    // is wrong in one place only.
    ROAD_STEP(retype(AppWindowDriver::input(csv),
        kHeader + QStringLiteral("Road Mentor,road.mentor@example.org,MENTOR\n")
            + QStringLiteral("Road Mentee,road.mentee@,MENTEE\n")));
    QVERIFY(road.click(sheetItem(QStringLiteral("importButton"))));
    QTRY_VERIFY(road.inWindow(QStringLiteral("Validation failed (1 problem rows)")));
    // Rows are numbered without the header line: the mentor is row 1 and the faulty mentee row 2.
    QVERIFY(road.inWindow(QStringLiteral("Row 2 (road.mentee@): Enter a valid email address.")));
    // The valid mentor row must not have been stored either: one bad row holds back the whole
    // file.
    QCOMPARE(membersNow(), 0);
    QCOMPARE(AppWindowDriver::textOf(sheetItem(QStringLiteral("closeImportButton"))),
        QStringLiteral("Close"));

    ROAD_STEP(retype(AppWindowDriver::input(csv),
        kHeader + QStringLiteral("Road Mentor,road.mentor@example.org,MENTOR\n")
            + QStringLiteral("Road Mentee,road.mentee@example.org,MENTEE\n")));
    QVERIFY(road.click(sheetItem(QStringLiteral("importButton"))));
    // Neither address belonged to a profile before, so both rows count as created and none as
    // linked.
    QTRY_VERIFY(road.inWindow(QStringLiteral("Imported 2 rows (2 created, 0 linked)")));
    QCOMPARE(membersNow(), 2);
    QQuickItem *done = sheetItem(QStringLiteral("closeImportButton"));
    // The same button reads "Close" after the refused import and "Done" after the successful one.
    QCOMPARE(AppWindowDriver::textOf(done), QStringLiteral("Done"));
    QVERIFY(road.click(done));
    QTRY_VERIFY(!sheetItem(QStringLiteral("csvField")));

    // "Done" reloads the page: the new members and the unmet mentee are named.
    QTRY_COMPARE(
        road.namedShowing(QStringLiteral("rosterRow"), QStringLiteral("Road Mentee")).size(), 1);
    QVERIFY(road.withText(QStringLiteral("1 mentee with no sessions yet")));
    QVERIFY(road.withText(QStringLiteral("Follow up early: Road Mentee.")));
}

void ProgrammeRoadTest::matchAndAddOutcome()
{
    AppWindowDriver &road = *m_road;
    // Both drop-downs offer the one member of their role; pick it as a user's choice does.
    for (const char *name : { "mentorDropDown", "menteeDropDown" }) {
        // Both drop-downs contain a part with this same name, so the search is limited to the one
        // being handled.
        QQuickItem *box
            = road.named(QStringLiteral("dropDownBox"), road.named(QString::fromLatin1(name)));
        QVERIFY2(box, name);
        // Sends the signal that a user's choice would send, with the first entry's index. Setting
        // the current index from code would not send it, and the page would not learn of a choice.
        QVERIFY(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 0)));
    }
    QQuickItem *create = road.named(QStringLiteral("createMatchButton"));
    // The button becomes usable only when both a mentor and a mentee are chosen, and that may take
    // a moment.
    QTRY_VERIFY(create->isEnabled());
    QVERIFY(road.click(create));
    QTRY_VERIFY(road.inWindow(QStringLiteral("Mentor assigned.")));
    QTRY_VERIFY(road.withText(QStringLiteral("Road Mentee → Road Mentor")));
    // After the match the button is disabled again, so a second click cannot repeat it.
    QVERIFY(!create->isEnabled());

    QVERIFY(road.click(road.named(QStringLiteral("addOutcomeButton"))));
    QQuickItem *title = nullptr;
    QTRY_VERIFY((title = sheetItem(QStringLiteral("outcomeTitleField"))) != nullptr);
    QVERIFY(road.type(AppWindowDriver::input(title), QStringLiteral("Ships a first project")));
    QVERIFY(road.click(sheetItem(QStringLiteral("saveOutcomeButton"))));
    QTRY_VERIFY(road.inWindow(QStringLiteral("Outcome added.")));
    QTRY_VERIFY(!sheetItem(QStringLiteral("outcomeTitleField")));
    QTRY_VERIFY(road.withText(QStringLiteral("Ships a first project")));

    // Two weeks on, the needs-attention list names the mentee who never met the mentor.
    m_clock.advanceSecs(15 * 24 * 3600);
    // The programme page is left and opened again so that its list is worked out with the clock's
    // new time.
    QQuickItem *back = road.named(QStringLiteral("backButton"));
    QTRY_VERIFY(back->isEnabled());
    QVERIFY(road.click(back));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/organisations/") + m_orgId);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("OrganisationDetailScreen"));
    QTRY_COMPARE(road.namedShowing(QStringLiteral("programmeCard"), kProgramme).size(), 1);
    QVERIFY(
        road.click(road.namedShowing(QStringLiteral("programmeCard"), kProgramme).constFirst()));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("CohortDetailScreen"));
    // The clock has moved 15 days, one more than the 14 that the row mentions, and the pair has no
    // session yet.
    QTRY_COMPARE(
        road.namedShowing(QStringLiteral("atRiskRow"), QStringLiteral("Road Mentee")).size(), 1);
    QQuickItem *row = road.namedShowing(QStringLiteral("atRiskRow"), QStringLiteral("Road Mentee"))
                          .constFirst();
    QVERIFY(road.withText(QStringLiteral("No session in 14 days"), row));
    QVERIFY(road.withText(QStringLiteral("No completed session yet"), row));
    QVERIFY(road.withText(QStringLiteral("Mentor Road Mentor"), row));
}

// The pair meets and the mentor writes the record against the new outcome; the sessions and
// record screens are other roads, so the demo data takes them as done.
void ProgrammeRoadTest::menteeReadsTheOutcomeInTheRecord()
{
    AppWindowDriver &road = *m_road;
    // Both profiles were made by the import, and their generated ids are read here because the
    // session and its record must carry them.
    const Profile *mentor = profileNamed(QStringLiteral("Road Mentor"));
    const Profile *mentee = profileNamed(QStringLiteral("Road Mentee"));
    QVERIFY(mentor && mentee);
    const QString cohort = cohortId();
    QVERIFY(!cohort.isEmpty());
    QString outcomeId;
    // Cohort and title must both match, so an outcome of the same title in another programme is
    // not taken.
    for (const CohortOutcome &o : demo().data().outcomes)
        if (o.cohortId == cohort && o.title == kOutcome) outcomeId = o.id;
    QVERIFY(!outcomeId.isEmpty());

    // The times fit the clock, which now stands 15 days after the start: the session was made on
    // day 8, held on day 10 and ended an hour later, so it lies in the past.
    Session met;
    met.id = QStringLiteral("5e000000-0000-4000-8000-000000000901");
    met.mentorId = mentor->id;
    met.menteeId = mentee->id;
    met.status = SessionStatus::completed;
    met.scheduledAt = AppWindowDriver::demoNow().addSecs(10 * 24 * 3600);
    met.endedAt = AppWindowDriver::demoNow().addSecs(10 * 24 * 3600 + 3600);
    met.createdAt = AppWindowDriver::demoNow().addSecs(8 * 24 * 3600);
    met.updatedAt = met.endedAt;
    met.cohortId = cohort;
    SessionLog log;
    log.id = QStringLiteral("0a700000-0000-4000-8000-000000000901");
    // The record points to its session, and both name the same cohort, mentor and mentee; the ids
    // must stay in step for the page to bring them together.
    log.sessionId = met.id;
    log.cohortId = cohort;
    log.mentorId = mentor->id;
    log.menteeId = mentee->id;
    log.summary = kLogSummary;
    // Only the mentor's signature is set, two hours after the session began. The status text at
    // the end of this step depends on the mentee's being absent.
    log.mentorSignedAt = AppWindowDriver::demoNow().addSecs(10 * 24 * 3600 + 2 * 3600);
    const QString menteeEmail = *mentee->email;
    // These go straight into the demo data while the admin is still signed in; the mentee's pages
    // are opened afterwards and read them then.
    demo().data().sessions.append(met);
    demo().data().sessionLogs.append(log);
    // The outcomes are kept apart from the record, under its id. Without this entry the card would
    // have no outcome to show.
    demo().data().logOutcomes.insert(log.id, { outcomeId });

    // The imported mentee signs in for the first time: the privacy notice comes first.
    runTask(m_app->repository().signOut());
    ROAD_STEP(m_road->signIn(menteeEmail));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/consent"));
    QTRY_VERIFY(road.named(QStringLiteral("agreeBox")));
    // The box is ticked before the button is pressed, and the home page is expected only after
    // both.
    QVERIFY(road.click(road.named(QStringLiteral("agreeBox"))));
    QVERIFY(road.click(road.named(QStringLiteral("acceptButton"))));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/home"));

    QVERIFY(road.openDestination(QStringLiteral("Sessions")));
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionsScreen"));
    // The search is limited to the history, where a completed session belongs; a tile in another
    // part of the page would not count.
    QTRY_COMPARE(road.namedShowing(QStringLiteral("sessionTile"), QStringLiteral("Road Mentor"),
                         road.named(QStringLiteral("historyGrid")))
                     .size(),
        1);
    QQuickItem *tile
        = road.namedShowing(QStringLiteral("sessionTile"), QStringLiteral("Road Mentor"),
                  road.named(QStringLiteral("historyGrid")))
              .constFirst();
    QVERIFY(road.withText(QStringLiteral("Completed"), tile));
    // The click goes to the title inside the tile, and the route must then end in the id given to
    // the session above.
    QVERIFY(road.click(road.named(QStringLiteral("sessionTileTitle"), tile)));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/sessions/") + met.id);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("SessionDetailScreen"));

    QVERIFY(road.withText(QStringLiteral("Session record")));
    QQuickItem *card = nullptr;
    // The card may come later than the page around it, so it is waited for; the checks after it
    // look inside the card.
    QTRY_VERIFY((card = road.named(QStringLiteral("sessionLogCard"))) != nullptr);
    QTRY_COMPARE(AppWindowDriver::textOf(road.named(QStringLiteral("sessionLogSummary"), card)),
        kLogSummary);
    QVERIFY(road.withText(kOutcome, card));
    // "Road" is the first word of the mentor's name. The session began ten days after the start,
    // at 10:00 on 20 March, and the signature two hours later gives 12:00.
    QCOMPARE(AppWindowDriver::textOf(road.named(QStringLiteral("sessionLogStatus"), card)),
        QStringLiteral("Signed by Road on Fri, 20 Mar 2026 12:00. Waiting for you to confirm."));
}

QTEST_MAIN(ProgrammeRoadTest)
#include "tst_programme_road.moc"
