// The generated demo data set: the seeded draws, its fixed figures, and the shared-cohort look-up.
#include "mock/fixture_set.h"
#include "mock/fixture_texts.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>

namespace {

const Instant kReference = Instant::fromUtc(2026, 3, 10, 8); // Tuesday, 10:00 in South Africa

// Builds an id in UUID layout: an eight-digit prefix that sets the kind of record, fixed middle
// groups, and the number in lower-case hexadecimal padded to twelve digits. fixtureId("c0000000",
// 0x40) gives c0000000-0000-4000-8000-000000000040. The number is written in base 16, so 10 ends
// in 00a and not in 010; expected ids elsewhere in the tests depend on that.
QString fixtureId(const char *prefix, qint64 n)
{
    return QLatin1String(prefix) + QStringLiteral("-0000-4000-8000-")
        + QString::number(n, 16).rightJustified(12, QLatin1Char('0'));
}
// Takes a position counted from zero, while the ids count from one: mentorAt(0) ends in 001 and
// mentorAt(11) in 00c. Remarks such as "mentor 00c" in the tests use the id number, so add one
// when going from a position to an id.
QString mentorAt(int position)
{
    return fixtureId("a2000000", position + 1);
}
// Counts like mentorAt, from zero: menteeAt(9) is the id ending in 00a.
QString menteeAt(int position)
{
    return fixtureId("a1000000", position + 1);
}
// Takes the id number itself, with no offset, unlike mentorAt and menteeAt. Callers therefore pass
// 1 for the first session and hexadecimal values such as 0x40 for those whose id ends in 40.
QString demoSession(int n)
{
    return fixtureId("c0000000", n);
}
// Numbered from one, so cohort(1) is the id of set.cohorts[0].
QString cohort(int n)
{
    return fixtureId("0a200000", n);
}

Instant utc(const char *iso)
{
    return Instant::parse(QString::fromLatin1(iso));
}
// h:00 South African time on the given South African date.
Instant sast(const QDate &date, int hour, int minute = 0)
{
    // South Africa is two hours ahead of UTC all year, hence the 120 minutes taken off. Hour 18 on
    // 10 March becomes 16:00 UTC that day, and hour 0 becomes 22:00 UTC on 9 March, so the UTC
    // date can lie one day before the date passed in.
    return Instant::fromUtcDate(date).addMinutes(hour * 60 + minute - 120);
}
// The reverse of sast for dates: 7200 seconds are added before the date is read. 21:59:59 UTC on
// 10 March is still the 10th, and 22:00 UTC is already the 11th. Expected dates have to go through
// here, since the UTC date is wrong for the last two hours of each UTC day.
QDate sastDate(const Instant &instant)
{
    return instant.dateAtOffset(7200);
}

// Returns a reference into the set passed in, so that set must outlive the result; do not call it
// on a temporary set. The search is linear and gives the first session with the id.
const Session &sessionById(const FixtureSet &set, const QString &id)
{
    for (const Session &s : set.sessions)
        if (s.id == id) return s;
    // Ends the whole test run on an unknown id. As qFatal does not return, no value is needed
    // after the loop, and callers may use the result without a check.
    qFatal("no session %s", qPrintable(id));
}

// Two prefixes tell the sessions apart: c0000000 for those the tests name by number through
// demoSession, c1000000 for the drawn ones that fill up the data.
bool isBackground(const Session &s)
{
    return s.id.startsWith(QLatin1String("c1000000"));
}

// With backgroundOnly false the background sessions are counted too, so the number of named
// sessions in a status is the difference of two calls: 41 completed in all less 30 in the
// background leaves 11.
qint64 countStatus(const QList<Session> &sessions, SessionStatus status, bool backgroundOnly)
{
    return std::count_if(sessions.cbegin(), sessions.cend(), [&](const Session &s) {
        return s.status == status && (!backgroundOnly || isBackground(s));
    });
}

// Every field of every record as text. With a shift, each instant is written less `shiftDays`
// days and each date moved back as far, so a build a whole number of weeks later dumps the
// same; without one, times and dates are left out altogether.
class Dump
{
public:
    // An empty optional and a shift of zero are different modes. Empty hides times behind
    // placeholders, zero writes them exactly as they are.
    explicit Dump(std::optional<qint64> shiftDays)
        : m_shift(shiftDays)
    {
    }

    // Appends to m_lines and returns a copy of it, so a second call on the same Dump would also
    // return the lines of the first. untimed and timed make a new Dump for each set. Records are
    // written in list order, which means that a mere change of order in a set also makes two dumps
    // differ.
    QStringList of(const FixtureSet &set)
    {
        for (const Domain &d : set.domains)
            row({ d.id, d.name, t(d.createdAt) });
        // The fields stand in a fixed order and are joined without names, so a field added to a
        // record must be added here as well or the comparisons will not notice a change in it.
        for (const Profile &p : set.profiles)
            row({ p.id, enumName(p.role), enumName(p.status), p.name, o(p.email), o(p.bio),
                o(p.photoUrl), o(p.institution), o(p.linkedinUrl), o(p.company), o(p.jobTitle),
                n(p.experienceYears), o(p.province), b(p.rightToDelete), t(p.createdAt),
                t(p.updatedAt), o(p.rejectionReason), o(p.reviewedBy), t(p.reviewedAt),
                n(p.maxActiveMentees), t(p.popiaConsentAt) });
        for (const ProfileDomain &pd : set.profileDomains)
            row({ pd.profileId, pd.domainId });
        for (const AvailabilitySlot &s : set.slots)
            row({ s.id, s.mentorId, QString::number(s.dayOfWeek), s.startTime.toString(),
                s.endTime.toString(), b(s.isRecurring), d(s.blockedDate), t(s.createdAt) });
        for (const AvailabilityOverride &x : set.overrides)
            row({ x.id, x.mentorId, d(x.date), x.startTime.toString(), x.endTime.toString(),
                b(x.isCancelled), t(x.createdAt) });
        for (const Session &s : set.sessions)
            row({ s.id, s.mentorId, s.menteeId, o(s.slotId), enumName(s.status), o(s.jitsiRoomId),
                o(s.requestNote), t(s.scheduledAt), t(s.endedAt), o(s.declineReason),
                QString::number(s.durationMinutes), t(s.createdAt), t(s.updatedAt),
                t(s.reminderSentAt), t(s.feedbackPromptSentAt), o(s.cohortId), t(s.mentorJoinedAt),
                t(s.menteeJoinedAt) });
        for (const Organisation &x : set.organisations)
            row({ x.id, x.name, x.slug, x.contactEmail, b(x.isActive) });
        for (const OrgAdmin &x : set.orgAdmins)
            row({ x.orgId, x.userId, t(x.createdAt) });
        for (const Cohort &c : set.cohorts)
            row({ c.id, c.orgId, c.name, o(c.description), d(c.startDate), d(c.endDate),
                b(c.isActive), t(c.createdAt) });
        for (const CohortMember &m : set.cohortMembers)
            row({ m.id, m.cohortId, m.profileId, enumName(m.memberRole), n(m.maxMentees),
                t(m.addedAt) });
        for (const CohortAssignment &a : set.assignments)
            row({ a.id, a.cohortId, a.mentorMemberId, a.menteeMemberId, a.mentorId, a.menteeId,
                t(a.createdAt) });
        for (const Message &m : set.messages)
            row({ m.id, m.sessionId, m.senderId, m.body, t(m.sentAt) });
        for (const Feedback &f : set.feedback)
            row({ f.id, f.sessionId, f.reviewerId, QString::number(f.rating), o(f.comment),
                t(f.createdAt) });
        for (const AppNotification &x : set.notifications)
            row({ x.id, x.userId, enumName(x.type), x.message, b(x.isRead), t(x.createdAt) });
        for (const CohortOutcome &x : set.outcomes)
            row({ x.id, x.cohortId, x.title, o(x.description), QString::number(x.position),
                b(x.isActive), o(x.createdBy), t(x.createdAt), t(x.updatedAt) });
        // The log's own outcome list is written only as a count, because the outcome ids are kept
        // in set.logOutcomes under the log's id. The ids are joined in their stored order.
        for (const SessionLog &l : set.sessionLogs)
            row({ l.id, l.sessionId, o(l.cohortId), l.mentorId, l.menteeId, l.summary,
                t(l.mentorSignedAt), t(l.menteeConfirmedAt), QString::number(l.outcomes.size()),
                set.logOutcomes.value(l.id).join(u',') });
        // The metadata is an object of varying keys, so it is written as compact JSON. QJsonObject
        // keeps its keys sorted, which makes the text the same whatever order they were inserted
        // in.
        for (const AuditLogEntry &e : set.auditLog)
            row({ e.id, o(e.adminId), o(e.targetUserId), e.action,
                QString::fromUtf8(QJsonDocument(e.metadata).toJson(QJsonDocument::Compact)),
                t(e.createdAt) });
        QStringList marks;
        for (auto it = set.readMarks.cbegin(); it != set.readMarks.cend(); ++it)
            marks.append(it.key().first + u' ' + it.key().second + u' ' + t(it.value()));
        // Sorting makes the result independent of the order in which the container hands out its
        // entries. Without it, two equal sets could give different dumps.
        marks.sort();
        m_lines += marks;
        // The two id lists come from methods and not from a stored list of records, so they get a
        // line of their own to be compared as well.
        row({ set.mentorIds().join(u','), set.menteeIds().join(u',') });
        return m_lines;
    }

private:
    // Tested with operator!, which asks whether a value is present and not whether it is zero.
    // timed(set) passes 0 and still gets real times.
    std::optional<qint64> m_shift;
    QStringList m_lines;

    void row(const QStringList &fields) { m_lines.append(fields.join(u'|')); }
    // A missing instant is "-" in both modes, so even a dump without times shows whether a time is
    // set. Otherwise the shift is taken off: a build seven days later, dumped with shift 7, writes
    // the instants of the earlier build.
    QString t(const std::optional<Instant> &i) const
    {
        if (!i) return QStringLiteral("-");
        if (!m_shift) return QStringLiteral("T");
        return i->addDays(-*m_shift).toIso();
    }
    // Same scheme as t, with its own placeholder D. Dates move by whole days only, which is why
    // the shift is a number of days and not a duration.
    QString d(const std::optional<QDate> &date) const
    {
        if (!date) return QStringLiteral("-");
        if (!m_shift) return QStringLiteral("D");
        return date->addDays(-*m_shift).toString(Qt::ISODate);
    }
    // Present text is put in quotes, so a field that holds a single dash or nothing at all still
    // differs from a missing one, which is a bare dash.
    static QString o(const std::optional<QString> &text)
    {
        return text ? u'"' + *text + u'"' : "-";
    }
    static QString n(const std::optional<qint64> &v) { return v ? QString::number(*v) : "-"; }
    static QString b(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
};

// For comparing builds made at unrelated instants: ids, people, statuses and texts must agree,
// while times count only as present or missing.
QStringList untimed(const FixtureSet &set)
{
    return Dump(std::nullopt).of(set);
}
// For comparing builds at the same instant, with shift 0, or whole weeks apart, with the shift
// that leads from the reference build to this one.
QStringList timed(const FixtureSet &set, qint64 shiftDays = 0)
{
    return Dump(shiftDays).of(set);
}

// The instants at which a set is built in the data-driven tests. They sit around the points where
// a date or an hour could tip over: both sides of midnight in South Africa (22:00 UTC), midnight
// in UTC, the turn of the year, a leap day, and times during and after the hours of the evening
// sessions.
void addNowRows()
{
    QTest::addColumn<Instant>("now");
    QTest::newRow("Tuesday morning") << kReference;
    // Seconds and microseconds show up any place that assumes the build falls on a whole minute.
    QTest::newRow("odd seconds and microseconds") << utc("2026-03-10T08:17:42.123456Z");
    QTest::newRow("one second before South African midnight") << utc("2026-03-10T21:59:59Z");
    QTest::newRow("South African midnight") << utc("2026-03-10T22:00:00Z");
    QTest::newRow("one second after South African midnight") << utc("2026-03-10T22:00:01Z");
    QTest::newRow("UTC midnight") << utc("2026-06-30T00:00:00Z");
    // 15:30 UTC is 17:30 in South Africa, so of the evening hours 17, 18 and 19 the first has
    // passed and the other two are still ahead on that day.
    QTest::newRow("between the evening session hours") << utc("2026-09-04T15:30:00Z");
    QTest::newRow("after the evening session hours") << utc("2026-09-04T18:30:00Z");
    // 23:59 in South Africa on 31 December, so the very next minute has another date, month and
    // year.
    QTest::newRow("new year's eve, late") << utc("2026-12-31T21:59:00Z");
    QTest::newRow("leap day") << utc("2028-02-29T12:00:00Z");
    QTest::newRow("Saturday before dawn") << utc("2026-03-14T02:00:00Z");
}

} // namespace

Q_DECLARE_METATYPE(Instant)

class TestFixtureSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generatorStartsFromTheFixedSeed();

    // Shares its rows with sessionTimesFollowTheSessionRules, so an instant added to addNowRows is
    // tried by both tests.
    void countsAndIdsHoldAtAnyTime_data() { addNowRows(); }
    void countsAndIdsHoldAtAnyTime();
    void buildsWholeWeeksApartDifferOnlyByTheShift_data();
    void buildsWholeWeeksApartDifferOnlyByTheShift();
    void buildsAtTheSameInstantAreIdentical();

    void profilesComeInPopulationOrder();
    void demoSignInAddressesFindTheDemoUsers();
    void mentorAddressesAreFormedFromTheirNames();

    void weeklySlotsFollowTheDraws();
    void dateExceptionsFallOnTheNextMatchingDates_data();
    void dateExceptionsFallOnTheNextMatchingDates();
    void auditEntriesTakeTheIdsAfterTheDateExceptions();

    void firstSessionStartsOnTheWholeMinuteSixMinutesAhead_data();
    void firstSessionStartsOnTheWholeMinuteSixMinutesAhead();
    void demoSessionsAreThoseOfTheDemoUsers();
    void sessionTimesFollowTheSessionRules_data() { addNowRows(); }
    void sessionTimesFollowTheSessionRules();
    void elevenSessionsCarryACohort();
    void backgroundSessionOnDayZeroKeepsAPastStatus();
    void callRoomsAreUnique();

    void feedbackOfTheDemoMentorsPastSessions();
    void chatsAlternateAndAreTimedFromTheirStart();
    void onlyTheNewestLinesOfSessionsOneAndTwoAreUnread();
    void notificationsOfTheDemoUsers();
    void programmeMembersMatchesOutcomesAndLogs();

    void sharedCohortId_data();
    void sharedCohortId();
    void sharedCohortPrefersTheMatchThenTheNewestCohort();
    void sharedCohortIgnoresInactiveCohortsAndOrganisations();
};

// Pins the number sequence itself. The drawn parts of the set follow from it, so if this test
// fails, failures in the tests with fixed counts and ids are likely to be consequences; look here
// first.
void TestFixtureSet::generatorStartsFromTheFixedSeed()
{
    FixtureGenerator generator;
    QCOMPARE(generator.state(), 20261008u);
    QCOMPARE(generator.next(), 626939273u);
    QCOMPARE(generator.next(), 405821838u);
    QCOMPARE(generator.next(), 1504941487u);

    // A second generator starts from the same seed again and shares no state with the first. Each
    // call of below takes one number and keeps its remainder: 626939273 mod 10 is 3, then
    // 405821838 mod 1000 is 838. An extra or dropped call would shift all later draws.
    FixtureGenerator again;
    QCOMPARE(again.below(10), 3); // 626939273 mod 10
    QCOMPARE(again.below(1000), 838);
}

// Checks the totals at each of the instants and then compares the whole set, times left out, with
// the one built at the reference instant. The totals give a readable failure; the comparison at
// the end catches what they cannot, such as two people swapped.
void TestFixtureSet::countsAndIdsHoldAtAnyTime()
{
    QFETCH(Instant, now);
    const FixtureSet set = FixtureSet::build(now);

    QCOMPARE(set.builtAt(), now);
    QCOMPARE(set.domains.size(), 12);
    // One admin, 24 mentors, 3 applicants and 1 rejected mentor, then 25 mentees and 3 further
    // mentee profiles: 57. profilesComeInPopulationOrder checks the same grouping id by id.
    QCOMPARE(set.profiles.size(), 57);
    QCOMPARE(set.profileDomains.size(), 98);
    QCOMPARE(set.slots.size(), 43);
    QCOMPARE(set.overrides.size(), 2);
    QCOMPARE(set.sessions.size(), 86);
    QCOMPARE(set.organisations.size(), 1);
    QCOMPARE(set.orgAdmins.size(), 1);
    QCOMPARE(set.cohorts.size(), 2);
    QCOMPARE(set.cohortMembers.size(), 14);
    QCOMPARE(set.assignments.size(), 5);
    QCOMPARE(set.messages.size(), 32);
    QCOMPARE(set.feedback.size(), 32);
    QCOMPARE(set.notifications.size(), 10);
    QCOMPARE(set.outcomes.size(), 4);
    QCOMPARE(set.sessionLogs.size(), 3);
    QCOMPARE(set.logOutcomes.size(), 3);
    QCOMPARE(set.auditLog.size(), 5);
    QCOMPARE(set.readMarks.size(), 8);

    // The six statuses add up to the 86 sessions: 41 + 22 + 10 + 7 + 6 + 0. A session that changes
    // its status therefore breaks two of these lines.
    QCOMPARE(countStatus(set.sessions, SessionStatus::completed, false), 41);
    QCOMPARE(countStatus(set.sessions, SessionStatus::cancelled, false), 22);
    QCOMPARE(countStatus(set.sessions, SessionStatus::pending, false), 10);
    QCOMPARE(countStatus(set.sessions, SessionStatus::noShow, false), 7);
    QCOMPARE(countStatus(set.sessions, SessionStatus::confirmed, false), 6);
    QCOMPARE(countStatus(set.sessions, SessionStatus::inProgress, false), 0);

    // 64 background sessions and 22 named ones make 86. Their statuses add up to 64 again: 30 + 20
    // + 6 + 5 + 3.
    QCOMPARE(std::count_if(set.sessions.cbegin(), set.sessions.cend(), isBackground), 64);
    QCOMPARE(countStatus(set.sessions, SessionStatus::completed, true), 30);
    QCOMPARE(countStatus(set.sessions, SessionStatus::cancelled, true), 20);
    QCOMPARE(countStatus(set.sessions, SessionStatus::noShow, true), 6);
    QCOMPARE(countStatus(set.sessions, SessionStatus::pending, true), 5);
    QCOMPARE(countStatus(set.sessions, SessionStatus::confirmed, true), 3);

    // Ratings and chats are counted by session and not by record, so the ids are gathered in sets.
    // A second rating or further lines for one session do not raise these numbers.
    QSet<QString> background;
    for (const Session &s : set.sessions)
        if (isBackground(s)) background.insert(s.id);
    QSet<QString> rated;
    for (const Feedback &f : set.feedback)
        if (background.contains(f.sessionId)) rated.insert(f.sessionId);
    QSet<QString> chatted;
    QSet<QString> allChats;
    for (const Message &m : set.messages) {
        allChats.insert(m.sessionId);
        if (background.contains(m.sessionId)) chatted.insert(m.sessionId);
    }
    // 19 rated background sessions and the 13 ratings of named sessions make the 32 ratings above,
    // so no background session is rated twice. Likewise 9 background chats of two lines and 14
    // lines in four named chats make 32 messages.
    QCOMPARE(rated.size(), 19);
    QCOMPARE(chatted.size(), 9);
    QCOMPARE(allChats.size(), 13);

    // Every id, person, status, room and text is that of any other launch.
    QCOMPARE(untimed(set), untimed(FixtureSet::build(kReference)));
}

// The shifts are multiples of seven because the date exceptions fall on fixed weekdays. Two days
// after the Tuesday reference the cancelled Thursday would still be 19 March, so it would not have
// moved along with the rest.
void TestFixtureSet::buildsWholeWeeksApartDifferOnlyByTheShift_data()
{
    QTest::addColumn<qint64>("days");
    QTest::newRow("one week") << qint64(7);
    QTest::newRow("two weeks") << qint64(14);
    QTest::newRow("a year of weeks") << qint64(364);
    QTest::newRow("a week earlier") << qint64(-7);
}

// The later build is dumped with its own shift, which takes the days off again, while the
// reference is dumped with shift 0. If both lists are equal, times and dates moved by exactly that
// number of days and nothing else changed. The negative row tries the same backwards.
void TestFixtureSet::buildsWholeWeeksApartDifferOnlyByTheShift()
{
    QFETCH(qint64, days);
    const QStringList reference = timed(FixtureSet::build(kReference));
    QCOMPARE(timed(FixtureSet::build(kReference.addDays(days)), days), reference);
}

// Guards against state that survives from one build to the next, such as a generator or an id
// counter that is not started anew. The lists are also compared directly, by the records' own
// equality, and not only through their text.
void TestFixtureSet::buildsAtTheSameInstantAreIdentical()
{
    const Instant now = utc("2026-05-21T13:47:05.250001Z");
    const FixtureSet first = FixtureSet::build(now);
    const FixtureSet second = FixtureSet::build(now);
    QCOMPARE(timed(first), timed(second));
    QCOMPARE(first.sessions, second.sessions);
    QCOMPARE(first.profiles, second.profiles);
    QCOMPARE(first.messages, second.messages);

    // An instant read as local time is the same point in time: same set, kept in UTC.
    const FixtureSet local = FixtureSet::build(Instant::fromMicros(now.micros(), false));
    // Checked apart from the dump, because that the stored build instant is in UTC would not be
    // plain from two equal texts.
    QVERIFY(local.builtAt().isUtc());
    QCOMPARE(timed(local), timed(first));
}

// The order of set.profiles matters because other tests address people by index. Index 0 is the
// admin, 1 to 24 the mentors, 25 to 27 the applicants, 28 the rejected mentor, 29 to 53 the
// mentees and 54 to 56 the mentees outside the regular list. A profile inserted in between would
// move all indices behind it.
void TestFixtureSet::profilesComeInPopulationOrder()
{
    const FixtureSet set = FixtureSet::build(kReference);
    QStringList expected { FixtureSet::demoAdminId() };
    for (int k = 0; k < 24; ++k)
        expected << mentorAt(k);
    expected << fixtureId("a2000000", 0x101) << fixtureId("a2000000", 0x102)
             << fixtureId("a2000000", 0x103) << fixtureId("a2000000", 0x201);
    for (int k = 0; k < 25; ++k)
        expected << menteeAt(k);
    expected << fixtureId("a1000000", 0x101) << fixtureId("a1000000", 0x102)
             << fixtureId("a1000000", 0x301);
    QStringList ids;
    for (const Profile &p : set.profiles)
        ids << p.id;
    QCOMPARE(ids, expected);

    // Only the regular 24 mentors and 25 mentees are returned by these two methods. Applicants,
    // the rejected mentor and the last three mentee profiles are in set.profiles but must not turn
    // up here.
    QCOMPARE(set.mentorIds(), expected.mid(1, 24));
    QCOMPARE(set.menteeIds(), expected.mid(29, 25));
    QCOMPARE(set.mentorIds().first(), FixtureSet::demoMentorId());
    QCOMPARE(set.menteeIds().first(), FixtureSet::demoMenteeId());

    const Profile &admin = set.profiles.first();
    QCOMPARE(admin.role, UserRole::admin);
    QCOMPARE(admin.jobTitle, QStringLiteral("Programme Coordinator"));
    QCOMPARE(admin.createdAt, kReference.addDays(-170));

    const Profile &demoMentor = set.profiles[1];
    QCOMPARE(demoMentor.jobTitle, QStringLiteral("Senior Software Engineer"));
    QCOMPARE(demoMentor.experienceYears, 9);
    // Index 24 is the mentor at position 23. Mentors joined three days apart, starting 150 days
    // ago, and 150 - 3 * 23 is 81.
    QCOMPARE(set.profiles[24].jobTitle, QStringLiteral("DevSecOps Engineer"));
    QCOMPARE(set.profiles[24].createdAt, kReference.addDays(-81));
    QCOMPARE(set.profiles[14].province, QStringLiteral("Gauteng")); // position 13
    QCOMPARE(set.profiles[14].experienceYears, 15);

    const Profile &applicant = set.profiles[25];
    QCOMPARE(applicant.status, ProfileStatus::pending);
    QCOMPARE(applicant.jobTitle, QStringLiteral("Cloud Solutions Architect"));
    QCOMPARE(applicant.createdAt, kReference.addDays(-2));
    QCOMPARE(applicant.linkedinUrl, std::nullopt);
    QCOMPARE(set.profiles[27].createdAt, kReference.addDays(-9));

    const Profile &rejected = set.profiles[28];
    QCOMPARE(rejected.status, ProfileStatus::suspended);
    QCOMPARE(rejected.company, std::nullopt);
    QCOMPARE(rejected.province, QStringLiteral("Western Cape"));
    QVERIFY(rejected.rejectionReason && !rejected.rejectionReason->isEmpty());
    // The reviewer and the 38 days match the rejection entry in the audit log, which
    // auditEntriesTakeTheIdsAfterTheDateExceptions checks. Change both together.
    QCOMPARE(rejected.reviewedBy, FixtureSet::demoAdminId());
    QCOMPARE(rejected.reviewedAt, kReference.addDays(-38));

    const Profile &mentee = set.profiles[29];
    QCOMPARE(mentee.createdAt, kReference.addDays(-60));
    // Both values fit 92 days less two for each position: 92 - 2 is 90 and 92 - 48 is 44. The demo
    // mentee, at position 0, stands outside that row with 60 days.
    QCOMPARE(set.profiles[30].createdAt, kReference.addDays(-90)); // position 1
    QCOMPARE(set.profiles[53].createdAt, kReference.addDays(-44)); // position 24
    // The demo mentee shares a university with some mentees; mentee 002 studies elsewhere.
    QCOMPARE(set.profiles[31].institution, mentee.institution);
    QVERIFY(set.profiles[30].institution != mentee.institution);
    QCOMPARE(set.profiles[54].institution, std::nullopt);
    QCOMPARE(set.profiles[55].createdAt, kReference.addDays(-2));

    // Consent: everyone but the newest mentee consented when they joined.
    for (int i = 0; i < 56; ++i)
        QCOMPARE(set.profiles[i].popiaConsentAt, set.profiles[i].createdAt);
    // The loop above stops at index 55, so this is the one profile it leaves out: index 56, the
    // last.
    const Profile &unconsented = set.profiles.last();
    QCOMPARE(unconsented.popiaConsentAt, std::nullopt);
    QCOMPARE(unconsented.createdAt, kReference.addDays(-1));
    QCOMPARE(unconsented.institution, set.profiles[30].institution); // institution 2
    QCOMPARE(
        unconsented.email->section(u'@', 1), fixture_text::institutions()[1].studentMailDomain);
    QVERIFY(!set.menteeIds().contains(unconsented.id));

    // The demo mentee's domains are compared as a list, so their order counts too. The second list
    // gathers links of either the mentee without consent or the rejected mentor, and must stay
    // empty for both.
    QStringList menteeDomains;
    QStringList unconsentedDomains;
    for (const ProfileDomain &pd : set.profileDomains) {
        if (pd.profileId == FixtureSet::demoMenteeId()) menteeDomains << pd.domainId;
        if (pd.profileId == unconsented.id || pd.profileId == rejected.id)
            unconsentedDomains << pd.domainId;
    }
    QCOMPARE(menteeDomains, (QStringList { fixtureId("d0000000", 2), fixtureId("d0000000", 7) }));
    QVERIFY(unconsentedDomains.isEmpty());
}

// Looks the demo users up by lower-cased address. The addresses therefore have to be unique
// regardless of case; the check for an existing key comes before the insert, as a second insert
// would silently replace the first person.
void TestFixtureSet::demoSignInAddressesFindTheDemoUsers()
{
    const FixtureSet set = FixtureSet::build(kReference);
    QHash<QString, QString> byEmail;
    for (const Profile &p : set.profiles) {
        QVERIFY2(p.email.has_value(), qPrintable(p.id));
        const QString key = p.email->toLower();
        QVERIFY2(!byEmail.contains(key), qPrintable(key));
        byEmail.insert(key, p.id);
    }
    QCOMPARE(byEmail.value(FixtureSet::demoAdminEmail().toLower()), FixtureSet::demoAdminId());
    QCOMPARE(byEmail.value(FixtureSet::demoMentorEmail().toLower()), FixtureSet::demoMentorId());
    QCOMPARE(byEmail.value(FixtureSet::demoMenteeEmail().toLower()), FixtureSet::demoMenteeId());
}

// Derives the expected profile link and address from the name: spaces become hyphens in the link
// and dots in the part before the @. QString::replace changes the string it is called on, so each
// use works on a copy of the lower-cased name.
void TestFixtureSet::mentorAddressesAreFormedFromTheirNames()
{
    const FixtureSet set = FixtureSet::build(kReference);
    QSet<QString> mentorDomains;
    for (int k = 0; k < 24; ++k) {
        const Profile &p = set.profiles[1 + k];
        const QString name = p.name.toLower();
        QCOMPARE(
            p.linkedinUrl->section(QStringLiteral("/in/"), 1), QString(name).replace(u' ', u'-'));
        QVERIFY(p.linkedinUrl->startsWith(QLatin1String("https://")));
        QVERIFY2(p.bio->size() >= 80 && p.bio->size() <= 190, qPrintable(*p.bio));
        // Joining dates run from 150 days ago for position 0 to 81 days ago for position 23, three
        // days apart.
        QCOMPARE(p.createdAt, kReference.addDays(-(150 - 3 * k)));
        if (k == 0) continue; // the demo mentor has an address at the employer
        QCOMPARE(p.email->section(u'@', 0, 0), QString(name).replace(u' ', u'.'));
        mentorDomains.insert(p.email->section(u'@', 1));
    }
    // Comes before the next line for a reason: a failed QCOMPARE leaves the test, so the set is
    // known to hold one entry when begin() is dereferenced.
    QCOMPARE(mentorDomains.size(), 1);
    QVERIFY(!FixtureSet::demoMentorEmail().endsWith(*mentorDomains.begin()));

    // Twelve employers for 24 mentors, so mentors do share companies. A new company, or one no
    // longer used, changes the number.
    QSet<QString> employers;
    for (int k = 0; k < 24; ++k)
        employers.insert(*set.profiles[1 + k].company);
    QCOMPARE(employers.size(), 12);
}

// Checks the demo mentor's four slots exactly, the rules that hold for all slots, and how many
// slots each mentor got. Together these tie the draws of this step to the seed.
void TestFixtureSet::weeklySlotsFollowTheDraws()
{
    const FixtureSet set = FixtureSet::build(kReference);
    struct Expected
    {
        qint64 day;
        int hour;
    };
    // Listed in the order they are stored, which is not the order of the weekdays. Day 4 at 18:00
    // is the Thursday slot that the cancelled date exception refers to.
    const Expected demo[] = { { 4, 18 }, { 5, 18 }, { 2, 19 }, { 3, 19 } };
    for (int i = 0; i < 4; ++i) {
        const AvailabilitySlot &slot = set.slots[i];
        QCOMPARE(slot.id, fixtureId("b1000000", 0x1001 + i));
        QCOMPARE(slot.mentorId, FixtureSet::demoMentorId());
        QCOMPARE(slot.dayOfWeek, demo[i].day);
        QCOMPARE(slot.startTime, LocalTime(demo[i].hour, 0));
        QCOMPARE(slot.endTime, LocalTime(demo[i].hour + 1, 0));
    }
    // The 43 slots take the numbers 0x1001 to 0x102b. The date exceptions go on with 0x102c, so
    // one slot more or less moves the ids of later records as well.
    QCOMPARE(set.slots.last().id, fixtureId("b1000000", 0x102b));

    // Slots per mentor position, as the seed gives them.
    const int perPosition[24]
        = { 4, 2, 3, 2, 2, 3, 2, 1, 2, 3, 3, 3, 1, 0, 1, 2, 1, 0, 1, 2, 2, 1, 0, 2 };
    QHash<QString, int> counts;
    QHash<QString, QSet<qint64>> days;
    for (const AvailabilitySlot &slot : set.slots) {
        ++counts[slot.mentorId];
        // Must run before the insert on the next line, or each slot would find its own weekday and
        // fail.
        QVERIFY2(!days[slot.mentorId].contains(slot.dayOfWeek), "two slots on one weekday");
        days[slot.mentorId].insert(slot.dayOfWeek);
        QVERIFY(slot.dayOfWeek >= 1 && slot.dayOfWeek <= 6); // never Sunday
        QVERIFY(slot.isRecurring);
        QCOMPARE(slot.blockedDate, std::nullopt);
        QCOMPARE(slot.createdAt, kReference.addDays(-100));
        QCOMPARE(slot.endTime.minutesOfDay() - slot.startTime.minutesOfDay(), 60);
    }
    // Uses value() and not operator[], because the latter would add an entry for a mentor without
    // slots and spoil the size check that follows.
    for (int k = 0; k < 24; ++k)
        QCOMPARE(counts.value(mentorAt(k)), perPosition[k]);
    // Positions 13, 17 and 22 have no slot, so 21 of the 24 mentors have an entry. This also rules
    // out slots that belong to someone who is not among the regular mentors.
    QCOMPARE(counts.size(), 21);
}

// The expected dates follow two rules, counted from the date in South Africa: the cancelled
// evening is the first Thursday at least seven days ahead, the extra hour the first Saturday at
// least three days ahead. From Tuesday 10 March, seven days lead to the 17th and so to Thursday
// the 19th; three days lead to Friday the 13th and so to Saturday the 14th.
void TestFixtureSet::dateExceptionsFallOnTheNextMatchingDates_data()
{
    QTest::addColumn<Instant>("now");
    QTest::addColumn<QDate>("cancelledOn");
    QTest::addColumn<QDate>("extraOn");
    QTest::newRow("Tuesday") << kReference << QDate(2026, 3, 19) << QDate(2026, 3, 14);
    // Day seven is itself a Thursday and counts, so the result is the 19th and not the 26th. Three
    // days ahead is Sunday the 15th, just past a Saturday, so the extra hour waits until the 21st.
    QTest::newRow("Thursday: a week ahead is itself a Thursday")
        << utc("2026-03-12T08:00:00Z") << QDate(2026, 3, 19) << QDate(2026, 3, 21);
    QTest::newRow("Wednesday, last minute in South Africa")
        << utc("2026-03-11T21:59:00Z") << QDate(2026, 3, 19) << QDate(2026, 3, 14);
    // 00:30 on Thursday in South Africa. Counted from the UTC date, still Wednesday, the extra
    // hour would fall on 14 March; counted from the 12th it is the 21st. This row and the one
    // before it hold the switch at 22:00 UTC.
    QTest::newRow("Thursday in South Africa, still Wednesday in UTC")
        << utc("2026-03-11T22:30:00Z") << QDate(2026, 3, 19) << QDate(2026, 3, 21);
    QTest::newRow("Saturday") << utc("2026-03-14T08:00:00Z") << QDate(2026, 3, 26)
                              << QDate(2026, 3, 21);
    QTest::newRow("Wednesday: three days ahead is a Saturday")
        << utc("2026-03-11T08:00:00Z") << QDate(2026, 3, 19) << QDate(2026, 3, 14);
}

void TestFixtureSet::dateExceptionsFallOnTheNextMatchingDates()
{
    QFETCH(Instant, now);
    QFETCH(QDate, cancelledOn);
    QFETCH(QDate, extraOn);
    const FixtureSet set = FixtureSet::build(now);

    // The cancelled hour, 18:00 to 19:00 on a Thursday, is one of the demo mentor's weekly slots,
    // so it takes away an hour that is otherwise offered. The second exception adds one on a
    // Saturday, where that mentor has no weekly slot.
    const AvailabilityOverride &cancelled = set.overrides[0];
    QCOMPARE(cancelled.id, QStringLiteral("b2000000-0000-4000-8000-00000000102c"));
    QCOMPARE(cancelled.mentorId, FixtureSet::demoMentorId());
    QCOMPARE(cancelled.date, cancelledOn);
    QCOMPARE(cancelled.startTime, LocalTime(18, 0));
    QCOMPARE(cancelled.endTime, LocalTime(19, 0));
    QVERIFY(cancelled.isCancelled);
    QCOMPARE(cancelled.createdAt, now.addDays(-2));

    const AvailabilityOverride &extra = set.overrides[1];
    QCOMPARE(extra.id, QStringLiteral("b2000000-0000-4000-8000-00000000102d"));
    QCOMPARE(extra.mentorId, FixtureSet::demoMentorId());
    QCOMPARE(extra.date, extraOn);
    QCOMPARE(extra.startTime, LocalTime(10, 0));
    QCOMPARE(extra.endTime, LocalTime(11, 0));
    QVERIFY(!extra.isCancelled);
    QCOMPARE(extra.createdAt, now.addDays(-1));
}

// The ids 0x102e to 0x1032 come straight after the two date exceptions, which shows that the
// records share one running number across different prefixes.
void TestFixtureSet::auditEntriesTakeTheIdsAfterTheDateExceptions()
{
    const FixtureSet set = FixtureSet::build(kReference);
    const QStringList actions { "mentor_approved", "mentor_approved", "mentor_approved",
        "mentor_rejected", "org_admin_granted" };
    const QStringList targets { mentorAt(0), mentorAt(1), mentorAt(2), fixtureId("a2000000", 0x201),
        mentorAt(1) };
    // The entries are not in order of time: the last one, 129 days ago, is older than the
    // rejection before it, 38 days ago. The three approvals lie twelve days apart, each three
    // hours before a whole number of days.
    const Instant times[] = { kReference.addDays(-150).addHours(-3),
        kReference.addDays(-138).addHours(-3), kReference.addDays(-126).addHours(-3),
        kReference.addDays(-38), kReference.addDays(-129) };
    QCOMPARE(set.auditLog.first().id, QStringLiteral("a4000000-0000-4000-8000-00000000102e"));
    for (int i = 0; i < 5; ++i) {
        const AuditLogEntry &e = set.auditLog[i];
        QCOMPARE(e.id, fixtureId("a4000000", 0x102e + i));
        QCOMPARE(e.adminId, FixtureSet::demoAdminId());
        QCOMPARE(e.action, actions[i]);
        QCOMPARE(e.targetUserId, targets[i]);
        QCOMPARE(e.createdAt, times[i]);
    }
    QCOMPARE(set.auditLog[0].metadata, (QJsonObject { { "previous_status", "pending" } }));
    // The reason is read from the rejected mentor's profile and not repeated as text, so the log
    // and the profile must agree. QJsonObject compares by key, so the order in these braces does
    // not matter.
    QCOMPARE(set.auditLog[3].metadata,
        (QJsonObject {
            { "reason", *set.profiles[28].rejectionReason }, { "previous_status", "pending" } }));
    QCOMPARE(
        set.auditLog[4].metadata, (QJsonObject { { "org_id", FixtureSet::demoOrganisationId() } }));
}

// The start is six minutes after the build, cut down to the whole minute. 08:00:59.999999 plus six
// minutes is 08:06:59.999999, which gives 08:06; 21:57:30 gives 22:03, already the next day in
// South Africa.
void TestFixtureSet::firstSessionStartsOnTheWholeMinuteSixMinutesAhead_data()
{
    QTest::addColumn<Instant>("now");
    QTest::addColumn<Instant>("start");
    QTest::newRow("on the minute") << kReference << utc("2026-03-10T08:06:00Z");
    QTest::newRow("a microsecond past the minute")
        << kReference.addMicros(1) << utc("2026-03-10T08:06:00Z");
    QTest::newRow("the end of the minute")
        << utc("2026-03-10T08:00:59.999999Z") << utc("2026-03-10T08:06:00Z");
    QTest::newRow("into the next South African day")
        << utc("2026-03-10T21:57:30Z") << utc("2026-03-10T22:03:00Z");
}

void TestFixtureSet::firstSessionStartsOnTheWholeMinuteSixMinutesAhead()
{
    QFETCH(Instant, now);
    QFETCH(Instant, start);
    const FixtureSet set = FixtureSet::build(now);
    const Session &first = set.sessions.first();
    QCOMPARE(first.id, demoSession(1));
    QCOMPARE(first.status, SessionStatus::confirmed);
    QCOMPARE(first.scheduledAt, start);
    // Cutting off seconds loses less than a minute, so the start is more than five minutes ahead
    // and at most six. It is exactly six only when the build falls on a whole minute, which is why
    // the upper bound includes equality.
    QVERIFY(now.addMinutes(5) < start && start <= now.addMinutes(6));
    QCOMPARE(first.mentorId, FixtureSet::demoMentorId());
    QCOMPARE(first.menteeId, FixtureSet::demoMenteeId());
}

// Lists the 19 named sessions at the front of set.sessions in their stored order, then checks the
// places around them: 64 background sessions at indices 19 to 82, and the three sessions with a
// programme log at 83 to 85.
void TestFixtureSet::demoSessionsAreThoseOfTheDemoUsers()
{
    const FixtureSet set = FixtureSet::build(kReference);
    const QDate today = sastDate(kReference);
    struct Row
    {
        int id;
        QString mentee;
        QString mentor;
        // Left empty for session 1, whose start depends on the minute of the build and not on a
        // date and an hour. The test on the first session's start covers it.
        std::optional<Instant> at;
        SessionStatus status;
    };
    const QString me = FixtureSet::demoMenteeId();
    const QString mr = FixtureSet::demoMentorId();
    const QList<Row> rows {
        { 1, me, mr, std::nullopt, SessionStatus::confirmed },
        { 2, me, mentorAt(1), sast(today.addDays(1), 18), SessionStatus::confirmed },
        { 3, me, mentorAt(6), sast(today.addDays(3), 19), SessionStatus::pending },
        { 4, me, mentorAt(12), sast(today.addDays(5), 17), SessionStatus::pending },
        { 5, me, mr, sast(today.addDays(-5), 18), SessionStatus::completed },
        { 6, me, mentorAt(1), sast(today.addDays(-12), 17), SessionStatus::completed },
        { 7, me, mentorAt(3), sast(today.addDays(2), 18), SessionStatus::cancelled },
        { 8, me, mentorAt(5), sast(today.addDays(-20), 19), SessionStatus::noShow },
        { 0x20, menteeAt(1), mr, sast(today.addDays(2), 18), SessionStatus::pending },
        { 0x21, menteeAt(3), mr, sast(today.addDays(4), 18), SessionStatus::pending },
        { 0x22, menteeAt(9), mr, sast(today.addDays(6), 18), SessionStatus::pending },
        { 0x30, menteeAt(7), mr, sast(today.addDays(4), 19), SessionStatus::confirmed },
        { 0x40, menteeAt(2), mr, sast(today.addDays(-8), 18), SessionStatus::completed },
        { 0x41, menteeAt(5), mr, sast(today.addDays(-14), 18), SessionStatus::completed },
        { 0x42, menteeAt(8), mr, sast(today.addDays(-20), 18), SessionStatus::completed },
        { 0x43, menteeAt(11), mr, sast(today.addDays(-26), 18), SessionStatus::completed },
        { 0x44, menteeAt(14), mr, sast(today.addDays(-32), 18), SessionStatus::completed },
        { 0x45, menteeAt(17), mr, sast(today.addDays(-38), 18), SessionStatus::completed },
        { 0x50, menteeAt(11), mr, sast(today.addDays(-3), 18), SessionStatus::cancelled },
    };
    for (int i = 0; i < rows.size(); ++i) {
        const Session &s = set.sessions[i];
        QCOMPARE(s.id, demoSession(rows[i].id));
        QCOMPARE(s.menteeId, rows[i].mentee);
        QCOMPARE(s.mentorId, rows[i].mentor);
        if (rows[i].at) QCOMPARE(s.scheduledAt, rows[i].at);
        QCOMPARE(s.status, rows[i].status);
    }
    QVERIFY(isBackground(set.sessions[19]));
    // The order 0xa1, 0xa0, 0xa2 is intended to be exact: the session logs and the list of
    // sessions with a cohort follow the same order.
    QCOMPARE(set.sessions[83].id, demoSession(0xa1));
    QCOMPARE(set.sessions[84].id, demoSession(0xa0));
    QCOMPARE(set.sessions[85].id, demoSession(0xa2));

    // Two kinds of cancelled session: number 7 was turned down and carries a reason, number 0x50
    // has none.
    QVERIFY(sessionById(set, demoSession(7)).declineReason.has_value());
    QCOMPARE(sessionById(set, demoSession(0x50)).declineReason, std::nullopt);
    const QStringList &stock = fixture_text::stockNotes();
    QCOMPARE(sessionById(set, demoSession(1)).requestNote, stock[0]);
    QCOMPARE(sessionById(set, demoSession(2)).requestNote, stock[5]);
    QCOMPARE(sessionById(set, demoSession(5)).requestNote, stock[1]);
    QCOMPARE(sessionById(set, demoSession(8)).requestNote, stock[2]);
    for (int n : { 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x50 })
        QVERIFY(stock.contains(*sessionById(set, demoSession(n)).requestNote));

    // Adds a comparison, which counts as 0 or 1. The mentee has sessions 1 to 8 and two with a
    // log, so 10. The mentor has 13 of the rows above and the same two, so 15. As the whole set is
    // searched, a background session with either of them would show up here.
    qint64 menteeSessions = 0;
    qint64 mentorSessions = 0;
    for (const Session &s : set.sessions) {
        menteeSessions += s.menteeId == me;
        mentorSessions += s.mentorId == mr;
    }
    QCOMPARE(menteeSessions, 10);
    QCOMPARE(mentorSessions, 15);
}

// Checks rules that hold for each session at each instant, rather than fixed times. scheduledAt
// and createdAt are dereferenced without a check, so a session without them would break the test
// and not just fail it.
void TestFixtureSet::sessionTimesFollowTheSessionRules()
{
    QFETCH(Instant, now);
    const FixtureSet set = FixtureSet::build(now);
    for (const Session &s : set.sessions) {
        const Instant start = *s.scheduledAt;
        QVERIFY2(*s.createdAt < now, qPrintable(s.id));
        const qint64 lead = s.createdAt->microsTo(start);
        // The first of two permitted ways to be created: a whole number of days, two to six,
        // before the start. The remainder is tested on microseconds, so a time that is off by a
        // second does not pass as whole.
        const bool daysBefore = lead % Instant::kMicrosPerDay == 0
            && lead / Instant::kMicrosPerDay >= 2 && lead / Instant::kMicrosPerDay <= 6;
        const qint64 hoursAgo = s.createdAt->microsTo(now);
        // The second way: a whole number of hours, one to twenty, before the build. One of the two
        // must hold, and both count in exact units.
        const bool hoursAgoNow = hoursAgo % Instant::kMicrosPerHour == 0
            && hoursAgo / Instant::kMicrosPerHour >= 1 && hoursAgo / Instant::kMicrosPerHour <= 20;
        QVERIFY2(daysBefore || hoursAgoNow, qPrintable(s.id));

        const Instant dayBefore = start.addDays(-1);
        // The later of the creation and the day before the start, so that an update never precedes
        // the creation. A session of five days ago that was created eight days ago was updated six
        // days ago.
        QCOMPARE(s.updatedAt, std::max(*s.createdAt, dayBefore));
        QCOMPARE(s.durationMinutes, 60);
        QCOMPARE(s.slotId, std::nullopt);
        QCOMPARE(s.reminderSentAt, std::nullopt);
        QCOMPARE(s.feedbackPromptSentAt, std::nullopt);

        // Joining and ending times belong to completed sessions alone. For a no-show or a
        // cancelled session they must be missing, and the loop goes on before the checks below.
        if (s.status != SessionStatus::completed) {
            QCOMPARE(s.endedAt, std::nullopt);
            QCOMPARE(s.mentorJoinedAt, std::nullopt);
            QCOMPARE(s.menteeJoinedAt, std::nullopt);
            continue;
        }
        QCOMPARE(s.endedAt, start.addHours(1));
        QCOMPARE(s.mentorJoinedAt, start);
        // Whether the mentee joined follows from the last hexadecimal digit of the session id:
        // with 0, 6 or f the joining time is missing, otherwise it is two minutes after the start.
        // Changing a session's number can therefore change its record.
        const QChar last = s.id.back();
        const bool neverJoined = last == u'0' || last == u'6' || last == u'f';
        QCOMPARE(s.menteeJoinedAt,
            neverJoined ? std::nullopt : std::optional<Instant>(start.addMinutes(2)));
    }
    // Three fixed examples beside the rule: 0x40 ends in 0 and 6 in 6, so nobody joined; 0x45 ends
    // in 5, so the mentee did. They make sure that both outcomes really occur among the named
    // sessions.
    QCOMPARE(sessionById(set, demoSession(0x40)).menteeJoinedAt, std::nullopt);
    QCOMPARE(sessionById(set, demoSession(6)).menteeJoinedAt, std::nullopt);
    QVERIFY(sessionById(set, demoSession(0x45)).menteeJoinedAt.has_value());
}

// A session carries a cohort when its mentor and mentee are members of the same one. Session 0x20
// pairs the demo mentor with the mentee at position 1, both in the first cohort; 0x22 has the
// mentee at position 9, who is in the second, so it carries none.
void TestFixtureSet::elevenSessionsCarryACohort()
{
    const FixtureSet set = FixtureSet::build(kReference);
    QStringList firstCohort;
    QStringList secondCohort;
    for (const Session &s : set.sessions) {
        if (s.cohortId == cohort(1))
            firstCohort << s.id;
        else if (s.cohortId == cohort(2))
            secondCohort << s.id;
        else
            QCOMPARE(s.cohortId, std::nullopt);
    }
    // In the stored order of the sessions, hence 0xa1 before 0xa0.
    QStringList expected;
    for (int n : { 1, 5, 8, 0x20, 0x21, 0x40, 0x41, 0xa1, 0xa0, 0xa2 })
        expected << demoSession(n);
    QCOMPARE(firstCohort, expected);
    QCOMPARE(secondCohort, QStringList { QStringLiteral("c1000000-0000-4000-8000-000000001062") });
    // These two belong to the second cohort but each is matched with someone else there, so shared
    // membership is enough and a match is not needed.
    const Session &background = sessionById(set, secondCohort.first());
    QCOMPARE(background.mentorId, mentorAt(11)); // mentor 00c
    QCOMPARE(background.menteeId, menteeAt(9)); // mentee 00a
}

// The status of a background session goes by its day and not by its hour. On the day of the build
// it already has the status of a past session, even when its start is still to come.
void TestFixtureSet::backgroundSessionOnDayZeroKeepsAPastStatus()
{
    // 08:00 in South Africa: both of today's background sessions are still hours away.
    const Instant now = utc("2026-03-10T06:00:00Z");
    const FixtureSet set = FixtureSet::build(now);
    const Session &completed
        = sessionById(set, QStringLiteral("c1000000-0000-4000-8000-000000001064"));
    QCOMPARE(completed.scheduledAt, sast(sastDate(now), 17));
    QCOMPARE(completed.status, SessionStatus::completed);
    QVERIFY(*completed.scheduledAt > now);
    const Session &missed
        = sessionById(set, QStringLiteral("c1000000-0000-4000-8000-000000001073"));
    QCOMPARE(missed.scheduledAt, sast(sastDate(now), 18));
    QCOMPARE(missed.status, SessionStatus::noShow);

    for (const Session &s : set.sessions) {
        if (!isBackground(s)) continue;
        // The distance in South African dates, so day 0 is the whole of today whatever the hour.
        // It is negative for past days.
        const qint64 day = sastDate(now).daysTo(sastDate(*s.scheduledAt));
        QVERIFY(day >= -60 && day <= 13);
        // Whole hours since the epoch in UTC, plus two for South Africa, within a day: 15:00 UTC
        // gives 17. Adding before taking the remainder keeps late UTC hours right, where 23 + 2
        // becomes 1.
        const int hour = int((s.scheduledAt->micros() / Instant::kMicrosPerHour + 2) % 24);
        QVERIFY(hour >= 17 && hour <= 19);
        QVERIFY(s.mentorId != FixtureSet::demoMentorId());
        QVERIFY(s.menteeId != FixtureSet::demoMenteeId());
        // Cancelled is in both groups, as a session can be called off before or after its day.
        // Completed and missed sessions may not lie on a later day, and confirmed or pending ones
        // not on today or earlier.
        const bool past = s.status == SessionStatus::completed
            || s.status == SessionStatus::cancelled || s.status == SessionStatus::noShow;
        const bool future = s.status == SessionStatus::confirmed
            || s.status == SessionStatus::pending || s.status == SessionStatus::cancelled;
        QVERIFY2(day <= 0 ? past : future, qPrintable(s.id));
    }
}

// Room names are drawn, so nothing in their form keeps two from being equal. The size of the set
// shows that the fixed seed gives no repeat; after a change to the draws this has to hold again.
void TestFixtureSet::callRoomsAreUnique()
{
    const FixtureSet set = FixtureSet::build(kReference);
    const QRegularExpression shape(QStringLiteral("^tandrel-[0-9a-f]{8}$"));
    QSet<QString> rooms;
    for (const Session &s : set.sessions) {
        QVERIFY(s.jitsiRoomId.has_value());
        QVERIFY2(shape.match(*s.jitsiRoomId).hasMatch(), qPrintable(*s.jitsiRoomId));
        rooms.insert(*s.jitsiRoomId);
    }
    QCOMPARE(rooms.size(), set.sessions.size());
}

// Covers the ratings of the named sessions one by one, then the background ones by rule. Grouping
// keeps the stored order within a session, and the checks on a pair need it: the mentee's rating
// first, the mentor's second.
void TestFixtureSet::feedbackOfTheDemoMentorsPastSessions()
{
    const FixtureSet set = FixtureSet::build(kReference);
    QHash<QString, QList<Feedback>> bySession;
    for (const Feedback &f : set.feedback)
        bySession[f.sessionId].append(f);

    const QList<Feedback> early = bySession.value(demoSession(6));
    QCOMPARE(early.size(), 1);
    QCOMPARE(early[0].id, fixtureId("f0000000", 0x1033)); // right after the audit entries
    QCOMPARE(early[0].reviewerId, FixtureSet::demoMenteeId());
    QCOMPARE(early[0].rating, 5);
    QVERIFY(early[0].comment->contains(set.profiles[2].firstName())); // names mentor 002
    // Session 6 began at 17:00 that day, so the rating came three hours after the start, as with
    // the mentees' ratings below.
    QCOMPARE(early[0].createdAt, sast(sastDate(kReference).addDays(-12), 20));

    // Sessions 0x40 to 0x45 have a rating from each side, three and four hours after the start.
    // Only 0x43, where k is 3, got four stars from the mentee. With the single rating of session 6
    // these are the 13 that use up the ids 0x1033 to 0x103f.
    for (int k = 0; k < 6; ++k) {
        const Session &s = sessionById(set, demoSession(0x40 + k));
        const QList<Feedback> pair = bySession.value(s.id);
        QCOMPARE(pair.size(), 2);
        QCOMPARE(pair[0].reviewerId, s.menteeId);
        QCOMPARE(pair[0].rating, k == 3 ? 4 : 5);
        QVERIFY(pair[0].comment.has_value());
        QCOMPARE(pair[0].createdAt, s.scheduledAt->addHours(3));
        QCOMPARE(pair[1].reviewerId, FixtureSet::demoMentorId());
        QCOMPARE(pair[1].rating, 5);
        QCOMPARE(pair[1].comment, QStringLiteral("Prepared and engaged."));
        QCOMPARE(pair[1].createdAt, s.scheduledAt->addHours(4));
    }

    // Background ratings: by the mentee, two hours after a completed session.
    int withoutComment = 0;
    for (const Feedback &f : set.feedback) {
        if (!f.sessionId.startsWith(QLatin1String("c1000000"))) continue;
        const Session &s = sessionById(set, f.sessionId);
        QCOMPARE(s.status, SessionStatus::completed);
        QCOMPARE(f.reviewerId, s.menteeId);
        QCOMPARE(f.createdAt, s.scheduledAt->addHours(2));
        QVERIFY(f.rating >= 3 && f.rating <= 5);
        withoutComment += !f.comment.has_value();
    }
    // Both forms, with and without a comment, should occur in the demo data. This line demands
    // that at least one background rating lacks a comment.
    QVERIFY(withoutComment > 0);
}

// Checks who wrote each line and when. Lines are spaced by a fixed step plus a small drawn delay,
// so their times are tested as ranges counted from the start of the chat.
void TestFixtureSet::chatsAlternateAndAreTimedFromTheirStart()
{
    const FixtureSet set = FixtureSet::build(kReference);
    QHash<QString, QList<Message>> bySession;
    for (const Message &m : set.messages)
        bySession[m.sessionId].append(m);
    const QString me = FixtureSet::demoMenteeId();
    const QString mr = FixtureSet::demoMentorId();

    // Line i comes 7 * i to 7 * i + 4 whole minutes after the start: 0 to 4 for the first, 7 to 11
    // for the second. The ranges do not overlap, so passing also proves the order. Callers check
    // the number of lines first, as lines[i] needs them to exist.
    auto checkTimes = [](const QList<Message> &lines, Instant start, int count) {
        for (int i = 0; i < count; ++i) {
            const qint64 after = start.microsTo(lines[i].sentAt) / Instant::kMicrosPerMinute;
            QVERIFY(after >= 7 * i && after <= 7 * i + 4);
        }
    };
    const QList<Message> first = bySession.value(demoSession(1));
    QCOMPARE(first.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(first[i].senderId, i % 2 == 0 ? me : mr);
    checkTimes(first, kReference.addHours(-20), 5);
    QCOMPARE(first[0].id, fixtureId("e0000000", 0x1040)); // after the 13 feedback ids

    const QList<Message> second = bySession.value(demoSession(2));
    QCOMPARE(second.size(), 3);
    QCOMPARE(second[0].senderId, mentorAt(1));
    QCOMPARE(second[1].senderId, me);
    QCOMPARE(second[2].senderId, mentorAt(1));
    checkTimes(second, kReference.addDays(-1).addHours(-3), 2);
    // The third line does not follow the usual spacing but comes exactly nine minutes after the
    // second, which is why only two lines go through checkTimes.
    QCOMPARE(second[2].sentAt, second[1].sentAt.addMinutes(9));

    const QList<Message> review = bySession.value(demoSession(5));
    QCOMPARE(review.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(review[i].senderId, i % 2 == 0 ? me : mr);
    // Session 5 began at 18:00 and lasted an hour, so this chat starts ten minutes after its end.
    // The 70 minutes used for background chats below are the same ten minutes after an hour's
    // session.
    checkTimes(review, sast(sastDate(kReference).addDays(-5), 19, 10), 4);

    const QList<Message> upcoming = bySession.value(demoSession(0x30));
    QCOMPARE(upcoming.size(), 2);
    QCOMPARE(upcoming[0].senderId, menteeAt(7));
    QCOMPARE(upcoming[1].senderId, mr);
    checkTimes(upcoming, kReference.addDays(-1), 2);

    for (auto it = bySession.cbegin(); it != bySession.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("c1000000"))) continue;
        const Session &s = sessionById(set, it.key());
        QCOMPARE(s.status, SessionStatus::completed);
        QCOMPARE(it->size(), 2);
        QCOMPARE(it->at(0).senderId, s.menteeId);
        QCOMPARE(it->at(1).senderId, s.mentorId);
        checkTimes(*it, s.scheduledAt->addMinutes(70), 2);
    }
}

// Works out unread lines from the messages and read marks alone. For sessions 1 and 2 one side has
// exactly one line waiting, and the other chats with marks are fully read by both.
void TestFixtureSet::onlyTheNewestLinesOfSessionsOneAndTwoAreUnread()
{
    const FixtureSet set = FixtureSet::build(kReference);
    auto unread = [&](const QString &sessionId, const QString &user) {
        // A missing mark is kept apart from a mark at some early time: without one, every line
        // written by somebody else counts as unread. One's own lines never do.
        const std::optional<Instant> mark = set.readMarks.contains({ sessionId, user })
            ? std::optional<Instant>(set.readMarks.value({ sessionId, user }))
            : std::nullopt;
        int count = 0;
        for (const Message &m : set.messages)
            if (m.sessionId == sessionId && m.senderId != user && (!mark || m.sentAt > *mark))
                ++count;
        return count;
    };
    const QString me = FixtureSet::demoMenteeId();
    const QString mr = FixtureSet::demoMentorId();
    QCOMPARE(unread(demoSession(1), mr), 1);
    QCOMPARE(unread(demoSession(1), me), 0);
    QCOMPARE(unread(demoSession(2), me), 1);
    QCOMPARE(unread(demoSession(2), mentorAt(1)), 0);
    QCOMPARE(unread(demoSession(5), me), 0);
    QCOMPARE(unread(demoSession(5), mr), 0);
    QCOMPARE(unread(demoSession(0x30), menteeAt(7)), 0);
    QCOMPARE(unread(demoSession(0x30), mr), 0);

    Instant newestOfFirst;
    for (const Message &m : set.messages)
        if (m.sessionId == demoSession(1)) newestOfFirst = std::max(newestOfFirst, m.sentAt);
    // The mentor's mark is one minute before the newest line. Lines of this chat are more than two
    // minutes apart, by the ranges checked above, so exactly that one line lies after the mark.
    QCOMPARE(set.readMarks.value({ demoSession(1), me }), newestOfFirst);
    QCOMPARE(set.readMarks.value({ demoSession(1), mr }), newestOfFirst.addMinutes(-1));

    // The eight marks belong to four sessions. A mark added for a further session would fail here
    // even if the unread counts stayed the same.
    QSet<QString> marked;
    for (auto it = set.readMarks.cbegin(); it != set.readMarks.cend(); ++it)
        marked.insert(it.key().first);
    QCOMPARE(marked,
        (QSet<QString> { demoSession(1), demoSession(2), demoSession(5), demoSession(0x30) }));
}

// Five notifications for the demo mentee, then five for the demo mentor, each group newest first.
// The times are counted from the build instant itself and not from a date, so they keep its
// minutes and seconds.
void TestFixtureSet::notificationsOfTheDemoUsers()
{
    const FixtureSet set = FixtureSet::build(kReference);
    const QString me = FixtureSet::demoMenteeId();
    const QString mr = FixtureSet::demoMentorId();
    struct Row
    {
        QString user;
        NotificationType type;
        bool read;
        Instant created;
    };
    const QList<Row> rows {
        { me, NotificationType::sessionConfirmed, false, kReference.addHours(-20) },
        { me, NotificationType::sessionConfirmed, false, kReference.addDays(-1).addHours(-4) },
        { me, NotificationType::sessionDeclined, true, kReference.addDays(-2) },
        { me, NotificationType::sessionConfirmed, true, kReference.addDays(-7) },
        { me, NotificationType::sessionCancelled, true, kReference.addDays(-21) },
        { mr, NotificationType::sessionRequest, false, kReference.addHours(-3) },
        { mr, NotificationType::sessionRequest, false, kReference.addHours(-9) },
        { mr, NotificationType::sessionRequest, true, kReference.addDays(-1) },
        { mr, NotificationType::sessionCancelled, true, kReference.addDays(-3) },
        { mr, NotificationType::accountApproved, true, kReference.addDays(-150) },
    };
    // After every drawn id of the earlier steps, so this pins the whole draw sequence.
    QCOMPARE(set.notifications.first().id, QStringLiteral("90000000-0000-4000-8000-0000000010b3"));
    // Follows from the running number. The 14 lines of the named chats end at 0x104d; then 64
    // background sessions, 19 ratings and 18 chat lines take 101 numbers, and 0x104e + 101 is
    // 0x10b3. A change in any of these counts moves this value.
    const qint64 firstNumber = 0x10b3;
    for (int i = 0; i < rows.size(); ++i) {
        const AppNotification &n = set.notifications[i];
        QCOMPARE(n.id, fixtureId("90000000", firstNumber + i));
        QCOMPARE(n.userId, rows[i].user);
        QCOMPARE(n.type, rows[i].type);
        QCOMPARE(n.isRead, rows[i].read);
        QCOMPARE(n.createdAt, rows[i].created);
        QVERIFY(!n.message.isEmpty());
    }
    QVERIFY(set.notifications[0].message.contains(set.profiles[1].name));
    // Mentor 004's decline quotes the first sentence of the reason after a colon.
    const QString firstSentence
        = sessionById(set, demoSession(7)).declineReason->section(u'.', 0, 0) + u'.';
    // Index 4 is the mentor at position 3, the mentor of session 7. The reason is read from that
    // session up to its first full stop, so the message and the session must tell the same story.
    QVERIFY(set.notifications[2].message.startsWith(set.profiles[4].name));
    QVERIFY(set.notifications[2].message.endsWith(QStringLiteral(": ") + firstSentence));
    QVERIFY(set.notifications[8].message.contains(set.profiles[41].name)); // mentee 00d
    QCOMPARE(set.notifications[9].message,
        QStringLiteral("Your mentor profile has been approved. Mentees can now find you."));
}

// Goes through the mentoring programme in the order its parts depend on each other: organisation,
// cohorts, members, matches, outcomes and session logs. The ids here are numbered from one within
// each kind, apart from the running number of the drawn records.
void TestFixtureSet::programmeMembersMatchesOutcomesAndLogs()
{
    const FixtureSet set = FixtureSet::build(kReference);
    const QDate today = sastDate(kReference);

    QCOMPARE(set.organisations[0].id, FixtureSet::demoOrganisationId());
    QVERIFY(set.organisations[0].isActive);
    QCOMPARE(set.orgAdmins[0].userId, mentorAt(1));
    QCOMPARE(set.orgAdmins[0].createdAt, kReference.addDays(-129));

    QCOMPARE(set.cohorts[0].name, QStringLiteral("Final-year Industry Mentoring 2026"));
    // Start and end are dates and count from today in South Africa, while the creation time counts
    // from the build instant. Both cohorts run for 180 days: 100 + 80 and 30 + 150.
    QCOMPARE(set.cohorts[0].startDate, today.addDays(-100));
    QCOMPARE(set.cohorts[0].endDate, today.addDays(80));
    QCOMPARE(set.cohorts[0].createdAt, kReference.addDays(-110));
    QCOMPARE(set.cohorts[1].name, QStringLiteral("First-year Foundations 2026"));
    QCOMPARE(set.cohorts[1].startDate, today.addDays(-30));
    QCOMPARE(set.cohorts[1].endDate, today.addDays(150));
    QCOMPARE(set.cohorts[1].createdAt, kReference.addDays(-40));

    // In the order of the member numbers: entries 0 to 8 belong to the first cohort, 9 to 13 to
    // the second. The matches below refer to these people by number, so the order must not change
    // on its own.
    const QStringList people { mentorAt(0), mentorAt(5), mentorAt(4), menteeAt(0), menteeAt(1),
        menteeAt(2), menteeAt(3), menteeAt(4), menteeAt(5), mentorAt(11), mentorAt(12), menteeAt(7),
        menteeAt(9), menteeAt(10) };
    // An empty entry means that the member has no limit of its own recorded, which is not the same
    // as a limit of zero. Mentors can lack one too, as the third entry shows.
    const std::optional<qint64> limits[] = { 3, 1, {}, {}, {}, {}, {}, {}, {}, 4, {}, {}, {}, {} };
    for (int i = 0; i < 14; ++i) {
        const CohortMember &m = set.cohortMembers[i];
        QCOMPARE(m.id, fixtureId("0a300000", i + 1));
        QCOMPARE(m.cohortId, cohort(i < 9 ? 1 : 2));
        QCOMPARE(m.profileId, people[i]);
        QCOMPARE(m.memberRole,
            people[i].startsWith(QLatin1String("a2")) ? CohortRole::mentor : CohortRole::mentee);
        QCOMPARE(m.maxMentees, limits[i]);
        QCOMPARE(m.addedAt, kReference.addDays(-(100 - (i + 1))));
    }

    // Pairs of member numbers, mentor first, counted from one. { 2, 7 } is people[1] and
    // people[6]: the mentor at position 5 and the mentee at position 3. Each match stores both the
    // member ids and the profile ids, and the checks below make sure that they name the same two
    // people.
    const int pairs[5][2] = { { 1, 4 }, { 1, 6 }, { 2, 7 }, { 10, 12 }, { 11, 13 } };
    for (int n = 0; n < 5; ++n) {
        const CohortAssignment &a = set.assignments[n];
        QCOMPARE(a.id, fixtureId("0a400000", n + 1));
        QCOMPARE(a.cohortId, cohort(n < 3 ? 1 : 2));
        QCOMPARE(a.mentorMemberId, fixtureId("0a300000", pairs[n][0]));
        QCOMPARE(a.menteeMemberId, fixtureId("0a300000", pairs[n][1]));
        QCOMPARE(a.mentorId, people[pairs[n][0] - 1]);
        QCOMPARE(a.menteeId, people[pairs[n][1] - 1]);
        QCOMPARE(a.createdAt, kReference.addDays(-(90 - (n + 1))));
    }

    const QStringList titles { "Communicates clearly", "Builds working software",
        "Plans the first career step", "Presents to a panel" };
    // The id counts from one but the position from zero. The fourth outcome stays in the set with
    // isActive false, so code that lists outcomes has to expect retired ones.
    for (int i = 0; i < 4; ++i) {
        const CohortOutcome &o = set.outcomes[i];
        QCOMPARE(o.id, fixtureId("0a600000", i + 1));
        QCOMPARE(o.cohortId, cohort(1));
        QCOMPARE(o.title, titles[i]);
        QCOMPARE(o.position, i);
        QCOMPARE(o.isActive, i != 3);
        QCOMPARE(o.createdBy, mentorAt(1));
        QCOMPARE(o.createdAt, kReference.addDays(-95));
        QCOMPARE(o.updatedAt, kReference.addDays(-95));
    }
    QCOMPARE(set.outcomes[3].description,
        QStringLiteral("Dropped from the programme after the first term."));

    struct LogRow
    {
        int session;
        QString mentee;
        QString mentor;
        QStringList outcomes;
        Instant signedAt;
        std::optional<Instant> confirmedAt;
    };
    // The first log is signed and confirmed, the other two only signed, which the empty optional
    // stands for. The session numbers have the same order as the end of set.sessions.
    const QList<LogRow> logs {
        { 0xa1, FixtureSet::demoMenteeId(), FixtureSet::demoMentorId(),
            { fixtureId("0a600000", 1), fixtureId("0a600000", 3) }, sast(today.addDays(-11), 19),
            sast(today.addDays(-10), 8) },
        { 0xa0, FixtureSet::demoMenteeId(), FixtureSet::demoMentorId(),
            { fixtureId("0a600000", 2) }, sast(today.addDays(-4), 19), std::nullopt },
        { 0xa2, menteeAt(3), mentorAt(5), { fixtureId("0a600000", 1) }, sast(today.addDays(-6), 20),
            std::nullopt },
    };
    for (int i = 0; i < 3; ++i) {
        const SessionLog &l = set.sessionLogs[i];
        QCOMPARE(l.id, fixtureId("0a700000", i + 1));
        QCOMPARE(l.sessionId, demoSession(logs[i].session));
        QCOMPARE(l.cohortId, cohort(1));
        QCOMPARE(l.menteeId, logs[i].mentee);
        QCOMPARE(l.mentorId, logs[i].mentor);
        QVERIFY(!l.summary.isEmpty());
        // The outcome ids are not in the log itself but in set.logOutcomes under the log's id.
        // Reading only the log's own list would wrongly suggest that no outcome was chosen.
        QVERIFY(l.outcomes.isEmpty());
        QCOMPARE(set.logOutcomes.value(l.id), logs[i].outcomes);
        QCOMPARE(l.mentorSignedAt, logs[i].signedAt);
        QCOMPARE(l.menteeConfirmedAt, logs[i].confirmedAt);
        QCOMPARE(sessionById(set, l.sessionId).status, SessionStatus::completed);
    }
}

// Each row gives two people, an optional point in time and the cohort they should share, or
// nothing. Membership alone decides in most rows; the last three vary the time.
void TestFixtureSet::sharedCohortId_data()
{
    QTest::addColumn<QString>("mentor");
    QTest::addColumn<QString>("mentee");
    QTest::addColumn<std::optional<Instant>>("asOf");
    QTest::addColumn<std::optional<QString>>("expected");
    // 80 days after 10 March is 29 May 2026.
    const QDate end = sastDate(kReference).addDays(80); // the first cohort's end date
    const std::optional<Instant> none;

    QTest::newRow("demo mentor and demo mentee")
        << mentorAt(0) << menteeAt(0) << none << std::optional(cohort(1));
    // This person administers the organisation but is not a member of a cohort. Administration
    // alone must not count as membership.
    QTest::newRow("organisation admin outside every cohort")
        << mentorAt(1) << menteeAt(0) << none << std::optional<QString>();
    QTest::newRow("organisation admin with a second-cohort mentee")
        << mentorAt(1) << menteeAt(7) << none << std::optional<QString>();
    QTest::newRow("members of one cohort without a match")
        << mentorAt(4) << menteeAt(1) << none << std::optional(cohort(1));
    QTest::newRow("second cohort, each matched with someone else")
        << mentorAt(11) << menteeAt(9) << none << std::optional(cohort(2));
    QTest::newRow("members of different cohorts")
        << mentorAt(0) << menteeAt(7) << none << std::optional<QString>();
    // Two mentees of the first cohort. The look-up asks only whether both are members, so it also
    // answers when the one passed as mentor is not a mentor there.
    QTest::newRow("cohort roles play no part")
        << menteeAt(1) << menteeAt(2) << none << std::optional(cohort(1));
    QTest::newRow("unknown people")
        << QStringLiteral("nobody") << menteeAt(0) << none << std::optional<QString>();
    QTest::newRow("on the end date, last South African minute") << mentorAt(
        0) << menteeAt(0) << std::optional(sast(end, 23, 59)) << std::optional(cohort(1));
    // Midnight at the start of 30 May in South Africa is 22:00 UTC on 29 May. A comparison by UTC
    // date would still find the cohort running, so this row holds the end date to South African
    // days.
    QTest::newRow("the day after the end date")
        << mentorAt(0) << menteeAt(0) << std::optional(sast(end.addDays(1), 0))
        << std::optional<QString>();
    // Only the end date limits the look-up. 400 days before the build the cohort had not started,
    // yet it is still the answer.
    QTest::newRow("long before the start date still counts")
        << mentorAt(0) << menteeAt(0) << std::optional(kReference.addDays(-400))
        << std::optional(cohort(1));
}

void TestFixtureSet::sharedCohortId()
{
    QFETCH(QString, mentor);
    QFETCH(QString, mentee);
    QFETCH(std::optional<Instant>, asOf);
    QFETCH(std::optional<QString>, expected);
    const FixtureSet set = FixtureSet::build(kReference);
    QCOMPARE(set.sharedCohortId(mentor, mentee, asOf), expected);
}

// Builds up the order of preference step by step on one set, so the steps depend on each other: a
// match comes first, and among cohorts without one the most recently created wins. The look-up
// sees each change to the lists at once.
void TestFixtureSet::sharedCohortPrefersTheMatchThenTheNewestCohort()
{
    FixtureSet set = FixtureSet::build(kReference);
    const QString mentor = FixtureSet::demoMentorId();
    const QString mentee = FixtureSet::demoMenteeId();
    // Put the matched pair into the newer second cohort as well.
    set.cohortMembers.append({ "m-a", cohort(2), mentor, CohortRole::mentor, {}, {} });
    set.cohortMembers.append({ "m-b", cohort(2), mentee, CohortRole::mentee, {}, {} });
    // The second cohort was created 40 days ago and the first 110, so the newer one would win on
    // age. The match in the first cohort outweighs that.
    QCOMPARE(set.sharedCohortId(mentor, mentee), cohort(1));

    // Without the match, the newest cohort wins.
    set.assignments.removeIf(
        [&](const CohortAssignment &a) { return a.mentorId == mentor && a.menteeId == mentee; });
    QCOMPARE(set.sharedCohortId(mentor, mentee), cohort(2));

    // A cohort without a creation time counts as made at the build instant.
    Cohort undated = set.cohorts[0];
    // A copy of the first cohort, so it has the same organisation, dates and active flag and
    // differs only in id and creation time. Nothing else can then explain why it is chosen.
    undated.id = QStringLiteral("undated");
    undated.createdAt = std::nullopt;
    set.cohorts.append(undated);
    set.cohortMembers.append({ "m-c", undated.id, mentor, CohortRole::mentor, {}, {} });
    set.cohortMembers.append({ "m-d", undated.id, mentee, CohortRole::mentee, {}, {} });
    // Counted as created at the build instant, it is newer than the second cohort with its 40
    // days, and no match is left to overrule it.
    QCOMPARE(set.sharedCohortId(mentor, mentee), QStringLiteral("undated"));

    // A match in the oldest cohort still comes first.
    CohortAssignment match = set.assignments[0];
    // The copied match belonged to another mentee, and its member ids stay as they were. Only the
    // cohort and the two profile ids are set, and these are what the look-up has to go by.
    match.cohortId = cohort(1);
    match.mentorId = mentor;
    match.menteeId = mentee;
    set.assignments.append(match);
    QCOMPARE(set.sharedCohortId(mentor, mentee), cohort(1));
}

// Switches off one condition at a time and restores it before the next, so each result has a
// single cause. The pair shares only the first cohort, so once that does not count the answer is
// empty.
void TestFixtureSet::sharedCohortIgnoresInactiveCohortsAndOrganisations()
{
    FixtureSet set = FixtureSet::build(kReference);
    const QString mentor = FixtureSet::demoMentorId();
    const QString mentee = FixtureSet::demoMenteeId();
    set.cohorts[0].isActive = false;
    QCOMPARE(set.sharedCohortId(mentor, mentee), std::nullopt);

    set.cohorts[0].isActive = true;
    set.cohorts[0].endDate = std::nullopt; // no end date never runs out
    QCOMPARE(set.sharedCohortId(mentor, mentee, kReference.addDays(5000)), cohort(1));

    // The cohort is active again and has no end date by now, so the empty result comes from the
    // organisation alone.
    set.organisations[0].isActive = false;
    QCOMPARE(set.sharedCohortId(mentor, mentee), std::nullopt);
}

// Runs the tests with a QCoreApplication and so needs no display. As the test class is declared in
// a .cpp file, the generated .moc has to be included after it, or the code that Q_OBJECT asks for
// would be missing.
QTEST_GUILESS_MAIN(TestFixtureSet)
#include "tst_fixture_set.moc"
