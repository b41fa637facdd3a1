// The demo backend's mentor list, mentor detail, open slots, ratings and a mentor's own
// weekly slots and date exceptions.
#include "clock.h"
#include "failures.h"
#include "mock/mock_tandrel_repository.h"
#include "support/failure_text.h"
#include "support/run_task.h"

#include <QTest>

namespace {

// Tuesday 10 March 2026, 10:00 in South Africa.
const Instant kNow = Instant::fromUtc(2026, 3, 10, 8);
// The calendar date at kNow, which is the same day in UTC and in South Africa. Day offsets from it
// stay readable: +2 is Thursday 12 March, +4 is Saturday the 14th and +7 is the next Tuesday.
const QDate kToday(2026, 3, 10);

const QString kMentor = QStringLiteral("a2000000-0000-4000-8000-000000000001");
const QString kOtherMentor = QStringLiteral("a2000000-0000-4000-8000-000000000002");
// The pending and the suspended mentor have the mentor role but not the active status, so they
// show that the role alone does not put someone on the list.
const QString kPendingMentor = QStringLiteral("a2000000-0000-4000-8000-000000000101");
const QString kSuspendedMentor = QStringLiteral("a2000000-0000-4000-8000-000000000201");
const QString kMentee = QStringLiteral("a1000000-0000-4000-8000-000000000001");

// Counts from Sunday as 0, the numbering that dayOfWeek uses in the fixtures. QDate::dayOfWeek()
// differs: it runs from Monday as 1 to Sunday as 7, so its result cannot be used here unconverted.
enum Weekday { sunday, monday, tuesday, wednesday, thursday, friday, saturday };

// Builds a profile with just the fields the tests rely on; bio, job title, company and the like
// are left for a test to set. The profile dates from 90 days before kNow, well ahead of the
// sessions made here.
Profile person(const QString &id, UserRole role, const QString &name,
    ProfileStatus status = ProfileStatus::active)
{
    Profile p;
    p.id = id;
    p.role = role;
    p.status = status;
    p.name = name;
    // Uses the last four characters of the id, so the address is not unique: kMentor and kMentee
    // both end in 0001. Tests must identify people by id.
    p.email = id.right(4) + QStringLiteral("@people.example");
    p.createdAt = kNow.addDays(-90);
    p.popiaConsentAt = kNow.addDays(-90);
    return p;
}

// Makes a readable fixture id from a prefix and a number written as 12 hexadecimal digits. With
// "c0000000" and 0x101 the id ends in 000000000101, while decimal 24 ends in 18.
// numbered("a2000000", 1) is the same id as kMentor, so tests that combine baseSet() with new
// people start at 0x100 to avoid a clash.
QString numbered(const char *prefix, int n)
{
    return QLatin1String(prefix) + QStringLiteral("-0000-4000-8000-")
        + QString::number(n, 16).rightJustified(12, QLatin1Char('0'));
}

// A slot that repeats each week. The times are South African wall-clock times, two hours ahead of
// the UTC instants that openSlots returns, and weekday counts from Sunday as 0. blockedDate stays
// unset; tests that need a blocked or one-off slot change the returned value.
AvailabilitySlot weekly(
    const QString &id, const QString &mentorId, int weekday, LocalTime start, LocalTime end)
{
    AvailabilitySlot s;
    s.id = id;
    s.mentorId = mentorId;
    s.dayOfWeek = weekday;
    s.startTime = start;
    s.endTime = end;
    s.isRecurring = true;
    s.createdAt = kNow.addDays(-100);
    return s;
}

// A change to one date only. With cancelled true it takes away the weekly time that starts then;
// with false it offers an extra time. As with weekly slots, start and end are South African
// wall-clock times.
AvailabilityOverride exception(const QString &id, const QString &mentorId, QDate date,
    LocalTime start, LocalTime end, bool cancelled)
{
    AvailabilityOverride o;
    o.id = id;
    o.mentorId = mentorId;
    o.date = date;
    o.startTime = start;
    o.endTime = end;
    o.isCancelled = cancelled;
    o.createdAt = kNow.addDays(-2);
    return o;
}

// start is optional because a session may exist without an agreed time; such a session must not
// hide any open slot. The length is 60 minutes unless a test needs a shorter or longer booking.
Session session(const QString &id, const QString &mentorId, const QString &menteeId,
    SessionStatus status, std::optional<Instant> start, qint64 minutes = 60)
{
    Session s;
    s.id = id;
    s.mentorId = mentorId;
    s.menteeId = menteeId;
    s.status = status;
    s.scheduledAt = start;
    s.durationMinutes = minutes;
    s.createdAt = kNow.addDays(-5);
    return s;
}

// A missing comment and a missing createdAt are both meaningful inputs: the first keeps a rating
// out of the review list, the second makes it sort as the newest.
Feedback rating(const QString &id, const QString &sessionId, const QString &reviewerId, int stars,
    std::optional<QString> comment = std::nullopt, std::optional<Instant> createdAt = std::nullopt)
{
    return Feedback { id, sessionId, reviewerId, stars, comment, createdAt };
}

// South African wall-clock time on a date, as UTC.
Instant sast(QDate date, int hour, int minute = 0)
{
    // South Africa is two hours ahead of UTC all year, hence the fixed 120 minutes. 19:00 on 10
    // March becomes 1140 - 120 = 1020 minutes, or 17:00 UTC, and a time before 02:00 gives a
    // negative offset that lands on the previous UTC day.
    return Instant::fromUtcDate(date).addMinutes(hour * 60 + minute - 120);
}

// The mentor, another mentor, a mentee and two mentors who may not be listed.
FixtureSet baseSet()
{
    // Holds people and interest areas only. Slots, exceptions, sessions, ratings and the links
    // between mentors and areas are left empty, so that each test adds exactly what its expected
    // result depends on.
    FixtureSet set;
    set.domains = {
        Domain { numbered("d0000000", 1), QStringLiteral("Software Engineering"), std::nullopt },
        Domain {
            numbered("d0000000", 2), QStringLiteral("Data Science & Analytics"), std::nullopt },
        Domain { numbered("d0000000", 3), QStringLiteral("Cloud & DevOps"), std::nullopt },
    };
    set.profiles = {
        person(kMentor, UserRole::mentor, QStringLiteral("Sipho Dlamini")),
        person(kOtherMentor, UserRole::mentor, QStringLiteral("Anna Other")),
        person(kPendingMentor, UserRole::mentor, QStringLiteral("Pat Pending"),
            ProfileStatus::pending),
        person(kSuspendedMentor, UserRole::mentor, QStringLiteral("Sam Suspended"),
            ProfileStatus::suspended),
        person(kMentee, UserRole::mentee, QStringLiteral("  Lerato   Mokoena ")),
    };
    // Position 0 is the main mentor, and other tests read profiles.first() on the same assumption,
    // so new people belong after it. These fields give the public profile something to hide (the
    // email and the rejection reason) and something to keep (the link).
    set.profiles[0].email = QStringLiteral("sipho@private.example");
    set.profiles[0].linkedinUrl = QStringLiteral("https://www.linkedin.com/in/sipho");
    set.profiles[0].rejectionReason = QStringLiteral("never shown to mentees");
    return set;
}

// Gives success a text of its own, so a table of cases can hold "no failure" beside real messages
// and compare both kinds of outcome in one column.
QString errorText(std::exception_ptr error)
{
    return error ? friendlyError(error) : QStringLiteral("no failure");
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
// The texts are in UTC with milliseconds; a slot at 19:00 in South Africa reads 17:00:00.000Z.
QStringList startsOf(const QList<OpenSlot> &slots)
{
    QStringList out;
    for (const OpenSlot &s : slots)
        out << s.startsAt.toIso();
    return out;
}

QStringList namesOf(const QList<MentorSummary> &mentors)
{
    QStringList out;
    for (const MentorSummary &m : mentors)
        out << m.profile.name;
    return out;
}

} // namespace

// Each test fills a FixtureSet, moves it into a Fixture, runs operations to completion with
// runTask or taskError, and then checks the answer and often the stored data too. Nothing is
// shared between tests: every Fixture has its own clock, standing at kNow until a test advances
// it, and its own repository with nobody signed in.
class MockDiscoveryTest : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        explicit Fixture(FixtureSet set = baseSet(), MockScenario scenario = MockScenario::normal)
            : clock(kNow)
            , repo(scenario, std::move(set), MockOptions { &clock, std::chrono::milliseconds(0) })
        {
        }
        // Must stay declared before repo, whose options hold this clock's address: the clock is
        // built first and destroyed last. Tests that need time to pass advance it directly.
        FixedClock clock;
        MockTandrelRepository repo;
    };

    // One mentor per rating list; the mentor's own ratings and a stranger's never count.
    static FixtureSet ratedSet(const QList<int> &stars)
    {
        FixtureSet set = baseSet();
        // Every rating gets its own mentee and completed session, a day further back each time.
        // The feedback ids use three numbers per round, 1 to 3 for the first and 4 to 6 for the
        // second, so none repeats.
        for (int i = 0; i < stars.size(); ++i) {
            const QString menteeId = numbered("a1000000", 0x100 + i);
            const QString sessionId = numbered("c0000000", 0x100 + i);
            set.profiles.append(
                person(menteeId, UserRole::mentee, QStringLiteral("Mentee %1").arg(i)));
            set.sessions.append(session(
                sessionId, kMentor, menteeId, SessionStatus::completed, kNow.addDays(-10 - i)));
            set.feedback.append(
                rating(numbered("f0000000", 3 * i + 1), sessionId, menteeId, stars[i]));
            // These one-star ratings are decoys. For stars { 5, 4 } the average is 9 / 2 = 4.5; if
            // the mentor's and the stranger's ratings counted as well, it would be 13 / 6, about
            // 2.2.
            set.feedback.append(rating(numbered("f0000000", 3 * i + 2), sessionId, kMentor, 1));
            set.feedback.append(
                rating(numbered("f0000000", 3 * i + 3), sessionId, kOtherMentor, 1));
        }
        return set;
    }

private Q_SLOTS:
    // --- listMentors ---------------------------------------------------------------------

    void listMentorsPagesByName_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("names");
        QStringList all;
        // The number is padded to two digits because names sort as text: without the zero, "Mentor
        // 10" would come before "Mentor 2".
        for (int n = 1; n <= 24; ++n)
            all << QStringLiteral("Mentor %1").arg(n, 2, 10, QLatin1Char('0'));
        QTest::newRow("page 1") << 1 << all.mid(0, 12);
        QTest::newRow("page 2") << 2 << all.mid(12, 12);
        // A page outside the range is not an error and is not moved to the nearest valid one. The
        // items are empty while the page number asked for and the total of 24 still come back.
        QTest::newRow("page 3 is past the end") << 3 << QStringList {};
        QTest::newRow("page 0 holds nothing") << 0 << QStringList {};
    }
    void listMentorsPagesByName()
    {
        QFETCH(int, page);
        QFETCH(QStringList, names);
        FixtureSet set;
        // Stored in reverse, among people who must not be listed.
        for (int n = 24; n >= 1; --n) {
            set.profiles.append(person(numbered("a2000000", n), UserRole::mentor,
                QStringLiteral("Mentor %1").arg(n, 2, 10, QLatin1Char('0'))));
            // True for 24, 16 and 8, which adds nine people in all. "Mentor 00" sorts before
            // "Mentor 01", so anyone wrongly listed would turn up at the top of page 1 and push
            // the expected names along; the total would be off as well.
            if (n % 8 == 0) {
                set.profiles.append(person(numbered("a2000000", 0x100 + n), UserRole::mentor,
                    QStringLiteral("Mentor 00 pending"), ProfileStatus::pending));
                set.profiles.append(person(numbered("a2000000", 0x200 + n), UserRole::mentor,
                    QStringLiteral("Mentor 00 suspended"), ProfileStatus::suspended));
                set.profiles.append(person(
                    numbered("a1000000", n), UserRole::mentee, QStringLiteral("Mentor 00 mentee")));
            }
        }
        Fixture f(std::move(set));
        const Page<MentorSummary> result
            = runTask(f.repo.listMentors({}, false, page, std::nullopt));
        QCOMPARE(namesOf(result.items), names);
        QCOMPARE(result.page, page);
        QCOMPARE(result.pageSize, 12);
        QCOMPARE(result.total, 24);
    }

    void listMentorsOrdersByCharacterCodes()
    {
        FixtureSet set;
        // The expected order follows the code of the first letter: Z is 0x5A, a is 0x61, z is 0x7A
        // and Á is 0xC1. An order that ignored case or followed a language's alphabet would put
        // "Ámbar" near "adam" and "Zoe" after "zed".
        const QStringList stored { QStringLiteral("zed"), QStringLiteral("Ámbar"),
            QStringLiteral("adam"), QStringLiteral("Zoe") };
        for (int i = 0; i < stored.size(); ++i)
            set.profiles.append(person(numbered("a2000000", i + 1), UserRole::mentor, stored[i]));
        Fixture f(std::move(set));
        QCOMPARE(namesOf(runTask(f.repo.listMentors({}, false, 1, std::nullopt)).items),
            (QStringList { "Zoe", "adam", "zed", "Ámbar" }));
    }

    void listMentorsSearches_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        // The search text is trimmed and compared without regard to case, and it may match in the
        // middle of a word: "DATA" finds "BigData". The four results match through company, name,
        // job title and bio, one field each, and still come back sorted by name.
        QTest::newRow("capitals and blanks")
            << "  DATA "
            << QStringList { "Big Co Person", "Datawise Dube", "Pieter Engineer", "Thandi Nkosi" };
        // After trimming nothing is left, which counts as no search at all rather than as a text
        // that nobody matches.
        QTest::newRow("blank search lists everyone")
            << "   "
            << QStringList { "Big Co Person", "Datawise Dube", "Other Person", "Pieter Engineer",
                   "Thandi Nkosi" };
        QTest::newRow("nothing matches") << "quantum" << QStringList {};
    }
    void listMentorsSearches()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        FixtureSet set;
        Profile byBio = person(numbered("a2000000", 1), UserRole::mentor, "Thandi Nkosi");
        byBio.bio = QStringLiteral("I build Data pipelines."); // and has no company
        Profile byTitle = person(numbered("a2000000", 2), UserRole::mentor, "Pieter Engineer");
        byTitle.jobTitle = QStringLiteral("Senior DATA Engineer");
        Profile byCompany = person(numbered("a2000000", 3), UserRole::mentor, "Big Co Person");
        byCompany.company = QStringLiteral("BigData Ltd");
        Profile byName = person(numbered("a2000000", 4), UserRole::mentor, "Datawise Dube");
        Profile none = person(numbered("a2000000", 5), UserRole::mentor, "Other Person");
        none.bio = QStringLiteral("Cloud and security.");
        set.profiles = { byBio, byTitle, byCompany, byName, none };
        Fixture f(std::move(set));
        const Page<MentorSummary> result = runTask(f.repo.listMentors({}, false, 1, search));
        QCOMPARE(namesOf(result.items), names);
        // The total counts the people who pass the filter, not all mentors, so a client can work
        // out the number of pages for the current search.
        QCOMPARE(result.total, names.size());
    }

    void listMentorsFiltersByInterestArea_data()
    {
        QTest::addColumn<QStringList>("domainIds");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("no areas: no filter")
            << QStringList {} << QStringList { "Anna Other", "Sipho Dlamini" };
        QTest::newRow("one area") << QStringList { numbered("d0000000", 2) }
                                  << QStringList { "Sipho Dlamini" };
        // Areas combine as "or": area 3 brings in one mentor and area 1 the other, though neither
        // mentor has both. The order of the ids in the request has no effect on the order of the
        // names.
        QTest::newRow("any of two")
            << QStringList { numbered("d0000000", 3), numbered("d0000000", 1) }
            << QStringList { "Anna Other", "Sipho Dlamini" };
        // An unknown id still filters. It gives an empty list, unlike an empty list of ids, which
        // turns the filter off.
        QTest::newRow("an area nobody has")
            << QStringList { QStringLiteral("unknown") } << QStringList {};
    }
    void listMentorsFiltersByInterestArea()
    {
        QFETCH(QStringList, domainIds);
        QFETCH(QStringList, names);
        FixtureSet set = baseSet();
        // The first mentor has two areas, so "any of two" and "one area" can both find the same
        // person. The mentee shares area 1 and must stay out of the results even when that area is
        // asked for.
        set.profileDomains = {
            { kMentor, numbered("d0000000", 2) },
            { kMentor, numbered("d0000000", 1) },
            { kOtherMentor, numbered("d0000000", 3) },
            { kMentee, numbered("d0000000", 1) },
        };
        Fixture f(std::move(set));
        QCOMPARE(
            namesOf(runTask(f.repo.listMentors(domainIds, false, 1, std::nullopt)).items), names);
    }

    void listMentorsGivesThePublicProfileAreasAndRatings()
    {
        FixtureSet set = ratedSet({ 5, 4 });
        // Area 3 is linked twice and stands ahead of area 1. The answer names each area once and
        // in the order of set.domains, so neither the duplicate nor the order of the links shows.
        set.profileDomains = { { kMentor, numbered("d0000000", 3) },
            { kMentor, numbered("d0000000", 1) }, { kMentor, numbered("d0000000", 3) } };
        Fixture f(std::move(set));
        const Page<MentorSummary> result
            = runTask(f.repo.listMentors({}, false, 1, QStringLiteral("sipho")));
        QCOMPARE(result.items.size(), 1);
        const MentorSummary &summary = result.items.first();
        // Compares the whole profile with what asPublicMentor() makes of the stored one, so a
        // field that slipped through would be noticed. The next two checks spell out the main
        // points in case asPublicMentor() itself changed: email and rejection reason are gone, the
        // profile link remains.
        QCOMPARE(summary.profile, f.repo.data().profiles.first().asPublicMentor());
        QVERIFY(!summary.profile.email && !summary.profile.rejectionReason);
        QCOMPARE(summary.profile.linkedinUrl, QStringLiteral("https://www.linkedin.com/in/sipho"));
        QStringList areas;
        for (const Domain &d : summary.domains)
            areas << d.name;
        QCOMPARE(areas, (QStringList { "Software Engineering", "Cloud & DevOps" }));
        QCOMPARE(summary.averageRating, 4.5);
        QCOMPARE(summary.ratingCount, 2);
    }

    // A week of open times: the mentor's every slot is booked, the other mentor's is not.
    void onlyOpenLeavesOutFullyBookedMentors_data()
    {
        QTest::addColumn<bool>("onlyOpen");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("openCounts");
        // The other mentor has two free times, Thursday and Friday. The main mentor's two are both
        // taken, which leaves a count of 0 without removing the mentor from the unfiltered list.
        QTest::newRow("all") << false << QStringList { "Anna Other", "Sipho Dlamini" }
                             << QList<qint64> { 2, 0 };
        QTest::newRow("only open") << true << QStringList { "Anna Other" } << QList<qint64> { 2 };
    }
    void onlyOpenLeavesOutFullyBookedMentors()
    {
        QFETCH(bool, onlyOpen);
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, openCounts);
        FixtureSet set = baseSet();
        // Within the next 7 days the Tuesday slot falls today only (next Tuesday's lies past
        // the end of the week), the Thursday one once.
        set.slots = { weekly(numbered("b1000000", 1), kMentor, tuesday, { 19, 0 }, { 20, 0 }),
            weekly(numbered("b1000000", 2), kMentor, thursday, { 18, 0 }, { 19, 0 }),
            weekly(numbered("b1000000", 3), kOtherMentor, thursday, { 18, 0 }, { 19, 0 }),
            weekly(numbered("b1000000", 4), kOtherMentor, friday, { 18, 0 }, { 19, 0 }) };
        // A pending request takes a time just as a confirmed session does: the first mentor has
        // one of each, on Tuesday at 19:00 and Thursday at 18:00, and ends up with nothing open.
        set.sessions = {
            session(numbered("c0000000", 1), kMentor, kMentee, SessionStatus::pending,
                sast(kToday, 19)),
            session(numbered("c0000000", 2), kMentor, kMentee, SessionStatus::confirmed,
                sast(kToday.addDays(2), 18)),
            // A cancelled booking frees the other mentor's Thursday again.
            session(numbered("c0000000", 3), kOtherMentor, kMentee, SessionStatus::cancelled,
                sast(kToday.addDays(2), 18)),
        };
        Fixture f(std::move(set));
        const Page<MentorSummary> result
            = runTask(f.repo.listMentors({}, onlyOpen, 1, std::nullopt));
        QCOMPARE(namesOf(result.items), names);
        QList<qint64> counts;
        for (const MentorSummary &m : result.items)
            counts << m.openSlotsThisWeek;
        QCOMPARE(counts, openCounts);
        // With onlyOpen the total drops from 2 to 1, so fully booked mentors are left out before
        // the results are counted, not merely removed from the page.
        QCOMPARE(result.total, names.size());
    }

    void listMentorsNeedsNobodySignedIn()
    {
        Fixture f;
        QVERIFY(!f.repo.currentUser());
        QCOMPARE(runTask(f.repo.listMentors({}, false, 1, std::nullopt)).total, 2);
    }

    // --- ratings -------------------------------------------------------------------------

    void averageRatingHasOneDecimalWithHalvesUp_data()
    {
        QTest::addColumn<QList<int>>("stars");
        QTest::addColumn<double>("average");
        QTest::newRow("5 and 4") << QList<int> { 5, 4 } << 4.5;
        // 17 / 4 is 4.25, exactly halfway between two results. Rounding halves to the even digit
        // would give 4.2, so this case pins the rule to rounding up.
        QTest::newRow("5, 4, 4 and 4") << QList<int> { 5, 4, 4, 4 } << 4.3;
        QTest::newRow("4, 4 and 5") << QList<int> { 4, 4, 5 } << 4.3;
        QTest::newRow("5, 5 and 4") << QList<int> { 5, 5, 4 } << 4.7;
        QTest::newRow("one 3") << QList<int> { 3 } << 3.0;
        // Round brackets matter here: they make 17 elements of value 1, whereas braces would make
        // the two elements 17 and 1.
        QList<int> lowOnes(17, 1);
        lowOnes << 2 << 2 << 2;
        // 17 ones and 3 twos add up to 23, and 23 / 20 is 1.15. The nearest double lies slightly
        // below 1.15, so rounding that stored value exactly would give 1.1; the expected 1.2 needs
        // a calculation that treats it as a true half.
        QTest::newRow("1.15 rounds up") << lowOnes << 1.2;
    }
    void averageRatingHasOneDecimalWithHalvesUp()
    {
        QFETCH(QList<int>, stars);
        QFETCH(double, average);
        Fixture f(ratedSet(stars));
        const MentorDetail detail = runTask(f.repo.getMentor(kMentor));
        QCOMPARE(detail.summary.averageRating, average);
        QCOMPARE(detail.summary.ratingCount, stars.size());
    }

    void mentorWithoutRatingsHasNoAverage()
    {
        FixtureSet set = baseSet();
        // Only the mentor rated this session.
        set.sessions = { session(numbered("c0000000", 1), kMentor, kMentee,
            SessionStatus::completed, kNow.addDays(-3)) };
        set.feedback = { rating(numbered("f0000000", 1), numbered("c0000000", 1), kMentor, 5,
            QStringLiteral("Great mentee.")) };
        Fixture f(std::move(set));
        const MentorDetail detail = runTask(f.repo.getMentor(kMentor));
        // No ratings means no average at all, not an average of 0, which would look like a very
        // poor score. The mentor's own five stars and comment are ignored in the average, the
        // count and the review list alike.
        QVERIFY(!detail.summary.averageRating);
        QCOMPARE(detail.summary.ratingCount, 0);
        QVERIFY(detail.recentFeedback.isEmpty());
    }

    // --- getMentor -----------------------------------------------------------------------

    void getMentorRefusesWhoIsNotAnActiveMentor_data()
    {
        QTest::addColumn<QString>("id");
        // All four cases must give the same kind of failure and the same text, so a caller cannot
        // tell from the answer whether the id is unknown, belongs to a mentee, or is a mentor who
        // is pending or suspended.
        QTest::newRow("unknown") << "a2000000-0000-4000-8000-0000000000ff";
        QTest::newRow("a mentee") << kMentee;
        QTest::newRow("pending") << kPendingMentor;
        QTest::newRow("suspended") << kSuspendedMentor;
    }
    void getMentorRefusesWhoIsNotAnActiveMentor()
    {
        QFETCH(QString, id);
        Fixture f;
        const std::exception_ptr error = taskError(f.repo.getMentor(id));
        QCOMPARE(failureKind(error), QStringLiteral("RuleViolation"));
        QCOMPARE(errorText(error), QStringLiteral("This mentor is not currently available."));
    }

    void getMentorListsTenNewestCommentedReviews()
    {
        FixtureSet set = baseSet();
        // Twelve commented ratings a day apart, one with no time, and two without a comment.
        for (int i = 0; i < 15; ++i) {
            const QString menteeId = numbered("a1000000", 0x100 + i);
            const QString sessionId = numbered("c0000000", 0x100 + i);
            // The extra blanks check how the first name is found: "  Reviewer0   Surname " must
            // give "Reviewer0", not an empty first word.
            set.profiles.append(person(
                menteeId, UserRole::mentee, QStringLiteral("  Reviewer%1   Surname ").arg(i)));
            set.sessions.append(
                session(sessionId, kMentor, menteeId, SessionStatus::completed, kNow.addDays(-20)));
            std::optional<QString> comment = QStringLiteral(" Comment %1 ").arg(i);
            // Rating 1 is 14 days old and rating 14 one day old, so a higher number means newer.
            // Ratings are stored oldest first and the answer has to reverse them.
            std::optional<Instant> at = kNow.addDays(-15 + i);
            // A comment made of blanks is treated like no comment: ratings 3 and 4 both stay out
            // of the review list, though their stars still count.
            if (i == 3) comment = QStringLiteral("   ");
            if (i == 4) comment.reset();
            if (i == 0) at.reset(); // counts as written now: the newest
            set.feedback.append(
                rating(numbered("f0000000", i + 1), sessionId, menteeId, 4, comment, at));
        }
        Fixture f(std::move(set));
        const MentorDetail detail = runTask(f.repo.getMentor(kMentor));
        QStringList seen;
        for (const FeedbackView &v : detail.recentFeedback)
            seen << v.reviewerFirstName + QLatin1Char('|') + v.comment.value_or("none");
        // Thirteen ratings have a real comment and the list stops at ten: number 0 first, then 14
        // down to 6. Numbers 5, 2 and 1 fall off the end. Comments keep their outer blanks even
        // though names are trimmed.
        QCOMPARE(seen,
            (QStringList { "Reviewer0| Comment 0 ", "Reviewer14| Comment 14 ",
                "Reviewer13| Comment 13 ", "Reviewer12| Comment 12 ", "Reviewer11| Comment 11 ",
                "Reviewer10| Comment 10 ", "Reviewer9| Comment 9 ", "Reviewer8| Comment 8 ",
                "Reviewer7| Comment 7 ", "Reviewer6| Comment 6 " }));
        // The missing time only affects the sorting. The view still reports no time and does not
        // fill in the current one.
        QVERIFY(!detail.recentFeedback.first().createdAt);
        QCOMPARE(detail.recentFeedback.at(1).createdAt, kNow.addDays(-1));
        QCOMPARE(detail.recentFeedback.at(1).rating, 4);
        QCOMPARE(detail.summary.ratingCount, 15); // every rating counts, with or without a comment
    }

    void getMentorFailsWhenAReviewerIsMissing()
    {
        FixtureSet set = baseSet();
        // This id has no profile in the set. One review whose author cannot be found makes the
        // whole call fail, rather than being skipped or shown without a name, so fixtures with
        // commented ratings must include each reviewer.
        const QString ghost = numbered("a1000000", 0xdead);
        set.sessions = { session(
            numbered("c0000000", 1), kMentor, ghost, SessionStatus::completed, kNow.addDays(-3)) };
        set.feedback = { rating(numbered("f0000000", 1), numbered("c0000000", 1), ghost, 5,
            QStringLiteral("Helpful.")) };
        Fixture f(std::move(set));
        const std::exception_ptr error = taskError(f.repo.getMentor(kMentor));
        QCOMPARE(failureKind(error), QStringLiteral("RuleViolation"));
        QCOMPARE(errorText(error), QStringLiteral("User not found."));
    }

    void getMentorListsAllWeeklySlotsAndExceptions()
    {
        FixtureSet set = baseSet();
        // A slot with a blocked date and a slot that does not recur are both part of the mentor's
        // details. Only openSlots applies the blocked date, when it works out actual times.
        AvailabilitySlot blocked
            = weekly(numbered("b1000000", 1), kMentor, friday, { 18, 0 }, { 19, 0 });
        blocked.blockedDate = kToday.addDays(3);
        AvailabilitySlot oneOff
            = weekly(numbered("b1000000", 2), kMentor, monday, { 9, 0 }, { 10, 0 });
        oneOff.isRecurring = false;
        set.slots = { blocked, oneOff,
            weekly(numbered("b1000000", 3), kMentor, friday, { 9, 30 }, { 10, 30 }),
            weekly(numbered("b1000000", 4), kOtherMentor, sunday, { 9, 0 }, { 10, 0 }),
            weekly(numbered("b1000000", 5), kMentor, monday, { 8, 0 }, { 9, 0 }) };
        set.overrides = {
            exception(
                numbered("b2000000", 2), kMentor, kToday.addDays(9), { 10, 0 }, { 11, 0 }, false),
            exception(
                numbered("b2000000", 1), kMentor, kToday.addDays(2), { 18, 0 }, { 19, 0 }, true),
            exception(numbered("b2000000", 3), kOtherMentor, kToday.addDays(1), { 8, 0 }, { 9, 0 },
                false),
        };
        Fixture f(std::move(set));
        const MentorDetail detail = runTask(f.repo.getMentor(kMentor));
        QStringList slotIds;
        for (const AvailabilitySlot &s : detail.slots)
            slotIds << s.id.right(1);
        // Sorted by weekday and then by start: Monday 08:00, Monday 09:00, Friday 09:30, Friday
        // 18:00. The Sunday slot would come first, but it belongs to the other mentor.
        QCOMPARE(slotIds, (QStringList { "5", "2", "3", "1" }));
        QStringList overrideIds;
        for (const AvailabilityOverride &o : detail.overrides)
            overrideIds << o.id.right(1);
        // The exception nine days ahead comes before the one two days ahead, so this list is not
        // sorted by earliest date as the answer of myOverrides is. Cancelled dates are included.
        QCOMPARE(overrideIds, (QStringList { "2", "1" }));
    }

    // --- openSlots -----------------------------------------------------------------------

    // Tuesday 09:00 and 19:00 each week, one Tuesday 19:00 cancelled, a Saturday extra.
    static FixtureSet weekSet()
    {
        FixtureSet set = baseSet();
        // The 19:00 slot is stored before the 09:00 one, and the exceptions are also out of date
        // order, so a correct answer has to be sorted. The other mentor's slot at 12:00 must not
        // appear in any result for kMentor.
        set.slots = { weekly(numbered("b1000000", 1), kMentor, tuesday, { 19, 0 }, { 20, 0 }),
            weekly(numbered("b1000000", 2), kMentor, tuesday, { 9, 0 }, { 10, 0 }),
            weekly(numbered("b1000000", 3), kOtherMentor, tuesday, { 12, 0 }, { 13, 0 }) };
        set.overrides = {
            exception(
                numbered("b2000000", 1), kMentor, kToday.addDays(7), { 19, 0 }, { 20, 0 }, true),
            exception(
                numbered("b2000000", 2), kMentor, kToday.addDays(4), { 10, 0 }, { 11, 0 }, false),
        };
        return set;
    }

    void openSlotsWindowEdges_data()
    {
        QTest::addColumn<Instant>("to");
        QTest::addColumn<QStringList>("starts");
        // The window ends on 24 March at 08:00 UTC. That day's 09:00 slot (07:00 UTC) is therefore
        // in and its 19:00 slot is out. On 17 March the 19:00 time is missing because that date is
        // cancelled.
        QTest::newRow("two weeks")
            << kNow.addDays(14)
            << QStringList { "2026-03-10T17:00:00.000Z", "2026-03-14T08:00:00.000Z",
                   "2026-03-17T07:00:00.000Z", "2026-03-24T07:00:00.000Z" };
        // The end of the window is inclusive, which the next case confirms by moving it back by
        // the smallest step. Instants are finer than the milliseconds seen in the texts, so one
        // microsecond is enough to drop the slot.
        QTest::newRow("a slot starting exactly at the end is in")
            << Instant::fromUtc(2026, 3, 17, 7)
            << QStringList { "2026-03-10T17:00:00.000Z", "2026-03-14T08:00:00.000Z",
                   "2026-03-17T07:00:00.000Z" };
        QTest::newRow("one microsecond before it is not")
            << Instant::fromUtc(2026, 3, 17, 7).addMicros(-1)
            << QStringList { "2026-03-10T17:00:00.000Z", "2026-03-14T08:00:00.000Z" };
    }
    void openSlotsWindowEdges()
    {
        QFETCH(Instant, to);
        QFETCH(QStringList, starts);
        Fixture f(weekSet());
        // Today's 09:00 has passed (it is 10:00 in South Africa): never offered.
        QCOMPARE(startsOf(runTask(f.repo.openSlots(kMentor, kNow, to))), starts);
    }

    void openSlotsDescribeWeeklyAndExtraTimes()
    {
        Fixture f(weekSet());
        const QList<OpenSlot> open = runTask(f.repo.openSlots(kMentor, kNow, kNow.addDays(5)));
        QCOMPARE(open.size(), 2);
        // A weekly time carries the id of its slot and no exception id; an extra time carries the
        // exception's id, no slot id, and true in the last field. A client can use this to tell
        // where a time comes from.
        OpenSlot weeklySlot { kMentor, Instant::fromUtc(2026, 3, 10, 17),
            Instant::fromUtc(2026, 3, 10, 18), numbered("b1000000", 1), std::nullopt, false };
        OpenSlot extra { kMentor, Instant::fromUtc(2026, 3, 14, 8),
            Instant::fromUtc(2026, 3, 14, 9), std::nullopt, numbered("b2000000", 2), true };
        QCOMPARE(open.at(0), weeklySlot);
        QCOMPARE(open.at(1), extra);
    }

    void openSlotsFollowSouthAfricanDates()
    {
        FixtureSet set = baseSet();
        // 00:30 on Wednesday in South Africa is 22:30 on Tuesday in UTC.
        set.slots = { weekly(numbered("b1000000", 1), kMentor, wednesday, { 0, 30 }, { 1, 30 }),
            weekly(numbered("b1000000", 2), kMentor, tuesday, { 23, 30 }, { 23, 45 }) };
        Fixture f(std::move(set));
        // Both slots fall on 10 March in UTC but on different South African days, Tuesday 23:30
        // and Wednesday 00:30. Matching weekdays against the UTC date would put the second one a
        // day late and outside the window.
        QCOMPARE(
            startsOf(runTask(f.repo.openSlots(kMentor, kNow, Instant::fromUtc(2026, 3, 10, 23)))),
            (QStringList { "2026-03-10T21:30:00.000Z", "2026-03-10T22:30:00.000Z" }));
        // `from` only picks the first day: late on Tuesday in UTC it is already Wednesday in
        // South Africa, so Tuesday's times are not visited and Wednesday's still are.
        QCOMPARE(startsOf(runTask(f.repo.openSlots(kMentor, Instant::fromUtc(2026, 3, 10, 22, 45),
                     Instant::fromUtc(2026, 3, 10, 23)))),
            (QStringList { "2026-03-10T22:30:00.000Z" }));
    }

    void openSlotsSkipABlockedDate()
    {
        FixtureSet set = baseSet();
        AvailabilitySlot slot
            = weekly(numbered("b1000000", 1), kMentor, thursday, { 18, 0 }, { 19, 0 });
        slot.blockedDate = kToday.addDays(2);
        // The flag is off, yet the slot is still offered a week later: openSlots repeats every
        // stored slot and leaves out just its blocked date.
        slot.isRecurring = false; // not consulted
        set.slots = { slot };
        Fixture f(std::move(set));
        // The window holds two Thursdays, 12 and 19 March. The first is blocked, so only the 19th
        // at 18:00 remains, which is 16:00 UTC.
        QCOMPARE(startsOf(runTask(f.repo.openSlots(kMentor, kNow, kNow.addDays(14)))),
            (QStringList { "2026-03-19T16:00:00.000Z" }));
    }

    // A booking from 19:00 to 20:00 hides what overlaps it, and only that.
    void busySessionsHideOverlappingTimes_data()
    {
        QTest::addColumn<SessionStatus>("status");
        QTest::addColumn<QStringList>("starts");
        // The booking covers 19:00 to 20:00. The slot at 19:00 matches it and the extra time from
        // 19:30 overlaps its second half, so both go. The slot at 20:00 (18:00 UTC) only touches
        // its end and stays.
        const QStringList hidden { "2026-03-10T18:00:00.000Z" };
        const QStringList none { "2026-03-10T17:00:00.000Z", "2026-03-10T17:30:00.000Z",
            "2026-03-10T18:00:00.000Z" };
        QTest::newRow("confirmed") << SessionStatus::confirmed << hidden;
        QTest::newRow("pending") << SessionStatus::pending << hidden;
        QTest::newRow("in progress") << SessionStatus::inProgress << hidden;
        QTest::newRow("cancelled") << SessionStatus::cancelled << none;
        // Completed sessions and no-shows are over, so they free the time just as a cancellation
        // does. Pending, confirmed and in-progress sessions hold it.
        QTest::newRow("completed") << SessionStatus::completed << none;
        QTest::newRow("no-show") << SessionStatus::noShow << none;
    }
    void busySessionsHideOverlappingTimes()
    {
        QFETCH(SessionStatus, status);
        QFETCH(QStringList, starts);
        FixtureSet set = baseSet();
        set.slots = { weekly(numbered("b1000000", 1), kMentor, tuesday, { 19, 0 }, { 20, 0 }),
            weekly(numbered("b1000000", 2), kMentor, tuesday, { 20, 0 }, { 21, 0 }) };
        set.overrides = { exception(
            numbered("b2000000", 1), kMentor, kToday, { 19, 30 }, { 20, 30 }, false) };
        // The other mentor's booking is at 20:00 on purpose: if sessions were not matched by
        // mentor, it would hide the one slot that is expected in every case.
        set.sessions = {
            session(numbered("c0000000", 1), kMentor, kMentee, status, sast(kToday, 19)),
            // Neither another mentor's booking nor one without a time hides anything.
            session(numbered("c0000000", 2), kOtherMentor, kMentee, SessionStatus::confirmed,
                sast(kToday, 20)),
            session(
                numbered("c0000000", 3), kMentor, kMentee, SessionStatus::confirmed, std::nullopt),
        };
        Fixture f(std::move(set));
        QCOMPARE(startsOf(runTask(f.repo.openSlots(kMentor, kNow, kNow.addDays(1)))), starts);
    }

    void longSessionHidesEveryTimeItCovers()
    {
        FixtureSet set = baseSet();
        set.slots = { weekly(numbered("b1000000", 1), kMentor, tuesday, { 17, 0 }, { 18, 0 }),
            weekly(numbered("b1000000", 2), kMentor, tuesday, { 19, 0 }, { 20, 0 }),
            weekly(numbered("b1000000", 3), kMentor, tuesday, { 21, 0 }, { 22, 0 }) };
        // The first session runs from 16:00 to 20:00, and a shorter one starts inside it and ends
        // at 17:30. Looking just at the latest session to start before 19:00 would find the short
        // one and wrongly offer that slot, so all sessions have to be considered.
        set.sessions = {
            session(numbered("c0000000", 1), kMentor, kMentee, SessionStatus::confirmed,
                sast(kToday, 16), 4 * 60),
            session(numbered("c0000000", 2), kMentor, kMentee, SessionStatus::pending,
                sast(kToday, 17), 30),
        };
        Fixture f(std::move(set));
        QCOMPARE(startsOf(runTask(f.repo.openSlots(kMentor, kNow, kNow.addDays(1)))),
            (QStringList { "2026-03-10T19:00:00.000Z" }));
    }

    void openSlotsOfAnUnknownIdAreEmpty()
    {
        Fixture f(weekSet());
        // Unlike getMentor, which refuses an unknown id, openSlots answers it with an empty list.
        QVERIFY(
            runTask(f.repo.openSlots(QStringLiteral("nobody"), kNow, kNow.addDays(14))).isEmpty());
    }

    // --- empty scenario ------------------------------------------------------------------

    void emptyScenarioGivesEmptyListsButStillWorks()
    {
        Fixture f(weekSet(), MockScenario::empty);
        const Page<MentorSummary> page = runTask(f.repo.listMentors({}, false, 3, std::nullopt));
        QVERIFY(page.items.isEmpty());
        // Page 3 was asked for and page 1 comes back. The empty scenario returns a fixed empty
        // first page, whereas the normal one repeats the number it was given.
        QCOMPARE(page.page, 1);
        QCOMPARE(page.pageSize, 12);
        QCOMPARE(page.total, 0);
        QVERIFY(runTask(f.repo.openSlots(kMentor, kNow, kNow.addDays(14))).isEmpty());
        // List reads skip their checks: nobody is signed in and still nothing is refused.
        QVERIFY(runTask(f.repo.myAvailability()).isEmpty());
        QVERIFY(runTask(f.repo.myOverrides()).isEmpty());
        // The scenario empties lists, not the stored data, so details still work from the
        // fixtures. The three times in the coming week are Tuesday 19:00, Saturday 10:00 and next
        // Tuesday 09:00, the last an hour before the week ends.
        QCOMPARE(runTask(f.repo.getMentor(kMentor)).summary.openSlotsThisWeek, 3);
        f.repo.signInAs(kMentor);
        runTask(f.repo.addRecurringSlot({ monday, { 18, 0 }, { 19, 0 } }));
        // weekSet() has three slots, so the fourth shows that changes are still saved in this
        // scenario.
        QCOMPARE(f.repo.data().slots.size(), 4);
    }

    void errorScenarioFailsDiscovery()
    {
        Fixture f(weekSet(), MockScenario::error);
        for (const std::exception_ptr &error :
            { taskError(f.repo.listMentors({}, false, 1, std::nullopt)),
                taskError(f.repo.getMentor(kMentor)),
                taskError(f.repo.openSlots(kMentor, kNow, kNow.addDays(14))) }) {
            // The mentor id and the window are valid, so each failure comes from the scenario and
            // not from the arguments.
            QCOMPARE(failureKind(error), QStringLiteral("ConnectionFailure"));
            QCOMPARE(errorText(error), ConnectionFailure::defaultMessage());
        }
    }

    // --- a mentor's own availability -----------------------------------------------------

    void availabilityNeedsASignedInMentor_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString signIn = QStringLiteral("You need to sign in.");
        // The refusal shared by five of the operations when a mentee calls them. addOverride has
        // its own wording, which is why its two rows are written out below the loop.
        const QString table = QStringLiteral("You are not allowed to do this.");
        for (const char *op : { "myAvailability", "addRecurringSlot", "removeRecurringSlot",
                 "myOverrides", "removeOverride" }) {
            QTest::addRow("signed out: %s", op) << QString() << op << "AuthFailure" << signIn;
            QTest::addRow("mentee: %s", op) << kMentee << op << "RuleViolation" << table;
        }
        QTest::newRow("signed out: addOverride") << QString() << "addOverride"
                                                 << "AuthFailure" << signIn;
        QTest::newRow("mentee: addOverride") << kMentee << "addOverride"
                                             << "RuleViolation"
                                             << "Only mentors can change their availability.";
    }
    void availabilityNeedsASignedInMentor()
    {
        QFETCH(QString, userId);
        QFETCH(QString, operation);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        Fixture f(weekSet());
        // An empty user id stands for nobody signed in, so signInAs is skipped and the repository
        // stays as it was created.
        if (!userId.isEmpty()) f.repo.signInAs(userId);
        // The counts are taken before the call to prove that a refused operation changes nothing.
        // The arguments below would be valid for a mentor, and the ids to remove exist, so a
        // missing check would show up as a changed count.
        const int slotsBefore = f.repo.data().slots.size();
        const int overridesBefore = f.repo.data().overrides.size();
        std::exception_ptr error;
        if (operation == "myAvailability")
            error = taskError(f.repo.myAvailability());
        else if (operation == "addRecurringSlot")
            error = taskError(f.repo.addRecurringSlot({ monday, { 18, 0 }, { 19, 0 } }));
        else if (operation == "removeRecurringSlot")
            error = taskError(f.repo.removeRecurringSlot(numbered("b1000000", 1)));
        else if (operation == "myOverrides")
            error = taskError(f.repo.myOverrides());
        else if (operation == "removeOverride")
            error = taskError(f.repo.removeOverride(numbered("b2000000", 1)));
        else if (operation == "addOverride")
            error = taskError(f.repo.addOverride({ kToday.addDays(1), { 8, 0 }, { 9, 0 }, false }));
        QCOMPARE(failureKind(error), kind);
        QCOMPARE(errorText(error), message);
        QCOMPARE(f.repo.data().slots.size(), slotsBefore);
        QCOMPARE(f.repo.data().overrides.size(), overridesBefore);
    }

    void myAvailabilityIsOrderedByWeekdayThenStart()
    {
        FixtureSet set = baseSet();
        set.slots = { weekly(numbered("b1000000", 1), kMentor, friday, { 18, 0 }, { 19, 0 }),
            weekly(numbered("b1000000", 2), kMentor, monday, { 19, 0 }, { 20, 0 }),
            weekly(numbered("b1000000", 3), kOtherMentor, sunday, { 9, 0 }, { 10, 0 }),
            weekly(numbered("b1000000", 4), kMentor, monday, { 9, 30 }, { 10, 30 }),
            weekly(numbered("b1000000", 5), kMentor, sunday, { 20, 0 }, { 21, 0 }) };
        Fixture f(std::move(set));
        f.repo.signInAs(kMentor);
        QStringList ids;
        for (const AvailabilitySlot &s : runTask(f.repo.myAvailability()))
            ids << s.id.right(1);
        // Sunday comes first because it is numbered 0, then Monday 09:30 and 19:00, then Friday.
        // The other mentor's Sunday slot is left out.
        QCOMPARE(ids, (QStringList { "5", "4", "2", "1" }));
    }

    void addRecurringSlotRules_data()
    {
        QTest::addColumn<int>("weekday");
        QTest::addColumn<LocalTime>("start");
        QTest::addColumn<LocalTime>("end");
        QTest::addColumn<QString>("message");
        const QString order = QStringLiteral("The end time must be after the start time.");
        const QString twice
            = QStringLiteral("You already have a slot that starts at that time on that day.");
        const QString ok = QStringLiteral("no failure");
        // The weekday is converted to int because QFETCH and the column need exactly the declared
        // type. This row and the next also start at 18:00 on Tuesday, where a slot exists already;
        // expecting the text about the end time fixes the order of the checks, with the time range
        // before the duplicate.
        QTest::newRow("end equals start")
            << int(tuesday) << LocalTime(18, 0) << LocalTime(18, 0) << order;
        QTest::newRow("end before start")
            << int(tuesday) << LocalTime(18, 0) << LocalTime(17, 0) << order;
        // Weekday and start alone decide what a duplicate is. A different end does not make a slot
        // new, while a slot from 18:30 that overlaps the existing one is accepted.
        QTest::newRow("same weekday and start, other end")
            << int(tuesday) << LocalTime(18, 0) << LocalTime(20, 0) << twice;
        QTest::newRow("overlapping with another start")
            << int(tuesday) << LocalTime(18, 30) << LocalTime(19, 30) << ok;
        QTest::newRow("same start on another weekday")
            << int(wednesday) << LocalTime(18, 0) << LocalTime(19, 0) << ok;
        // A slot with a blocked date, or one that does not recur, does not count as a duplicate,
        // so a plain weekly slot may be added at the same weekday and start.
        QTest::newRow("beside a blocked slot")
            << int(thursday) << LocalTime(18, 0) << LocalTime(19, 0) << ok;
        QTest::newRow("beside a one-off slot")
            << int(friday) << LocalTime(18, 0) << LocalTime(19, 0) << ok;
        QTest::newRow("beside another mentor's slot")
            << int(saturday) << LocalTime(9, 0) << LocalTime(10, 0) << ok;
    }
    void addRecurringSlotRules()
    {
        QFETCH(int, weekday);
        QFETCH(LocalTime, start);
        QFETCH(LocalTime, end);
        QFETCH(QString, message);
        FixtureSet set = baseSet();
        AvailabilitySlot blocked
            = weekly(numbered("b1000000", 2), kMentor, thursday, { 18, 0 }, { 19, 0 });
        blocked.blockedDate = kToday.addDays(2);
        AvailabilitySlot oneOff
            = weekly(numbered("b1000000", 3), kMentor, friday, { 18, 0 }, { 19, 0 });
        oneOff.isRecurring = false;
        set.slots = { weekly(numbered("b1000000", 1), kMentor, tuesday, { 18, 0 }, { 19, 0 }),
            blocked, oneOff,
            weekly(numbered("b1000000", 4), kOtherMentor, saturday, { 9, 0 }, { 10, 0 }) };
        Fixture f(std::move(set));
        f.repo.signInAs(kMentor);
        // A copy, not a reference: it keeps the list as it was before the call, so that a refusal
        // can be shown to leave every slot unchanged.
        const QList<AvailabilitySlot> before = f.repo.data().slots;

        const std::exception_ptr error
            = taskError(f.repo.addRecurringSlot({ weekday, start, end }));
        QCOMPARE(errorText(error), message);
        if (error) {
            QCOMPARE(failureKind(error), QStringLiteral("RuleViolation"));
            QCOMPARE(f.repo.data().slots, before);
            return;
        }
        QCOMPARE(f.repo.data().slots.size(), before.size() + 1);
        const AvailabilitySlot added = f.repo.data().slots.last();
        // Ids made at run time have 9000 in the fourth group where fixture ids have 8000, so the
        // two cannot collide. The number at the end starts at 1 for a new repository.
        QCOMPARE(added.id, QStringLiteral("b1000000-0000-4000-9000-000000000001"));
        QCOMPARE(added.mentorId, kMentor);
        QCOMPARE(added.dayOfWeek, weekday);
        QCOMPARE(added.startTime, start);
        QCOMPARE(added.endTime, end);
        QVERIFY(added.isRecurring);
        QVERIFY(!added.blockedDate);
        QCOMPARE(added.createdAt, kNow);
    }

    void newWeeklySlotIsReturnedAndOfferedAtOnce()
    {
        Fixture f;
        f.repo.signInAs(kMentor);
        const AvailabilitySlot added
            = runTask(f.repo.addRecurringSlot({ thursday, { 18, 0 }, { 19, 0 } }));
        QCOMPARE(added, f.repo.data().slots.last());
        const QList<OpenSlot> open = runTask(f.repo.openSlots(kMentor, kNow, kNow.addDays(7)));
        // The new slot is found without any reload. The week ends on 17 March, so only Thursday
        // the 12th falls within it: 18:00 there, 16:00 in UTC.
        QCOMPARE(startsOf(open), (QStringList { "2026-03-12T16:00:00.000Z" }));
        QCOMPARE(open.first().slotId, added.id);
    }

    void removeRecurringSlotRemovesOnlyTheOwnSlot()
    {
        FixtureSet set = weekSet();
        set.sessions = { session(numbered("c0000000", 1), kMentor, kMentee,
            SessionStatus::confirmed, sast(kToday, 19)) };
        Fixture f(std::move(set));
        f.repo.signInAs(kMentor);
        const QList<AvailabilitySlot> before = f.repo.data().slots;
        // Removing somebody else's slot or one that does not exist is not reported as a failure;
        // it just leaves the list as it was. Repeating a removal is therefore harmless.
        runTask(f.repo.removeRecurringSlot(numbered("b1000000", 3))); // the other mentor's
        runTask(f.repo.removeRecurringSlot(QStringLiteral("no-such-slot")));
        QCOMPARE(f.repo.data().slots, before);

        runTask(f.repo.removeRecurringSlot(numbered("b1000000", 1)));
        QStringList left;
        for (const AvailabilitySlot &s : f.repo.data().slots)
            left << s.id;
        QCOMPARE(left, (QStringList { numbered("b1000000", 2), numbered("b1000000", 3) }));
        // Slots and sessions are independent once a booking is made. The session at 19:00 came
        // from the slot just removed and is kept.
        QCOMPARE(f.repo.data().sessions.size(), 1); // the booking stays
    }

    // A confirmed session at 18:00 on Thursday 12 March (16:00 UTC) and the times around it.
    void addOverrideCancellationRules_data()
    {
        QTest::addColumn<SessionStatus>("status");
        QTest::addColumn<Instant>("sessionStart");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        const QDate thursday12(2026, 3, 12);
        const QString conflict = QStringLiteral(
            "You have a confirmed session at this time. Cancel the session first.");
        const QString ok = QStringLiteral("no failure");
        // The window is 18:00 to 19:00. A session counts if it is confirmed or in progress and
        // starts at or after the window's start and before its end, so 18:00 and 18:59 are
        // refused.
        QTest::newRow("confirmed at the start")
            << SessionStatus::confirmed << sast(thursday12, 18) << true << conflict;
        QTest::newRow("in progress inside")
            << SessionStatus::inProgress << sast(thursday12, 18, 59) << true << conflict;
        // A pending request hides an open time in openSlots, but it does not stop the mentor from
        // cancelling that time.
        QTest::newRow("only a pending request")
            << SessionStatus::pending << sast(thursday12, 18) << true << ok;
        // This session runs from 17:30 to 18:30 and reaches into the window, yet the cancellation
        // is accepted: the start alone decides here, unlike in openSlots, where any overlap
        // counts.
        QTest::newRow("began before the window")
            << SessionStatus::confirmed << sast(thursday12, 17, 30) << true << ok;
        QTest::newRow("starts at the window's end")
            << SessionStatus::confirmed << sast(thursday12, 19) << true << ok;
        QTest::newRow("on another day")
            << SessionStatus::confirmed << sast(thursday12.addDays(7), 18) << true << ok;
        // The same session as in the first row, with just the cancel flag changed. Offering a time
        // is not checked against sessions.
        QTest::newRow("an extra time is never refused")
            << SessionStatus::confirmed << sast(thursday12, 18) << false << ok;
    }
    void addOverrideCancellationRules()
    {
        QFETCH(SessionStatus, status);
        QFETCH(Instant, sessionStart);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        FixtureSet set = baseSet();
        set.sessions = { session(numbered("c0000000", 1), kMentor, kMentee, status, sessionStart) };
        Fixture f(std::move(set));
        f.repo.signInAs(kMentor);
        const std::exception_ptr error
            = taskError(f.repo.addOverride({ QDate(2026, 3, 12), { 18, 0 }, { 19, 0 }, cancel }));
        QCOMPARE(errorText(error), message);
        if (error) {
            QCOMPARE(failureKind(error), QStringLiteral("RuleViolation"));
            // The set starts with no exceptions, so an empty list shows that the refused one was
            // not stored.
            QVERIFY(f.repo.data().overrides.isEmpty());
        } else {
            QCOMPARE(f.repo.data().overrides.size(), 1);
        }
    }

    void addOverrideRefusesAnEmptyTimeRange_data()
    {
        QTest::addColumn<LocalTime>("start");
        QTest::addColumn<LocalTime>("end");
        // An equal start and end is refused as well as a reversed pair, so a stored exception has
        // a length above zero. The text differs from the one addRecurringSlot uses for the same
        // mistake.
        QTest::newRow("equal") << LocalTime(10, 0) << LocalTime(10, 0);
        QTest::newRow("reversed") << LocalTime(11, 0) << LocalTime(10, 0);
    }
    void addOverrideRefusesAnEmptyTimeRange()
    {
        QFETCH(LocalTime, start);
        QFETCH(LocalTime, end);
        Fixture f;
        f.repo.signInAs(kMentor);
        const std::exception_ptr error
            = taskError(f.repo.addOverride({ kToday, start, end, false }));
        QCOMPARE(failureKind(error), QStringLiteral("RuleViolation"));
        QCOMPARE(errorText(error), QStringLiteral("Start time must be before end time."));
        QVERIFY(f.repo.data().overrides.isEmpty());
    }

    void repeatedExceptionUpdatesTheFirstIncludingItsEnd()
    {
        Fixture f;
        f.repo.signInAs(kMentor);
        const QDate saturday14(2026, 3, 14);
        const AvailabilityOverride first
            = runTask(f.repo.addOverride({ saturday14, { 10, 0 }, { 11, 0 }, false }));
        QCOMPARE(first.id, QStringLiteral("b2000000-0000-4000-9000-000000000001"));
        QCOMPARE(first.mentorId, kMentor);
        QCOMPARE(first.date, saturday14);
        QCOMPARE(first.createdAt, kNow);

        // Ten minutes pass so that an update can be told from a new record: the checks below
        // expect createdAt to stay at kNow, and a newly created exception would have the later
        // time.
        f.clock.advanceSecs(600);
        const AvailabilityOverride longer
            = runTask(f.repo.addOverride({ saturday14, { 10, 0 }, { 12, 0 }, false }));
        // The same mentor, date and start identify an exception. The second call keeps the id and
        // the creation time, replaces the end, and leaves one record in the list, so the Saturday
        // time is offered once and now ends at 12:00, or 10:00 UTC.
        QCOMPARE(longer.id, first.id);
        QCOMPARE(longer.endTime, LocalTime(12, 0));
        QCOMPARE(longer.createdAt, kNow);
        QCOMPARE(f.repo.data().overrides, (QList<AvailabilityOverride> { longer }));
        QCOMPARE(startsOf(runTask(f.repo.openSlots(kMentor, kNow, kNow.addDays(7)))),
            (QStringList { "2026-03-14T08:00:00.000Z" }));
        QCOMPARE(runTask(f.repo.openSlots(kMentor, kNow, kNow.addDays(7))).first().endsAt,
            Instant::fromUtc(2026, 3, 14, 10));

        // The same record can turn from an extra time into a cancellation. Its end moves again, to
        // 11:30, and nothing is open afterwards because this mentor has no weekly slots.
        const AvailabilityOverride cancelled
            = runTask(f.repo.addOverride({ saturday14, { 10, 0 }, { 11, 30 }, true }));
        QCOMPARE(cancelled.id, first.id);
        QVERIFY(cancelled.isCancelled);
        QCOMPARE(cancelled.endTime, LocalTime(11, 30));
        QCOMPARE(cancelled.startTime, LocalTime(10, 0));
        QCOMPARE(f.repo.data().overrides, (QList<AvailabilityOverride> { cancelled }));
        QVERIFY(runTask(f.repo.openSlots(kMentor, kNow, kNow.addDays(7))).isEmpty());

        // Another start on the same date is a new exception.
        runTask(f.repo.addOverride({ saturday14, { 14, 0 }, { 15, 0 }, false }));
        QCOMPARE(f.repo.data().overrides.size(), 2);
    }

    void cancellingAWeeklyTimeOnOneDateLeavesTheOthers()
    {
        FixtureSet set = baseSet();
        set.slots = { weekly(numbered("b1000000", 1), kMentor, tuesday, { 19, 0 }, { 20, 0 }) };
        Fixture f(std::move(set));
        f.repo.signInAs(kMentor);
        runTask(f.repo.addOverride({ QDate(2026, 3, 17), { 19, 0 }, { 20, 0 }, true }));
        // The window runs to 31 March at 08:00 UTC and holds three Tuesday evenings. The 17th is
        // cancelled, the 10th and the 24th remain, and the evening of the 31st lies past the end.
        QCOMPARE(startsOf(runTask(f.repo.openSlots(kMentor, kNow, kNow.addDays(21)))),
            (QStringList { "2026-03-10T17:00:00.000Z", "2026-03-24T17:00:00.000Z" }));
    }

    void myOverridesAreOrderedByDate()
    {
        FixtureSet set = weekSet();
        // Stored after the exceptions for days +7 and +4, although it is the earliest at +1. The
        // expected order 3, 2, 1 is thus the reverse of the stored one and cannot come about by
        // chance.
        set.overrides.append(exception(
            numbered("b2000000", 3), kMentor, kToday.addDays(1), { 8, 0 }, { 9, 0 }, false));
        set.overrides.append(
            exception(numbered("b2000000", 4), kOtherMentor, kToday, { 8, 0 }, { 9, 0 }, false));
        Fixture f(std::move(set));
        f.repo.signInAs(kMentor);
        QStringList ids;
        for (const AvailabilityOverride &o : runTask(f.repo.myOverrides()))
            ids << o.id.right(1);
        QCOMPARE(ids, (QStringList { "3", "2", "1" }));
    }

    void removeOverrideRemovesOnlyTheOwnException()
    {
        FixtureSet set = weekSet();
        set.overrides.append(
            exception(numbered("b2000000", 4), kOtherMentor, kToday, { 8, 0 }, { 9, 0 }, false));
        Fixture f(std::move(set));
        f.repo.signInAs(kMentor);
        // As with weekly slots, another mentor's exception and an unknown id are passed over
        // quietly. All three records must still be there before the mentor's own one is removed.
        runTask(f.repo.removeOverride(numbered("b2000000", 4)));
        runTask(f.repo.removeOverride(QStringLiteral("no-such-exception")));
        QCOMPARE(f.repo.data().overrides.size(), 3);
        runTask(f.repo.removeOverride(numbered("b2000000", 1)));
        QStringList left;
        for (const AvailabilityOverride &o : f.repo.data().overrides)
            left << o.id.right(1);
        QCOMPARE(left, (QStringList { "2", "4" }));
    }

    // --- the generated demo data set -----------------------------------------------------

    void demoDataSet()
    {
        FixedClock clock(kNow);
        // No FixtureSet is passed, so the repository uses its generated demo data. The numbers
        // below describe that data and have to be updated together with it.
        MockTandrelRepository repo(
            MockScenario::normal, MockOptions { &clock, std::chrono::milliseconds(0) });
        QCOMPARE(repo.data().profiles.size(), qsizetype(57));

        const Page<MentorSummary> first = runTask(repo.listMentors({}, false, 1, std::nullopt));
        // 24 mentors fill exactly two pages of 12, which the next two checks confirm.
        QCOMPARE(first.total, 24);
        QCOMPARE(first.items.size(), 12);
        QCOMPARE(runTask(repo.listMentors({}, false, 2, std::nullopt)).items.size(), 12);

        const MentorDetail demoMentor = runTask(repo.getMentor(FixtureSet::demoMentorId()));
        QStringList slots;
        for (const AvailabilitySlot &s : demoMentor.slots)
            slots << QStringLiteral("%1 %2").arg(s.dayOfWeek).arg(s.startTime.toString());
        QCOMPARE(slots, (QStringList { "2 19:00", "3 19:00", "4 18:00", "5 18:00" }));
        QCOMPARE(demoMentor.overrides.size(), 2);
        // 5 times 5 plus 4 is 29, and 29 / 6 is about 4.83, which rounds to 4.8.
        QCOMPARE(demoMentor.summary.averageRating, 4.8); // five 5s and one 4 from mentees
        QCOMPARE(demoMentor.summary.ratingCount, 6);
        QCOMPARE(demoMentor.recentFeedback.size(), 6);
        // Starts at 1 to compare each review with the one before it. The comparison is strict, so
        // two reviews with the same time would fail, and every demo review needs a createdAt
        // because the optional is read directly.
        for (int i = 1; i < demoMentor.recentFeedback.size(); ++i)
            QVERIFY(*demoMentor.recentFeedback.at(i - 1).createdAt
                > *demoMentor.recentFeedback.at(i).createdAt);
        QStringList areas;
        for (const Domain &d : demoMentor.summary.domains)
            areas << d.name;
        QCOMPARE(areas,
            (QStringList { "Software Engineering", "Cloud & DevOps", "Mobile Development" }));

        // Every open slot of the coming fortnight starts after now and is free of bookings.
        const QList<OpenSlot> open
            = runTask(repo.openSlots(FixtureSet::demoMentorId(), kNow, kNow.addDays(14)));
        // Without this check an empty list would pass the loop below unnoticed.
        QVERIFY(!open.isEmpty());
        for (const OpenSlot &s : open)
            QVERIFY(s.startsAt > kNow && s.startsAt <= kNow.addDays(14));
    }
};

QTEST_GUILESS_MAIN(MockDiscoveryTest)
#include "tst_mock_discovery.moc"
