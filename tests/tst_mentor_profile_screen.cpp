// The mentor profile page's state without a window, over the demo backend: the header's
// facts and LinkedIn link, the about and review texts, the next open times and their limit,
// the pending request's notice, the weekly times and the days away, the refused and failed
// loads, and where each action leads.
#include "failures.h"
#include "screens/mentee/mentor_profile_screen.h"
#include "support/discovery_fixtures.h"
#include "support/model_roles.h"
#include "support/notify_spies.h"
#include "support/run_task.h"

#include <QTest>
#include <memory>

namespace {

// Initialised before main runs, so mentorId() is called before an application object exists. The
// value also serves as the default argument of loaded().
const QString kMentor = MockFixtures::mentorId();

// Sets the mentor id before start(), since the load needs to know whom to fetch. Tests read the
// result on the next line without waiting, so the load has to finish inside start(). A
// DiscoveryScope must already exist when this is called. The caller owns the state, and declaring
// it after the scope makes it go first at the end of the test.
std::unique_ptr<MentorProfileScreenState> loaded(const QString &mentorId = kMentor)
{
    auto state = std::make_unique<MentorProfileScreenState>();
    state->setMentorId(mentorId);
    state->view()->start();
    return state;
}

// Day 0 is Wednesday 11 March 2026 and has to agree with DiscoveryFixtures::now(), because labels
// such as "Tomorrow" depend on both. For example, sastDay(3) is Saturday 14 March and sastDay(-1)
// is yesterday.
QDate sastDay(int daysFromNow)
{
    return QDate(2026, 3, 11).addDays(daysFromNow);
}

// `count` one-off times at 14:00 to 15:00 SAST, one a day from tomorrow on.
void addExtraTimes(FixtureSet &set, int count)
{
    // Counting from 1 keeps today out and gives the ids e1, e2 and so on. The closing false makes
    // the exception an added time, where true would cancel one. Starting at 14:00 keeps clear of
    // the weekly 10:00 to 12:00 time when an extra falls on a Tuesday, as the sixth does on 17
    // March.
    for (int i = 1; i <= count; ++i)
        set.overrides.append(MockFixtures::dateException(QStringLiteral("e%1").arg(i), kMentor,
            sastDay(i), LocalTime(14, 0), LocalTime(15, 0), false));
}

// Reads one role from the model's rows as text, in row order, so a whole column can be compared at
// once. Numbers and booleans arrive as text too: a rating of 4 reads "4" and a flag reads "true".
QStringList field(const QAbstractItemModel *model, const char *role)
{
    return roleTexts(*model, role);
}

// An empty start stands for a request made without a chosen time. The id is fixed, so add at most
// one of these to a fixture set; viewYourRequestPushesTheSession also builds its expected address
// from that id.
Session pendingWith(const QString &mentorId, std::optional<Instant> start)
{
    return MockFixtures::session(QStringLiteral("c9000000-0000-4000-7100-000000000001"),
        SessionStatus::pending, start, mentorId, MockFixtures::menteeId(),
        DiscoveryFixtures::now().addHours(-1));
}

} // namespace

// Each test fills a FixtureSet or takes the default one, opens a DiscoveryScope over it, and then
// calls loaded() to get a state that has finished its first load. From there it reads properties
// and models, or calls an action and looks at the scope's router, link opener or messages. Fixture
// changes belong before the scope is built. No scope is shared, so the tests do not depend on
// their order.
class MentorProfileScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsTheMentorTheirRequestsAndTwoWeeksOfTimes();
    // Qt Test pairs this slot with the test of the same name by its _data ending and runs that
    // test once per row. Renaming one without the other would leave the test without its rows.
    void headerFactsOnlyWhenPresent_data();
    void headerFactsOnlyWhenPresent();
    void linkedinButtonOnlyForASafeWebLink_data();
    void linkedinButtonOnlyForASafeWebLink();
    void aboutWithoutBioOrAreas();
    void reviewsShowRatingDateCommentAndFirstName();
    void nextTimesShowSixAndCountTheRest_data();
    void nextTimesShowSixAndCountTheRest();
    void timeLabelsForWideAndNarrowPanels();
    void withoutOpenTimesSaysSoWithTheFirstName();
    void pendingRequest_data();
    void pendingRequest();
    void weeklyTimesMondayFirstWithTheDaysAway();
    void withoutWeeklyTimesNoDaysAwayEither();
    void refusedLoadShowsTheMentorUnavailable();
    void aLoadAnnouncesEverythingItShows();
    void otherFailureShowsTheGenericErrorAndRetryLoadsAgain();
    void requestActionsPushTheRequestPage();
    void pickedTimeIsIgnoredWhileARequestIsPending();
    void viewYourRequestPushesTheSession();
    void discoverMentorsGoesToTheList();
};

// The job title and company are set here because the role line joins them with "at". Writing to
// profiles[0] relies on Thandi being the first profile in the fixtures.
void MentorProfileScreenTest::loadsTheMentorTheirRequestsAndTwoWeeksOfTimes()
{
    FixtureSet data = DiscoveryFixtures::mentors();
    data.profiles[0].jobTitle = QStringLiteral("Data Engineer");
    data.profiles[0].company = QStringLiteral("Ukhozi Software");
    DiscoveryScope scope(data);
    auto state = loaded();

    QCOMPARE(state->view()->status(), QStringLiteral("data"));
    QCOMPARE(state->name(), QStringLiteral("Thandi Mokoena"));
    QCOMPARE(state->firstName(), QStringLiteral("Thandi"));
    QCOMPARE(state->roleLine(), QStringLiteral("Data Engineer at Ukhozi Software"));
    // Without ratings the average is an invalid QVariant, not 0, so the page can tell "not rated"
    // from a real score.
    QVERIFY(!state->average().isValid());
    QCOMPARE(state->ratingCount(), 0);
    QVERIFY(!state->hasPending());
    // The weekly Tuesday time, on the two Tuesdays of the next fortnight.
    QCOMPARE(field(state->nextSlots(), "dayTimeText"),
        QStringList({ "Tue 17 Mar, 10:00–12:00", "Tue 24 Mar, 10:00–12:00" }));
    QCOMPARE(state->slotsCaption(), QStringLiteral("Tap a time to request it. SAST."));
    QCOMPARE(field(state->domains(), "name"), QStringList({ "Data Science" }));
}

// The years column is a QVariant so that a missing value and zero stay different: 0 still yields
// the fact "0 years of experience", while an invalid value yields none. The expected facts run in
// the order years, company, province, and 1 takes the singular "year".
void MentorProfileScreenTest::headerFactsOnlyWhenPresent_data()
{
    QTest::addColumn<QVariant>("years");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QStringList>("facts");

    QTest::newRow("all three") << QVariant(9) << "Ukhozi Software"
                               << "Gauteng"
                               << QStringList { "9 years of experience", "Ukhozi Software",
                                      "Gauteng" };
    QTest::newRow("one year") << QVariant(1) << ""
                              << "" << QStringList { "1 year of experience" };
    QTest::newRow("no years yet") << QVariant(0) << ""
                                  << "" << QStringList { "0 years of experience" };
    QTest::newRow("none") << QVariant() << ""
                          << "" << QStringList {};
    QTest::newRow("province only") << QVariant() << ""
                                   << "Limpopo" << QStringList { "Limpopo" };
}

void MentorProfileScreenTest::headerFactsOnlyWhenPresent()
{
    QFETCH(QVariant, years);
    QFETCH(QString, company);
    QFETCH(QString, province);
    FixtureSet data = DiscoveryFixtures::mentors();
    Profile &mentor = data.profiles[0];
    // Years and company are written only when the row supplies them. The rows without them
    // therefore count on the fixture mentor having neither, and giving Thandi a default company
    // would break those rows.
    if (years.isValid()) mentor.experienceYears = years.toLongLong();
    if (!company.isEmpty()) mentor.company = company;
    // An empty province is no fact.
    mentor.province = province;
    DiscoveryScope scope(data);
    auto state = loaded();

    QTEST(field(state->facts(), "text"), "facts");
    // Checks the flag against the model itself, so the rows with an empty list also prove that
    // hasFacts() turns false.
    QCOMPARE(state->hasFacts(), state->facts()->rowCount() > 0);
}

// An empty "opened" means the stored text is refused and no link is offered. Blanks at the ends
// are trimmed, but a blank inside the address rejects it. An address without a scheme is refused
// too, not completed with https.
void MentorProfileScreenTest::linkedinButtonOnlyForASafeWebLink_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("opened");

    QTest::newRow("secure link") << QVariant("https://www.linkedin.com/in/thandi")
                                 << "https://www.linkedin.com/in/thandi";
    QTest::newRow("blanks around")
        << QVariant("  https://linkedin.com/in/t  ") << "https://linkedin.com/in/t";
    QTest::newRow("no web scheme") << QVariant("linkedin.com/in/thandi") << "";
    QTest::newRow("script") << QVariant("javascript:alert(1)") << "";
    QTest::newRow("blank inside") << QVariant("https://linkedin.com/in/th andi") << "";
    QTest::newRow("none") << QVariant() << "";
}

void MentorProfileScreenTest::linkedinButtonOnlyForASafeWebLink()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, opened);
    FixtureSet data = DiscoveryFixtures::mentors();
    if (stored.isValid()) data.profiles[0].linkedinUrl = stored.toString();
    DiscoveryScope scope(data);
    auto state = loaded();

    QCOMPARE(state->linkedinUrl(), opened);
    // Called for refused addresses as well, which shows that the action itself does nothing
    // without a link and does not depend on the button being hidden.
    state->openLinkedin();
    if (opened.isEmpty()) {
        QVERIFY(scope.urlOpener.opened.isEmpty());
    } else {
        QCOMPARE(scope.urlOpener.opened, QList<QUrl>({ QUrl(opened) }));
        QVERIFY(scope.messages.shown.isEmpty());

        // Without a browser the page says so, and only that.
        scope.urlOpener.succeeds = false;
        state->openLinkedin();
        QCOMPARE(scope.urlOpener.opened.size(), 2);
        QCOMPARE(scope.messages.shown,
            QStringList { QStringLiteral(
                "We could not open your browser. Check that a web browser is installed.") });
    }
}

// Only the links between profiles and areas are cleared; the areas themselves remain. bioText()
// still returns a sentence when there is no bio, so code that needs to know whether one was
// written must ask hasBio().
void MentorProfileScreenTest::aboutWithoutBioOrAreas()
{
    FixtureSet data = DiscoveryFixtures::mentors();
    data.profiles[0].bio = QString();
    data.profileDomains.clear();
    DiscoveryScope scope(data);
    auto state = loaded();

    QVERIFY(!state->hasBio());
    QCOMPARE(state->bioText(), QStringLiteral("This mentor has not written a bio yet."));
    QVERIFY(!state->hasDomains());
    QCOMPARE(state->reviewCount(), 0);
}

// Combines two fixture sets: the sessions come from one and the areas of expertise from the other.
// The review hangs on the mentor's completed session with the mentee, which is how it reaches this
// profile.
void MentorProfileScreenTest::reviewsShowRatingDateCommentAndFirstName()
{
    FixtureSet data = MockFixtures::withSessionsInEachStatus(DiscoveryFixtures::now());
    const FixtureSet areas = DiscoveryFixtures::mentors();
    data.domains = areas.domains;
    data.profileDomains = areas.profileDomains;
    Feedback review;
    review.id = QStringLiteral("f1");
    review.sessionId = MockFixtures::sessionIdFor(SessionStatus::completed);
    review.reviewerId = MockFixtures::menteeId();
    review.rating = 4;
    review.comment = QStringLiteral("Clear advice on my CV.");
    // 22:30 UTC is already the next day in South Africa.
    review.createdAt = Instant::fromUtc(2026, 3, 9, 22, 30);
    data.feedback.append(review);
    DiscoveryScope scope(data);
    auto state = loaded();

    QCOMPARE(state->reviewCount(), 1);
    QCOMPARE(field(state->reviews(), "rating"), QStringList { "4" });
    // SAST is two hours ahead of UTC, so 22:30 on 9 March becomes 00:30 on 10 March. Formatting
    // the date in UTC would show Mon 9 Mar here.
    QCOMPARE(field(state->reviews(), "dateText"), QStringList { "Tue 10 Mar" });
    QCOMPARE(field(state->reviews(), "comment"), QStringList { "Clear advice on my CV." });
    // The reviewer is shown by first name alone, without the surname.
    QCOMPARE(field(state->reviews(), "reviewer"), QStringList { "Lerato" });
    QCOMPARE(state->average().toDouble(), 4.0);
    QCOMPARE(state->ratingCount(), 1);
}

// The rows sit on both sides of the limit of six. Seven extra times plus two weekly ones make 9,
// so 6 are shown and 3 counted; five extras make 7 and need the singular "1 more time". Four
// extras make exactly 6, which must leave the text empty and not say "0 more".
void MentorProfileScreenTest::nextTimesShowSixAndCountTheRest_data()
{
    QTest::addColumn<int>("extraTimes");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("more");

    // Two weekly Tuesday times come on top of the extra ones.
    QTest::newRow("9 times") << 7 << 6 << "3 more times in the next two weeks";
    QTest::newRow("7 times") << 5 << 6 << "1 more time in the next two weeks";
    QTest::newRow("6 times") << 4 << 6 << "";
    QTest::newRow("2 times") << 0 << 2 << "";
}

void MentorProfileScreenTest::nextTimesShowSixAndCountTheRest()
{
    QFETCH(int, extraTimes);
    FixtureSet data = DiscoveryFixtures::mentors();
    addExtraTimes(data, extraTimes);
    DiscoveryScope scope(data);
    auto state = loaded();

    // The model itself holds no more than six rows, so a view can show it whole without applying a
    // limit of its own.
    QTEST(state->nextSlots()->rowCount(), "shown");
    QTEST(state->moreSlotsText(), "more");
}

// The three extras fall on 12, 13 and 14 March and the weekly times on 17 and 24 March, so the
// expected lists also fix the order: both kinds are merged by start time.
void MentorProfileScreenTest::timeLabelsForWideAndNarrowPanels()
{
    FixtureSet data = DiscoveryFixtures::mentors();
    addExtraTimes(data, 3);
    DiscoveryScope scope(data);
    auto state = loaded();

    const OpenSlotModel *slots = state->nextSlots();
    QCOMPARE(field(slots, "dayTimeText"),
        QStringList({ "Tomorrow, 14:00–15:00", "Fri 13 Mar, 14:00–15:00", "Sat 14 Mar, 14:00–15:00",
            "Tue 17 Mar, 10:00–12:00", "Tue 24 Mar, 10:00–12:00" }));
    // The separate day label keeps the date after "Tomorrow", whereas the combined label above
    // drops it to make room for the times.
    QCOMPARE(field(slots, "dayText"),
        QStringList(
            { "Tomorrow, Thu 12 Mar", "Fri 13 Mar", "Sat 14 Mar", "Tue 17 Mar", "Tue 24 Mar" }));
    QCOMPARE(field(slots, "timeText"),
        QStringList({ "14:00–15:00", "14:00–15:00", "14:00–15:00", "10:00–12:00", "10:00–12:00" }));
    QCOMPARE(field(slots, "isExtra"), QStringList({ "true", "true", "true", "false", "false" }));
    // Labels are in SAST but the start is passed on in UTC: 14:00 on 12 March becomes 12:00Z.
    // requestAt() takes this same text, so its format matters to the request page.
    QCOMPARE(field(slots, "startsAt").first(), QStringLiteral("2026-03-12T12:00:00.000Z"));
}

// Sipho has no open times in the default fixtures. The sentence must use the loaded mentor's first
// name, and the "more times" line stays empty so the two texts do not contradict each other.
void MentorProfileScreenTest::withoutOpenTimesSaysSoWithTheFirstName()
{
    DiscoveryScope scope;
    auto state = loaded(MockFixtures::otherMentorId());

    QVERIFY(!state->hasNextSlots());
    QCOMPARE(state->noSlotsText(),
        QStringLiteral("No open times in the next two weeks. Sipho may add more soon."));
    QCOMPARE(state->moreSlotsText(), QString());
}

// The start used is three days after the fixtures' now, which is 10:00 SAST on 11 March, hence
// "Sat 14 Mar, 10:00". The last row shows that a request to another mentor does not block this
// one: no notice, and the usual caption.
void MentorProfileScreenTest::pendingRequest_data()
{
    QTest::addColumn<QString>("withMentor");
    QTest::addColumn<bool>("scheduled");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");

    QTest::newRow("with a start")
        << kMentor << true << true
        << "You asked Thandi for Sat 14 Mar, 10:00. You can send another request once they "
           "reply."
        << "Times open up again once your pending request is answered.";
    QTest::newRow("without a start")
        << kMentor << false << true
        << "You have a pending request with Thandi. You can send another request once they "
           "reply."
        << "Times open up again once your pending request is answered.";
    QTest::newRow("with another mentor") << MockFixtures::otherMentorId() << true << false << ""
                                         << "Tap a time to request it. SAST.";
}

void MentorProfileScreenTest::pendingRequest()
{
    QFETCH(QString, withMentor);
    QFETCH(bool, scheduled);
    FixtureSet data = DiscoveryFixtures::mentors();
    // Wrapping the instant in std::optional gives the conditional a type that nullopt can convert
    // to; with a plain Instant the two branches would have no common type.
    data.sessions.append(pendingWith(
        withMentor, scheduled ? std::optional(DiscoveryFixtures::now().addDays(3)) : std::nullopt));
    DiscoveryScope scope(data);
    auto state = loaded();

    QTEST(state->hasPending(), "pending");
    QTEST(state->pendingMessage(), "message");
    QTEST(state->slotsCaption(), "caption");
    // A pending request does not empty the list. The two Tuesday times stay listed in each case,
    // and just the caption changes.
    QCOMPARE(state->nextSlots()->rowCount(), 2);
}

// In the fixtures weekday 0 is Sunday and 2 is Tuesday, while the page starts its week on Monday,
// so the Sunday time must end up in the last row. The second Tuesday time joins the fixture's
// 10:00 one in a single row.
void MentorProfileScreenTest::weeklyTimesMondayFirstWithTheDaysAway()
{
    FixtureSet data = DiscoveryFixtures::mentors();
    data.slots.append(MockFixtures::weeklySlot(
        QStringLiteral("w2"), kMentor, 0, LocalTime(9, 0), LocalTime(10, 0)));
    data.slots.append(MockFixtures::weeklySlot(
        QStringLiteral("w3"), kMentor, 2, LocalTime(17, 0), LocalTime(18, 30)));
    // Appends to data by reference, so the calls must come before the scope is built from it. With
    // cancelled true the entry is time away; with false it adds a time.
    const auto away = [&](const QString &id, int day, bool cancelled) {
        data.overrides.append(MockFixtures::dateException(
            id, kMentor, sastDay(day), LocalTime(10, 0), LocalTime(12, 0), cancelled));
    };
    // Added first although it is the latest, 7 April, so the expected order cannot come from the
    // order of insertion. Five entries from today on are cancelled (days 0, 6, 13, 20 and 27), but
    // the list ends after four, which leaves this one out.
    away(QStringLiteral("x6"), 27, true);
    away(QStringLiteral("x1"), -1, true); // yesterday: not listed
    away(QStringLiteral("x2"), 0, true); // today: listed
    away(QStringLiteral("x3"), 6, true);
    away(QStringLiteral("x4"), 2, false); // an extra time: not listed
    away(QStringLiteral("x5"), 13, true);
    away(QStringLiteral("x7"), 20, true);
    DiscoveryScope scope(data);
    auto state = loaded();

    QStringList rows;
    const QStringList days = roleTexts(*state->weekRows(), "day");
    for (int row = 0; row < state->weekRows()->rowCount(); ++row) {
        // TimesRole holds a list of strings, so it is read directly to keep the times of one day
        // together. A day without times becomes "-" in the joined row, which makes the empty days
        // visible in the comparison.
        const QStringList times
            = state->weekRows()->index(row).data(WeekdayTimesModel::TimesRole).toStringList();
        rows.append(days.at(row) + QLatin1Char(' ')
            + (times.isEmpty() ? QStringLiteral("-") : times.join(QLatin1Char(' '))));
    }
    QCOMPARE(rows,
        QStringList({ "Mon -", "Tue 10:00–12:00 17:00–18:30", "Wed -", "Thu -", "Fri -", "Sat -",
            "Sun 09:00–10:00" }));
    QCOMPARE(state->awayOn(),
        QStringList({ "Wed 11 Mar, 10:00–12:00", "Tue 17 Mar, 10:00–12:00",
            "Tue 24 Mar, 10:00–12:00", "Tue 31 Mar, 10:00–12:00" }));
}

// With no weekly times there is nothing to be away from, so the cancelled date is not listed. The
// week model is then empty, not seven rows without times.
void MentorProfileScreenTest::withoutWeeklyTimesNoDaysAwayEither()
{
    FixtureSet data = DiscoveryFixtures::mentors();
    data.slots.clear();
    data.overrides.append(MockFixtures::dateException(
        QStringLiteral("x1"), kMentor, sastDay(3), LocalTime(10, 0), LocalTime(12, 0), true));
    DiscoveryScope scope(data);
    auto state = loaded();

    QVERIFY(state->weekRows()->isEmpty());
    QVERIFY(!state->hasWeekRows());
    QVERIFY(state->awayOn().isEmpty());
}

// The spies attach after the first load, so they count only what the reload announces. The data
// has not changed in between, which means a load must notify for each listed property even when
// its value stays the same. A property added to the page's load belongs in this list.
void MentorProfileScreenTest::aLoadAnnouncesEverythingItShows()
{
    DiscoveryScope scope(DiscoveryFixtures::mentors());
    auto state = loaded();
    QCOMPARE(state->view()->status(), QStringLiteral("data"));
    const NotifySpies spies(state.get(),
        { "unavailable", "unavailableMessage", "name", "firstName", "person", "roleLine", "average",
            "ratingCount", "hasFacts", "linkedinUrl", "bioText", "hasBio", "hasDomains",
            "reviewCount", "hasPending", "pendingMessage", "hasNextSlots", "noSlotsText",
            "slotsCaption", "moreSlotsText", "hasWeekRows", "awayOn" });

    runTask(state->view()->doReload());

    // silent() gives the names that did not notify, so comparing with an empty list makes a
    // failure print the properties at fault.
    QCOMPARE(spies.silent(), QStringList());
}

// A refusal still puts the view in its error state; unavailable() is what separates it from a
// failed connection and selects the message.
void MentorProfileScreenTest::refusedLoadShowsTheMentorUnavailable()
{
    DiscoveryScope scope;
    // A mentor awaiting approval is not an active mentor.
    auto state = loaded(MockFixtures::pendingMentorId());

    QCOMPARE(state->view()->status(), QStringLiteral("error"));
    QVERIFY(state->unavailable());
    QCOMPARE(state->unavailableMessage(),
        QStringLiteral("This mentor is not currently available. Browse other mentors in the "
                       "same areas."));
}

// A connection failure must leave unavailable() false and its message empty, otherwise the page
// would send the mentee away from a mentor who can still be reached on a retry.
void MentorProfileScreenTest::otherFailureShowsTheGenericErrorAndRetryLoadsAgain()
{
    DiscoveryScope scope;
    scope.repository->mentorFailure = std::make_exception_ptr(ConnectionFailure());
    auto state = loaded();

    QCOMPARE(state->view()->status(), QStringLiteral("error"));
    QVERIFY(!state->unavailable());
    QCOMPARE(state->unavailableMessage(), QString());
    QCOMPARE(state->view()->errorText(),
        QStringLiteral("We could not reach Tandrel. Check your connection and try again."));

    // The repository goes on failing while this pointer is set, so it is cleared before the
    // reload. The same state object then recovers from error to data.
    scope.repository->mentorFailure = nullptr;
    state->view()->reload();
    QCOMPARE(state->view()->status(), QStringLiteral("data"));
    QCOMPARE(state->name(), QStringLiteral("Thandi Mokoena"));
}

// Going to the profile puts the mentor list beneath it, so pushing the request page makes three
// entries, and popping returns to the profile. The first open time is 10:00 SAST on 17 March,
// passed on as 08:00Z.
void MentorProfileScreenTest::requestActionsPushTheRequestPage()
{
    DiscoveryScope scope;
    const QString profile = QStringLiteral("/mentors/") + kMentor;
    scope.router->go(profile);
    auto state = loaded();

    state->requestSession();
    QCOMPARE(scope.router->location(), profile + QStringLiteral("/request"));
    QCOMPARE(scope.shellPages().size(), 3);
    scope.router->pop();
    QCOMPARE(scope.router->location(), profile);

    state->requestAt(field(state->nextSlots(), "startsAt").first());
    const PageEntry top = scope.router->shellPageEntries().last();
    QCOMPARE(top.screen, QStringLiteral("RequestSessionScreen"));
    QCOMPARE(top.params.value("at").toString(), QStringLiteral("2026-03-17T08:00:00.000Z"));
    QCOMPARE(top.params.value("mentorId").toString(), kMentor);
    // Compares only the start of the address; the time itself is checked above through the page's
    // "at" parameter.
    QVERIFY(scope.router->location().startsWith(profile + QStringLiteral("/request?at=")));
}

// The times remain listed while a request is pending, so first() has an entry to pick. The state
// must refuse it on its own, whether or not the page has disabled the chip.
void MentorProfileScreenTest::pickedTimeIsIgnoredWhileARequestIsPending()
{
    FixtureSet data = DiscoveryFixtures::mentors();
    data.sessions.append(pendingWith(kMentor, DiscoveryFixtures::now().addDays(3)));
    DiscoveryScope scope(data);
    const QString profile = QStringLiteral("/mentors/") + kMentor;
    scope.router->go(profile);
    auto state = loaded();

    state->requestAt(field(state->nextSlots(), "startsAt").first());
    QCOMPARE(scope.router->location(), profile);
}

// The request has no start time, which shows that the session is opened by its id and does not
// need a time.
void MentorProfileScreenTest::viewYourRequestPushesTheSession()
{
    FixtureSet data = DiscoveryFixtures::mentors();
    const Session pending = pendingWith(kMentor, std::nullopt);
    data.sessions.append(pending);
    DiscoveryScope scope(data);
    scope.router->go(QStringLiteral("/mentors/") + kMentor);
    auto state = loaded();

    state->viewRequest();
    QCOMPARE(scope.router->location(), QStringLiteral("/sessions/") + pending.id);
    // Pushed over the profile, so back returns to it.
    QCOMPARE(scope.shellPages(),
        QStringList({ QStringLiteral("DiscoverScreen /mentors"),
            QStringLiteral("MentorProfileScreen /mentors/") + kMentor,
            QStringLiteral("SessionDetailScreen /sessions/") + pending.id }));
}

// Replaces the stack instead of pushing, so the profile that could not be shown is not left behind
// the list for the back action to return to.
void MentorProfileScreenTest::discoverMentorsGoesToTheList()
{
    DiscoveryScope scope;
    scope.router->go(QStringLiteral("/mentors/") + MockFixtures::pendingMentorId());
    auto state = loaded(MockFixtures::pendingMentorId());

    state->discoverMentors();
    QCOMPARE(scope.shellPages(), QStringList({ QStringLiteral("DiscoverScreen /mentors") }));
    QVERIFY(!scope.router->canPop());
}

// A core application is enough because no window is created. The moc include below has to follow
// the class, since a Q_OBJECT class declared in a .cpp file needs its generated code in the same
// file.
QTEST_GUILESS_MAIN(MentorProfileScreenTest)
#include "tst_mentor_profile_screen.moc"
