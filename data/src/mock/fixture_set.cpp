// The demo data set generator and the shared-cohort look-up.
#include "mock/fixture_set.h"

#include "mock/fixture_texts.h"
#include "sast_time.h"

#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// One row per active mentor, matched by index with fixture_text::mentors(): row k supplies the job
// facts and text k the name, company and bio. The numbers in areas are zero-based positions in
// kDomainNames, so { 0, 5, 10 } means Software Engineering, Cloud & DevOps and Mobile Development.
struct MentorRow
{
    const char *jobTitle;
    int years;
    // A null pointer must be tested before conversion; people() does so and falls back to
    // fixture_text::homeProvince().
    const char *province; // nullptr: the home province
    std::initializer_list<int> areas;
};

// Job titles, experience and interest areas of the 24 active mentors, by position.
const std::array<MentorRow, 24> kMentorRows { {
    { "Senior Software Engineer", 9, nullptr, { 0, 5, 10 } },
    { "Lead Data Scientist", 11, nullptr, { 1, 6 } },
    { "Security Analyst", 6, "Gauteng", { 2, 5 } },
    { "Head of Product", 14, "Western Cape", { 3, 9, 8 } },
    { "Product Designer", 7, nullptr, { 4, 11 } },
    { "Cloud Platform Engineer", 8, nullptr, { 5, 0 } },
    { "Machine Learning Engineer", 5, "Gauteng", { 6, 1 } },
    { "Founder", 10, nullptr, { 8, 7 } },
    { "Engineering Manager", 12, "Western Cape", { 0, 9, 3 } },
    { "Mobile Lead", 8, "Gauteng", { 10, 0 } },
    { "Business Development Manager", 9, nullptr, { 7, 8 } },
    { "Full Stack Developer", 4, nullptr, { 11, 0 } },
    { "Data Engineer", 6, nullptr, { 1, 5 } },
    { "Principal Security Engineer", 15, "Gauteng", { 2 } },
    { "Senior UX Researcher", 9, "Gauteng", { 4, 3 } },
    { "Site Reliability Engineer", 7, nullptr, { 5 } },
    { "AI Product Manager", 8, "Gauteng", { 3, 6 } },
    { "CTO", 16, "Western Cape", { 8, 0, 5 } },
    { "Frontend Engineer", 5, nullptr, { 11, 4 } },
    { "Payments Engineer", 10, nullptr, { 9, 0 } },
    { "Analytics Lead", 13, nullptr, { 1, 7 } },
    { "Android Developer", 3, "Eastern Cape", { 10 } },
    { "Startup Programme Manager", 7, "Mpumalanga", { 8, 7, 3 } },
    { "DevSecOps Engineer", 6, nullptr, { 2, 5, 0 } },
} };

// Mentor positions that publish no weekly slots.
constexpr std::array<int, 3> kMentorsWithoutSlots { 13, 17, 22 };

// Like MentorRow but without a province, because people() gives these profiles the home province.
// daysAgo becomes the profile's creation time, counted back from the set's now.
struct ApplicantRow
{
    const char *jobTitle;
    int years;
    int daysAgo;
    std::initializer_list<int> areas;
};

// Matched by index with fixture_text::applicants(), so rows and texts have to be added, removed or
// reordered together.
const std::array<ApplicantRow, 3> kApplicantRows { {
    { "Cloud Solutions Architect", 10, 2, { 5, 0 } },
    { "QA Automation Engineer", 5, 4, { 0, 11 } },
    { "Growth Marketer", 6, 9, { 7, 8 } },
} };

struct MenteeRow
{
    // One-based, unlike areas: people() subtracts 1 before indexing fixture_text::institutions(),
    // so 0 would read before the start of that list.
    int institution; // 1 to 4
    std::initializer_list<int> areas;
};

// Institutions and interest areas of the further mentees, positions 1 to 24.
const std::array<MenteeRow, 24> kMenteeRows { {
    { 2, { 0, 11 } },
    { 1, { 2 } },
    { 1, { 1, 6 } },
    { 3, { 11, 4 } },
    { 4, { 8, 7 } },
    { 2, { 4 } },
    { 1, { 5, 0 } },
    { 1, { 3, 8 } },
    { 2, { 10 } },
    { 1, { 6 } },
    { 1, { 2, 5 } },
    { 3, { 0 } },
    { 2, { 9, 1 } },
    { 4, { 8 } },
    { 1, { 1 } },
    { 1, { 11, 10 } },
    { 2, { 4, 3 } },
    { 3, { 5 } },
    { 1, { 6, 1 } },
    { 4, { 7, 8 } },
    { 2, { 2 } },
    { 1, { 3 } },
    { 1, { 0, 5 } },
    { 2, { 9 } },
} };

// The position in this array is the area number used in the row tables and by tag(), and
// domainId() builds the record id from it. Inserting or reordering a name therefore changes the
// meaning of the area numbers behind it; append new names at the end.
const std::array<const char *, 12> kDomainNames {
    "Software Engineering",
    "Data Science & Analytics",
    "Cybersecurity",
    "Product Management",
    "UX / UI Design",
    "Cloud & DevOps",
    "Machine Learning & AI",
    "Business Development",
    "Entrepreneurship & Startups",
    "Fintech",
    "Mobile Development",
    "Web Development",
};

// Replaces spaces only; other punctuation and accented letters stay in the result. With '.' as
// separator "Ab Cd" becomes "ab.cd" for a mail address, with '-' it becomes "ab-cd" for a profile
// link.
QString loweredJoined(const QString &name, QChar separator)
{
    QString out = name.toLower();
    out.replace(QLatin1Char(' '), separator);
    return out;
}

} // namespace

// Runs the population steps in their fixed order over one set. The id counter and the
// generator live here: they only matter while the set is being built.
class FixtureBuilder
{
public:
    // Fixes the one clock reading that the whole set is built from. The later steps derive their
    // times from it, so records stay consistent with one another however long the build takes.
    explicit FixtureBuilder(Instant now)
    {
        m_set.m_now = now.toUtc();
        // The date has to come from South African time, which is two hours ahead of UTC. At 22:30
        // UTC on 1 March it is already 00:30 on 2 March there, so m_today becomes 2 March 00:00
        // UTC.
        m_today = Instant::fromUtcDate(Sast::dateOf(m_set.m_now));
    }

    // The order carries data. people() fills the id lists that availability() and
    // backgroundSessions() index, cohorts() must precede the first session() call because that
    // looks up a shared cohort, and consent() comes last so that its loop reaches the profiles
    // made before it. The steps also share one generator and one id counter, so moving a step
    // changes the drawn values and ids of those after it.
    FixtureSet populate()
    {
        domains();
        people();
        availability();
        cohorts();
        auditLog();
        demoSessions();
        backgroundSessions();
        notifications();
        sessionLogs();
        consent();
        // A member is not moved implicitly on return, so without std::move the set would be
        // copied. Afterwards m_set is in a moved-from state, which means a builder can be
        // populated once.
        return std::move(m_set);
    }

private:
    FixtureSet m_set;
    Instant m_today; // today's South African date as a UTC midnight
    // Counts the records numbered by next(), across record kinds, so two such records differ in
    // their number even when their prefixes are the same.
    qint64 m_seq = 0;
    // One stream feeds the whole build. An extra draw, a missing draw or a changed order shifts
    // the values of everything drawn later.
    FixtureGenerator m_random;

    // --- ids, draws and time ---

    static QString id(const char *prefix, qint64 n)
    {
        // Builds a UUID-shaped text from an eight-character prefix that marks the kind of record
        // and n in hexadecimal, padded to twelve digits. id("a2000000", 0x101) gives
        // a2000000-0000-4000-8000-000000000101. The padding does not shorten longer numbers.
        return QLatin1String(prefix) + QStringLiteral("-0000-4000-8000-")
            + QString::number(n, 16).rightJustified(12, QLatin1Char('0'));
    }
    // Drawn and repeated records share one counter, starting above the hand-made numbers.
    QString next(const char *prefix) { return id(prefix, 4096 + ++m_seq); }
    // Stands for one draw with n possible results starting at 0, so r(5) + 1 gives a weekday from
    // Monday to Friday. Each call advances the shared generator, also when the result is
    // discarded.
    int r(int n) { return m_random.below(n); }

    // Eight draws per room; the top bits vary far more between neighbouring draws of this
    // generator than the low ones, which repeat with a short period.
    QString room()
    {
        // The shift and mask keep four bits, a value from 0 to 15, which picks one hexadecimal
        // digit. The room name is thus the fixed prefix followed by eight digits.
        QString name = QStringLiteral("tandrel-");
        for (int i = 0; i < 8; ++i)
            name += QChar::fromLatin1("0123456789abcdef"[(m_random.next() >> 27) & 15]);
        return name;
    }

    Instant now() const { return m_set.m_now; }
    Instant ago(qint64 days, qint64 hours = 0) const
    {
        // Steps back from the current instant and so keeps its minutes and seconds, whereas at()
        // gives a wall-clock time on a calendar date. ago(1, 3) is 27 hours before now.
        return now().addDays(-days).addHours(-hours);
    }
    // h:m South African time on the date `days` after today's.
    Instant at(qint64 days, qint64 hour, qint64 minute = 0) const
    {
        // Starts at South African midnight and adds the hours to it; the country has no daylight
        // saving, so the sum equals the clock time. at(1, 18) is tomorrow at 18:00 there, or 16:00
        // UTC. Negative days go into the past.
        return Sast::instantAt(m_today.dateInOwnZone().addDays(days), LocalTime(0, 0))
            .addHours(hour)
            .addMinutes(minute);
    }
    // The first date on or after today + days with that weekday (0 = Sunday).
    QDate nextDate(int weekday, qint64 days) const
    {
        // Qt numbers Sunday as 7, and the remainder turns that into 0. The weekday must lie
        // between 0 and 6, since another value would never match and the loop would not end. For
        // weekday 6 and days 3, a Wednesday gives the Saturday three days later, while a Thursday
        // lands on Sunday and moves on to the Saturday nine days ahead.
        QDate date = m_today.dateInOwnZone().addDays(days);
        while (date.dayOfWeek() % 7 != weekday)
            date = date.addDays(1);
        return date;
    }

    // Mentor, mentee and domain helpers take a zero-based position and add 1, so mentorId(5) ends
    // in 006. cohortId() and demoSessionId() below take the number itself, so cohortId(1) ends in
    // 001.
    static QString mentorId(int position) { return id("a2000000", position + 1); }
    static QString menteeId(int position) { return id("a1000000", position + 1); }
    static QString domainId(int position) { return id("d0000000", position + 1); }
    static QString cohortId(int n) { return id("0a200000", n); }
    static QString demoSessionId(int n) { return id("c0000000", n); }

    // Searches the list from the front and returns a reference into it, which appending another
    // profile may invalidate. The id must belong to a profile that has already been added: for an
    // unknown id the end of the function is reached, and that is undefined behaviour.
    const Profile &profile(const QString &profileId) const
    {
        for (const Profile &p : m_set.profiles)
            if (p.id == profileId) return p;
        Q_UNREACHABLE();
    }

    // Adds one link row per area and does not look for existing ones, so a second call with the
    // same area would leave a duplicate.
    void tag(const QString &profileId, std::initializer_list<int> areas)
    {
        for (int area : areas)
            m_set.profileDomains.append({ profileId, domainId(area) });
    }

    // --- 1. interest areas ---

    void domains()
    {
        for (int i = 0; i < int(kDomainNames.size()); ++i)
            m_set.domains.append({ domainId(i), QString::fromUtf8(kDomainNames[i]), ago(160) });
    }

    // --- 2. people ---

    void people()
    {
        const QString home = fixture_text::homeProvince();

        Profile admin;
        admin.id = FixtureSet::demoAdminId();
        admin.role = UserRole::admin;
        admin.status = ProfileStatus::active;
        admin.name = fixture_text::adminName();
        admin.email = FixtureSet::demoAdminEmail();
        admin.company = fixture_text::operatorName();
        admin.jobTitle = QStringLiteral("Programme Coordinator");
        admin.province = home;
        admin.createdAt = ago(170);
        m_set.profiles.append(admin);

        // Position k ties together the row, the text, the id and the entry in m_mentorIds. The
        // tables must therefore have matching order, and fixture_text::mentors() needs at least as
        // many entries as kMentorRows.
        for (int k = 0; k < int(kMentorRows.size()); ++k) {
            const MentorRow &row = kMentorRows[k];
            const fixture_text::MentorText &text = fixture_text::mentors()[k];
            Profile p;
            p.id = mentorId(k);
            p.role = UserRole::mentor;
            p.status = ProfileStatus::active;
            p.name = text.name;
            // Position 0 is the mentor the demo log-in uses, so the address comes from the shared
            // constant and not from the name.
            p.email = k == 0 ? FixtureSet::demoMentorEmail() : mentorEmail(text.name);
            p.linkedinUrl = QStringLiteral("https://") + fixture_text::linkedinHost()
                + QStringLiteral("/in/") + loweredJoined(text.name, QLatin1Char('-'));
            p.jobTitle = QString::fromUtf8(row.jobTitle);
            p.company = text.company;
            p.experienceYears = row.years;
            p.province = row.province ? QString::fromUtf8(row.province) : home;
            p.bio = text.bio;
            // Mentors join three days apart: position 0 was created 150 days ago and position 23,
            // the last, 150 - 69 = 81 days ago.
            p.createdAt = ago(150 - 3 * k);
            m_set.profiles.append(p);
            // Only the active mentors enter this list. Applicants and the rejected profile stay
            // out of it, which keeps them without weekly slots and out of the background sessions.
            m_set.m_mentorIds.append(p.id);
            tag(p.id, row.areas);
        }

        for (int i = 0; i < int(kApplicantRows.size()); ++i) {
            const ApplicantRow &row = kApplicantRows[i];
            const fixture_text::MentorText &text = fixture_text::applicants()[i];
            Profile p;
            // The applicants' numbers start at 0x101, clear of the 24 active mentors, which occupy
            // 1 to 0x18. The rejected profile below uses 0x201 for the same reason.
            p.id = id("a2000000", 0x101 + i);
            p.role = UserRole::mentor;
            p.status = ProfileStatus::pending;
            p.name = text.name;
            p.email = mentorEmail(text.name);
            p.company = text.company;
            p.jobTitle = QString::fromUtf8(row.jobTitle);
            p.experienceYears = row.years;
            p.province = home;
            p.bio = text.bio;
            p.createdAt = ago(row.daysAgo);
            m_set.profiles.append(p);
            tag(p.id, row.areas);
        }

        const fixture_text::RejectedText &rejectedText = fixture_text::rejectedApplicant();
        Profile rejected;
        rejected.id = id("a2000000", 0x201);
        rejected.role = UserRole::mentor;
        // A rejection is stored as a suspended mentor with a reason, a reviewer and a review time.
        // auditLog() writes the matching entry and repeats the id number 0x201 and the 38 days by
        // hand, so change both places together.
        rejected.status = ProfileStatus::suspended;
        rejected.name = rejectedText.name;
        rejected.email = mentorEmail(rejectedText.name);
        rejected.jobTitle = QStringLiteral("Freelance Developer");
        rejected.bio = rejectedText.bio;
        rejected.province = QStringLiteral("Western Cape");
        rejected.createdAt = ago(40);
        rejected.rejectionReason = rejectedText.reason;
        rejected.reviewedBy = FixtureSet::demoAdminId();
        rejected.reviewedAt = ago(38);
        m_set.profiles.append(rejected);

        const auto &institutions = fixture_text::institutions();
        Profile demoMentee;
        demoMentee.id = FixtureSet::demoMenteeId();
        demoMentee.role = UserRole::mentee;
        demoMentee.status = ProfileStatus::active;
        demoMentee.name = fixture_text::demoMenteeName();
        demoMentee.email = FixtureSet::demoMenteeEmail();
        demoMentee.institution = institutions[0].name;
        demoMentee.province = home;
        demoMentee.bio = fixture_text::demoMenteeBio();
        demoMentee.createdAt = ago(60);
        m_set.profiles.append(demoMentee);
        // Must be the first id in the list: backgroundSessions() skips index 0 to keep the demo
        // mentee out of its random pairs.
        m_set.m_menteeIds.append(demoMentee.id);
        tag(demoMentee.id, { 1, 6 });

        // Positions start at 1 because 0 belongs to the demo mentee, hence the pos - 1 for the
        // tables. Position 1 reads row 0 and gets the id ending in 002.
        for (int pos = 1; pos <= int(kMenteeRows.size()); ++pos) {
            const MenteeRow &row = kMenteeRows[pos - 1];
            const QString name = fixture_text::menteeNames()[pos - 1];
            Profile p;
            p.id = menteeId(pos);
            p.role = UserRole::mentee;
            p.status = ProfileStatus::active;
            p.name = name;
            p.email = loweredJoined(name, QLatin1Char('.')) + QLatin1Char('@')
                + fixture_text::studentMailDomain();
            p.institution = institutions[row.institution - 1].name;
            p.province = home;
            // Counts from 90 days ago for position 1 down to 90 - 46 = 44 days ago for position
            // 24.
            p.createdAt = ago(90 - 2 * (pos - 1));
            m_set.profiles.append(p);
            m_set.m_menteeIds.append(p.id);
            tag(p.id, row.areas);
        }

        // These two mentees have no institution and are not added to m_menteeIds, so no background
        // session can pick them.
        for (int i = 0; i < 2; ++i) {
            const QString name = fixture_text::unplacedMenteeNames()[i];
            Profile p;
            p.id = id("a1000000", 0x101 + i);
            p.role = UserRole::mentee;
            p.status = ProfileStatus::active;
            p.name = name;
            p.email = loweredJoined(name, QLatin1Char('.')) + QLatin1Char('@')
                + fixture_text::publicMailDomain();
            p.province = home;
            p.createdAt = ago(1 + i);
            m_set.profiles.append(p);
            tag(p.id, { 0 });
        }
    }

    static QString mentorEmail(const QString &name)
    {
        return loweredJoined(name, QLatin1Char('.')) + QLatin1Char('@')
            + fixture_text::mentorMailDomain();
    }

    // --- 3. availability ---

    void availability()
    {
        for (int k = 0; k < m_set.m_mentorIds.size(); ++k) {
            // The skip comes before the first draw, so a mentor in this list uses up no random
            // values. Adding or removing a position changes the slots of the mentors that follow.
            if (std::find(kMentorsWithoutSlots.begin(), kMentorsWithoutSlots.end(), k)
                != kMentorsWithoutSlots.end())
                continue;
            // The first mentor gets four slots without a draw, the others one to three.
            const int count = k == 0 ? 4 : r(3) + 1;
            QSet<int> taken;
            for (int i = 0; i < count; ++i) {
                // One draw in five chooses Saturday; otherwise a second draw picks Monday to
                // Friday. Sunday does not occur.
                const bool saturday = r(5) == 0;
                int weekday = saturday ? 6 : r(5) + 1;
                // Moves to the next free day so that a mentor has at most one slot per weekday. If
                // 5 is taken the result is 5 % 6 + 1 = 6, and if 6 is taken as well it is 6 % 6 +
                // 1 = 1. The loop ends because a mentor has at most four slots and there are six
                // days to choose from.
                while (taken.contains(weekday))
                    weekday = weekday % 6 + 1; // Monday after Saturday
                taken.insert(weekday);
                // The hour follows the first draw, not where the weekday ended up.
                const int hour = saturday ? 9 + r(2) : 17 + r(3);
                AvailabilitySlot slot;
                slot.id = next("b1000000");
                slot.mentorId = m_set.m_mentorIds[k];
                slot.dayOfWeek = weekday;
                slot.startTime = LocalTime(hour, 0);
                // The hour is at most 19, so the end is at most 20:00 and the slot stays within
                // one day.
                slot.endTime = LocalTime(hour + 1, 0);
                slot.isRecurring = true;
                slot.createdAt = ago(100);
                m_set.slots.append(slot);
            }
        }

        // Relies on the list not being empty, which holds because position 0 is not in
        // kMentorsWithoutSlots and gets four slots. The reference stays valid because nothing is
        // appended to the slots from here on.
        const AvailabilitySlot &first = m_set.slots.first();
        AvailabilityOverride cancelled;
        cancelled.id = next("b2000000");
        cancelled.mentorId = first.mentorId;
        // Copies weekday and times from the slot, so the override covers one real occurrence of
        // it, between 7 and 13 days ahead.
        cancelled.date = nextDate(int(first.dayOfWeek), 7);
        cancelled.startTime = first.startTime;
        cancelled.endTime = first.endTime;
        cancelled.isCancelled = true;
        cancelled.createdAt = ago(2);
        m_set.overrides.append(cancelled);

        AvailabilityOverride extra;
        extra.id = next("b2000000");
        extra.mentorId = FixtureSet::demoMentorId();
        // The first Saturday that is at least three days away, so between three and nine days
        // ahead. With isCancelled false the row describes an additional hour, not a withdrawn one.
        extra.date = nextDate(6, 3);
        extra.startTime = LocalTime(10, 0);
        extra.endTime = LocalTime(11, 0);
        extra.isCancelled = false;
        extra.createdAt = ago(1);
        m_set.overrides.append(extra);
    }

    // --- 4. organisation and cohorts ---

    void cohorts()
    {
        const fixture_text::OrganisationText &orgText = fixture_text::organisation();
        Organisation org;
        org.id = FixtureSet::demoOrganisationId();
        org.name = orgText.name;
        org.slug = orgText.slug;
        org.contactEmail = orgText.contactEmail;
        org.isActive = true;
        m_set.organisations.append(org);

        // The same mentor and the same 129 days appear in the org_admin_granted entry of
        // auditLog(), so the two have to change together.
        m_set.orgAdmins.append({ org.id, mentorId(1), ago(129) });

        const QDate today = m_today.dateInOwnZone();
        Cohort finalYear;
        finalYear.id = cohortId(1);
        finalYear.orgId = org.id;
        finalYear.name = QStringLiteral("Final-year Industry Mentoring 2026");
        finalYear.description = fixture_text::finalYearCohortDescription();
        finalYear.isActive = true;
        finalYear.startDate = today.addDays(-100);
        // The dates move with today, so both cohorts are running whenever the set is built,
        // whatever year their names carry. sharedCohortId() compares the end date.
        finalYear.endDate = today.addDays(80);
        finalYear.createdAt = ago(110);
        m_set.cohorts.append(finalYear);

        Cohort firstYear;
        firstYear.id = cohortId(2);
        firstYear.orgId = org.id;
        firstYear.name = QStringLiteral("First-year Foundations 2026");
        firstYear.description = fixture_text::firstYearCohortDescription();
        firstYear.isActive = true;
        firstYear.startDate = today.addDays(-30);
        firstYear.endDate = today.addDays(150);
        firstYear.createdAt = ago(40);
        m_set.cohorts.append(firstYear);

        const QString c1 = cohortId(1);
        const QString c2 = cohortId(2);
        // Members are numbered in the order of these calls, so a new call in the middle renumbers
        // the later ones. Where the returned value is ignored, the profile belongs to the cohort
        // without an assignment.
        const CohortMember demoMentor = member(c1, mentorId(0), CohortRole::mentor, 3);
        const CohortMember mentor006 = member(c1, mentorId(5), CohortRole::mentor, 1);
        member(c1, mentorId(4), CohortRole::mentor);
        const CohortMember demoMentee = member(c1, menteeId(0), CohortRole::mentee);
        // Only the entries at index 1 and 2 are assigned to a mentor below; the other three remain
        // cohort members without one.
        QList<CohortMember> firstMentees; // mentees 002 to 006
        for (int pos = 1; pos <= 5; ++pos)
            firstMentees.append(member(c1, menteeId(pos), CohortRole::mentee));
        const CohortMember mentor00c = member(c2, mentorId(11), CohortRole::mentor, 4);
        const CohortMember mentor00d = member(c2, mentorId(12), CohortRole::mentor);
        const CohortMember mentee008 = member(c2, menteeId(7), CohortRole::mentee);
        const CohortMember mentee00a = member(c2, menteeId(9), CohortRole::mentee);
        member(c2, menteeId(10), CohortRole::mentee);

        assign(demoMentor, demoMentee);
        assign(demoMentor, firstMentees[1]); // mentee 003
        assign(mentor006, firstMentees[2]); // mentee 004
        assign(mentor00c, mentee008);
        assign(mentor00d, mentee00a);
    }

    // Returns a copy, so the values kept by cohorts() are not affected when the member list grows.
    CohortMember member(const QString &cohort, const QString &profileId, CohortRole role,
        std::optional<qint64> max = std::nullopt)
    {
        // Taken before the append, so numbering starts at 1. It also staggers the dates: the first
        // member was added 99 days ago, the second 98.
        const qint64 n = m_set.cohortMembers.size() + 1;
        CohortMember m;
        m.id = id("0a300000", n);
        m.cohortId = cohort;
        m.profileId = profileId;
        m.memberRole = role;
        m.maxMentees = max;
        m.addedAt = ago(100 - n);
        m_set.cohortMembers.append(m);
        return m;
    }

    // The cohort comes from the mentor's membership, and nothing checks that the mentee belongs to
    // the same one; the caller has to pass two members of one cohort. Member ids and profile ids
    // are both stored, and sharedCohortId() matches on the profile ids.
    void assign(const CohortMember &mentor, const CohortMember &mentee)
    {
        const qint64 n = m_set.assignments.size() + 1;
        CohortAssignment a;
        a.id = id("0a400000", n);
        a.cohortId = mentor.cohortId;
        a.mentorMemberId = mentor.id;
        a.menteeMemberId = mentee.id;
        a.mentorId = mentor.profileId;
        a.menteeId = mentee.profileId;
        a.createdAt = ago(90 - n);
        m_set.assignments.append(a);
    }

    // --- 5. audit log ---

    void auditLog()
    {
        const qint64 approvedDaysAgo[] = { 150, 138, 126 };
        for (int k = 0; k < 3; ++k)
            audit(mentorId(k), QStringLiteral("mentor_approved"),
                { { QStringLiteral("previous_status"), QStringLiteral("pending") } },
                ago(approvedDaysAgo[k], 3));
        audit(id("a2000000", 0x201), QStringLiteral("mentor_rejected"),
            { { QStringLiteral("reason"), fixture_text::rejectedApplicant().reason },
                { QStringLiteral("previous_status"), QStringLiteral("pending") } },
            ago(38));
        audit(mentorId(1), QStringLiteral("org_admin_granted"),
            { { QStringLiteral("org_id"), FixtureSet::demoOrganisationId() } }, ago(129));
    }

    // The demo admin is recorded as the acting admin for every entry, and the id comes from the
    // shared counter, so an added entry changes the ids of later counted records.
    void audit(
        const QString &target, const QString &action, const QJsonObject &metadata, Instant at)
    {
        AuditLogEntry entry;
        entry.id = next("a4000000");
        entry.adminId = FixtureSet::demoAdminId();
        entry.targetUserId = target;
        entry.action = action;
        entry.metadata = metadata;
        entry.createdAt = at;
        m_set.auditLog.append(entry);
    }

    // --- sessions, chats and feedback ---

    Session &session(Instant scheduledAt, const QString &sessionId, const QString &menteeId,
        const QString &mentorId, std::optional<QString> note, SessionStatus status,
        std::optional<QString> decline = std::nullopt)
    {
        // A request is made two to six days before the start. If that moment is not yet past, as
        // for a session six days from now requested two days ahead, it is replaced by one to 20
        // hours ago. The second draw happens only then, so the number of draws per session depends
        // on the start and on now.
        Instant created = scheduledAt.addDays(-(r(5) + 2));
        if (!(created < now())) created = now().addHours(-(r(20) + 1));

        Session s;
        s.id = sessionId;
        s.mentorId = mentorId;
        s.menteeId = menteeId;
        s.status = status;
        s.requestNote = std::move(note);
        s.scheduledAt = scheduledAt;
        s.declineReason = std::move(decline);
        s.durationMinutes = 60;
        s.createdAt = created;
        // Needs the members and assignments to exist already. The cohort is judged as of the set's
        // now, not the session's start, and remains empty when the pair shares none.
        s.cohortId = m_set.sharedCohortId(mentorId, menteeId);
        s.jitsiRoomId = room();
        // The end follows from the fixed 60 minutes. In the join test below, the character code of
        // the last digit is divided by 6: '0' is 48, '6' is 54 and 'f' is 102, which leave no
        // remainder.
        if (status == SessionStatus::completed) {
            s.endedAt = scheduledAt.addHours(1);
            s.mentorJoinedAt = scheduledAt;
            // Some mentees never pressed join: those whose session id ends in 0, 6 or f.
            if (sessionId.back().unicode() % 6 != 0) s.menteeJoinedAt = scheduledAt.addMinutes(2);
        }
        const Instant dayBefore = scheduledAt.addDays(-1);
        s.updatedAt = created > dayBefore ? created : dayBefore;
        m_set.sessions.append(s);
        // The reference points into the session list and may become invalid at the next call of
        // this method, so callers must finish with it or copy what they need first.
        return m_set.sessions.last();
    }

    void rate(const QString &sessionId, const QString &reviewerId, qint64 rating,
        std::optional<QString> comment, Instant at)
    {
        Feedback f;
        f.id = next("f0000000");
        f.sessionId = sessionId;
        f.reviewerId = reviewerId;
        f.rating = rating;
        f.comment = std::move(comment);
        f.createdAt = at;
        m_set.feedback.append(f);
    }

    // Line i goes out 7 × i minutes after the start plus a drawn 0 to 4 minutes; even lines
    // are sent by `first`, odd lines by `second`.
    void chat(const QString &sessionId, const QStringList &lines, Instant start,
        const QString &first, const QString &second)
    {
        // The order of the lines is kept despite the draws: line i goes out at 7i + 4 minutes at
        // the latest and the next at 7i + 7 at the earliest, which leaves at least three minutes
        // between them. chatReads() relies on such a gap.
        for (int i = 0; i < lines.size(); ++i)
            line(sessionId, i % 2 == 0 ? first : second, lines[i], start.addMinutes(7 * i + r(5)));
    }

    void line(const QString &sessionId, const QString &sender, const QString &body, Instant at)
    {
        m_set.messages.append({ next("e0000000"), sessionId, sender, body, at });
    }

    std::optional<QString> stockNote(int n) const { return fixture_text::stockNotes()[n]; }
    // Looked up by the number that is passed to demoSessionId(), so ownNote(0x20) belongs to the
    // session with that number. stockNote() takes a plain index instead.
    std::optional<QString> ownNote(int idNumber) const
    {
        return fixture_text::sessionNote(idNumber);
    }

    // --- 6. the demo users' sessions ---

    void demoSessions()
    {
        const QString mentee = FixtureSet::demoMenteeId();
        const QString mentor = FixtureSet::demoMentorId();
        const qint64 perMinute = Instant::kMicrosPerMinute;
        const qint64 soon = now().addMinutes(6).micros();
        // Six minutes from now, rounded down to a whole minute, so the start lies more than five
        // and at most six minutes ahead. At 10:00:30 the sum is 10:06:30 and the session starts at
        // 10:06:00.
        const Instant firstStart
            = Instant::fromMicros(civil::floorDiv(soon, perMinute) * perMinute);

        session(
            firstStart, demoSessionId(1), mentee, mentor, stockNote(0), SessionStatus::confirmed);
        session(at(1, 18), demoSessionId(2), mentee, mentorId(1), stockNote(5),
            SessionStatus::confirmed);
        session(
            at(3, 19), demoSessionId(3), mentee, mentorId(6), ownNote(3), SessionStatus::pending);
        session(
            at(5, 17), demoSessionId(4), mentee, mentorId(12), ownNote(4), SessionStatus::pending);
        // Completed and left without feedback from either side, unlike session 6 below, which the
        // mentee rates.
        session(
            at(-5, 18), demoSessionId(5), mentee, mentor, stockNote(1), SessionStatus::completed);
        session(at(-12, 17), demoSessionId(6), mentee, mentorId(1), ownNote(6),
            SessionStatus::completed);
        rate(demoSessionId(6), mentee, 5,
            fixture_text::earlyFeedbackComment(profile(mentorId(1)).firstName()), at(-12, 20));
        // A declined request has no status of its own: it is a cancelled session with a decline
        // reason.
        session(at(2, 18), demoSessionId(7), mentee, mentorId(3), ownNote(7),
            SessionStatus::cancelled, fixture_text::travelDeclineReason());
        session(at(-20, 19), demoSessionId(8), mentee, mentorId(5), stockNote(2),
            SessionStatus::noShow);

        const int requestPositions[] = { 1, 3, 9 }; // mentees 002, 004, 00a
        const int requestDays[] = { 2, 4, 6 };
        for (int i = 0; i < 3; ++i)
            session(at(requestDays[i], 18), demoSessionId(0x20 + i), menteeId(requestPositions[i]),
                mentor, ownNote(0x20 + i), SessionStatus::pending);
        session(at(4, 19), demoSessionId(0x30), menteeId(7), mentor, ownNote(0x30),
            SessionStatus::confirmed);

        // Six past sessions, six days apart from 8 to 38 days ago, with the mentees at positions
        // 2, 5, 8, 11, 14 and 17. Their ratings are five times 5 and once 4, an average of 29 / 6
        // or about 4.83.
        for (int k = 0; k < 6; ++k) {
            const int note = r(10); // drawn before the session's own draws
            const QString sessionId = demoSessionId(0x40 + k);
            const QString rater = menteeId(2 + 3 * k);
            const Session &s = session(at(-8 - 6 * k, 18), sessionId, rater, mentor,
                stockNote(note), SessionStatus::completed);
            // The dereference is valid because session() sets scheduledAt on every record it
            // makes.
            const Instant start = *s.scheduledAt;
            rate(sessionId, rater, k == 3 ? 4 : 5, fixture_text::demoMentorComments()[k],
                start.addHours(3));
            rate(sessionId, mentor, 5, QStringLiteral("Prepared and engaged."), start.addHours(4));
        }
        {
            const int note = r(10);
            session(at(-3, 18), demoSessionId(0x50), menteeId(11), mentor, stockNote(note),
                SessionStatus::cancelled);
        }

        // Both calls belong before backgroundSessions(): chatReads() walks whatever messages exist
        // at that moment, so the later background chats receive no read marks.
        demoChats();
        chatReads();
    }

    void demoChats()
    {
        const QString mentee = FixtureSet::demoMenteeId();
        const QString mentor = FixtureSet::demoMentorId();
        chat(demoSessionId(1), fixture_text::joinSoonChat(), ago(0, 20), mentee, mentor);

        const QStringList tomorrow = fixture_text::tomorrowChat(profile(mentee).firstName());
        // Only the first two lines go through chat(), the mentor's and then the mentee's. The
        // third is timed from the last message in the list, so nothing may be appended between the
        // two calls.
        chat(demoSessionId(2), tomorrow.mid(0, 2), ago(1, 3), mentorId(1), mentee);
        // The follow-up goes out a fixed nine minutes after the mentee's reply, undrawn.
        line(
            demoSessionId(2), mentorId(1), tomorrow[2], m_set.messages.last().sentAt.addMinutes(9));

        // Session 5 runs from 18:00 to 19:00, so this chat starts ten minutes after it ends.
        chat(demoSessionId(5), fixture_text::cvReviewChat(), at(-5, 19, 10), mentee, mentor);
        chat(demoSessionId(0x30), fixture_text::appDemoChat(), ago(1), menteeId(7), mentor);
    }

    // Everyone has read their demo chats up to the latest line, except the newest line of
    // sessions 1 and 2, which the participant who did not send it has not seen yet.
    void chatReads()
    {
        // Holds pointers into the message list, so no message may be appended while this map is in
        // use.
        QHash<QString, const Message *> latest;
        for (const Message &m : m_set.messages) {
            // A reference to the map's own entry: a missing session is inserted with a null
            // pointer, and assigning to slot updates the map. With equal times the earlier entry
            // is kept.
            const Message *&slot = latest[m.sessionId];
            if (!slot || slot->sentAt < m.sentAt) slot = &m;
        }
        const QString unreadIn[] = { demoSessionId(1), demoSessionId(2) };
        for (const Session &s : m_set.sessions) {
            const Message *last = latest.value(s.id);
            // Sessions without messages get no read marks at all.
            if (!last) continue;
            for (const QString &user : { s.mentorId, s.menteeId }) {
                // The sender has seen their own line, so only the other participant gets the
                // earlier mark. One minute back is enough to leave just the newest line after the
                // mark, since the lines in these two chats are at least three minutes apart.
                const bool unseen = user != last->senderId
                    && std::find(std::begin(unreadIn), std::end(unreadIn), s.id)
                        != std::end(unreadIn);
                m_set.readMarks.insert(
                    { s.id, user }, unseen ? last->sentAt.addMinutes(-1) : last->sentAt);
            }
        }
    }

    // --- 7. the background of other people's sessions ---

    void backgroundSessions()
    {
        // Repeated entries act as weights: four in six past sessions are completed, one is
        // cancelled and one is a no-show. The bounds given to r() below are the table lengths, so
        // change them together.
        static const SessionStatus pastStatuses[] = {
            SessionStatus::completed,
            SessionStatus::completed,
            SessionStatus::completed,
            SessionStatus::completed,
            SessionStatus::cancelled,
            SessionStatus::noShow,
        };
        static const SessionStatus futureStatuses[] = {
            SessionStatus::confirmed,
            SessionStatus::pending,
            SessionStatus::cancelled,
        };
        // Weighted in the same way: of seven equally likely entries four are 5, two are 4 and one
        // is 3.
        static const qint64 ratings[] = { 5, 5, 4, 5, 4, 3, 5 };
        const QStringList &mentorIds = m_set.m_mentorIds;
        const QStringList &menteeIds = m_set.m_menteeIds;

        for (int i = 0; i < 64; ++i) {
            // Adding 1 to a draw below size - 1 leaves out index 0 and still reaches the last
            // entry. With 24 mentors r(23) gives 0 to 22 and so positions 1 to 23; the mentee line
            // works the same way.
            const QString mentor = mentorIds[1 + r(int(mentorIds.size()) - 1)];
            const QString mentee = menteeIds[1 + r(int(menteeIds.size()) - 1)];
            // Gives -60 to 13, so 61 of the 74 possible days count as past and 13 as future.
            const int day = r(74) - 60;
            // Day 0 counts as past whatever the hour, so today's sessions look already held.
            const SessionStatus status = day <= 0 ? pastStatuses[r(6)] : futureStatuses[r(3)];
            const QString sessionId = next("c1000000");
            const Instant start = at(day, 17 + r(3));
            const std::optional<QString> note = stockNote(r(10));
            std::optional<QString> decline;
            // The second draw happens only for cancelled sessions, about half of which get a
            // reason. Swapping the two conditions would use a draw for the others too and shift
            // everything after it.
            if (status == SessionStatus::cancelled && r(2) == 0)
                decline = fixture_text::otherTimeDeclineReason();
            session(start, sessionId, mentee, mentor, note, status, decline);

            // Feedback and chats are drawn for completed sessions only; other statuses end their
            // turn here without using further draws.
            if (status != SessionStatus::completed) continue;
            // Three in four completed sessions are rated. An empty comment text is stored as no
            // comment, which keeps a rating without words distinct from one with text.
            if (r(4) != 0) {
                const qint64 rating = ratings[r(7)];
                const QString comment = fixture_text::backgroundComments()[r(5)];
                rate(sessionId, mentee, rating,
                    comment.isEmpty() ? std::nullopt : std::optional<QString>(comment),
                    start.addHours(2));
            }
            // One in three completed sessions gets a chat, starting 70 minutes after the start and
            // so ten minutes after the end.
            if (r(3) == 0)
                chat(sessionId, fixture_text::cvThanksChat(), start.addMinutes(70), mentee, mentor);
        }
    }

    // --- 8. notifications ---

    void notifications()
    {
        const QString mentee = FixtureSet::demoMenteeId();
        const QString mentor = FixtureSet::demoMentorId();
        // The names come from the profiles, so people() must have run. Texts and times are written
        // out here and not read from the sessions, so a change in demoSessions() does not reach
        // them.
        auto nameOf = [this](const QString &profileId) { return profile(profileId).name; };
        notify(mentee, NotificationType::sessionConfirmed, false, ago(0, 20),
            fixture_text::confirmedJoinFromDashboard(nameOf(mentor)));
        notify(mentee, NotificationType::sessionConfirmed, false, ago(1, 4),
            fixture_text::confirmedForTomorrow(nameOf(mentorId(1))));
        notify(mentee, NotificationType::sessionDeclined, true, ago(2),
            fixture_text::declinedWithReason(
                nameOf(mentorId(3)), fixture_text::travelDeclineFirstSentence()));
        notify(mentee, NotificationType::sessionConfirmed, true, ago(7),
            fixture_text::confirmedCvReview(nameOf(mentor)));
        notify(mentee, NotificationType::sessionCancelled, true, ago(21),
            fixture_text::mentorCancelled(nameOf(mentorId(5))));
        notify(mentor, NotificationType::sessionRequest, false, ago(0, 3),
            fixture_text::requestToReview(nameOf(menteeId(2))));
        notify(mentor, NotificationType::sessionRequest, false, ago(0, 9),
            fixture_text::requested(nameOf(menteeId(4))));
        notify(mentor, NotificationType::sessionRequest, true, ago(1),
            fixture_text::requested(nameOf(menteeId(7))));
        notify(mentor, NotificationType::sessionCancelled, true, ago(3),
            fixture_text::menteeCancelled(nameOf(menteeId(12))));
        notify(mentor, NotificationType::accountApproved, true, ago(150),
            QStringLiteral("Your mentor profile has been approved. Mentees can now find you."));
    }

    void notify(const QString &recipient, NotificationType type, bool read, Instant created,
        const QString &text)
    {
        m_set.notifications.append({ next("90000000"), recipient, type, text, read, created });
    }

    // --- 9. outcomes and session logs ---

    void sessionLogs()
    {
        outcome(1, QStringLiteral("Communicates clearly"),
            QStringLiteral("Explains technical work to a non-technical listener."));
        outcome(2, QStringLiteral("Builds working software"),
            QStringLiteral("Delivers a small project that runs and is tested."));
        outcome(3, QStringLiteral("Plans the first career step"),
            QStringLiteral("Has a CV, a target list and a next action."));
        // The one inactive outcome; none of the logs below refers to it.
        outcome(4, QStringLiteral("Presents to a panel"),
            QStringLiteral("Dropped from the programme after the first term."), false);

        const QString mentee = FixtureSet::demoMenteeId();
        const QString mentor = FixtureSet::demoMentorId();
        const QStringList &summaries = fixture_text::sessionLogSummaries();
        // The reference from session() is used up inside log() before the next session is
        // appended. This log is signed an hour after the session ends and confirmed the next
        // morning at 08:00; the two below have no confirmation yet.
        log(session(at(-11, 17), demoSessionId(0xa1), mentee, mentor, ownNote(0xa1),
                SessionStatus::completed),
            summaries[0], { 1, 3 }, at(-11, 19), at(-10, 8));
        log(session(at(-4, 17), demoSessionId(0xa0), mentee, mentor, ownNote(0xa0),
                SessionStatus::completed),
            summaries[1], { 2 }, at(-4, 19), std::nullopt);
        // This pair is joined by the third assignment in cohorts(), so the session lands in cohort
        // 1, the cohort that owns the outcomes.
        log(session(at(-6, 18), demoSessionId(0xa2), menteeId(3), mentorId(5), ownNote(0xa2),
                SessionStatus::completed),
            summaries[2], { 1 }, at(-6, 20), std::nullopt);
    }

    void outcome(int n, const QString &title, const QString &description, bool active = true)
    {
        CohortOutcome o;
        o.id = id("0a600000", n);
        o.cohortId = cohortId(1);
        o.title = title;
        o.description = description;
        // Positions count from 0 while outcome numbers count from 1.
        o.position = n - 1;
        o.isActive = active;
        o.createdBy = mentorId(1);
        o.createdAt = ago(95);
        o.updatedAt = ago(95);
        m_set.outcomes.append(o);
    }

    // Copies the participants and the cohort from the session, so the log cannot disagree with it.
    // The outcome numbers are those passed to outcome(), turned into ids with the same prefix;
    // nothing checks that such an outcome exists.
    void log(const Session &s, const QString &summary, std::initializer_list<int> outcomes,
        Instant signedAt, std::optional<Instant> confirmedAt)
    {
        SessionLog entry;
        entry.id = id("0a700000", m_set.sessionLogs.size() + 1);
        entry.sessionId = s.id;
        entry.cohortId = s.cohortId;
        entry.mentorId = s.mentorId;
        entry.menteeId = s.menteeId;
        entry.summary = summary;
        entry.mentorSignedAt = signedAt;
        entry.menteeConfirmedAt = confirmedAt;
        QStringList outcomeIds;
        for (int n : outcomes)
            outcomeIds.append(id("0a600000", n));
        m_set.logOutcomes.insert(entry.id, outcomeIds);
        m_set.sessionLogs.append(entry);
    }

    // --- 10. consent ---

    void consent()
    {
        // Consent is dated to the creation of the profile. The fallback of 30 days ago would apply
        // to a profile without a creation time, but people() sets one on each.
        for (Profile &p : m_set.profiles)
            p.popiaConsentAt = p.createdAt.value_or(ago(30));

        const fixture_text::Institution &institution = fixture_text::institutions()[1];
        const QString name = fixture_text::unconsentedMenteeName();
        Profile p;
        p.id = id("a1000000", 0x301);
        p.role = UserRole::mentee;
        p.status = ProfileStatus::active;
        p.name = name;
        p.email = loweredJoined(name, QLatin1Char('.')) + QLatin1Char('@')
            + institution.studentMailDomain;
        p.institution = institution.name;
        p.province = fixture_text::homeProvince();
        p.createdAt = ago(1);
        // Appended after the loop above and therefore the one profile without a consent time.
        // Moving it earlier would give it one.
        m_set.profiles.append(p);
    }
};

FixtureSet FixtureSet::build(Instant now)
{
    // A new builder per call gives each set its own id counter and generator. The temporary is
    // emptied by populate() and then destroyed.
    return FixtureBuilder(now).populate();
}

// Finds a cohort in which both profiles are members, whatever their roles, and which is active,
// belongs to an active organisation and has not ended. Among several, one with an assignment
// between the two wins, then the more recently created. Start dates play no part.
std::optional<QString> FixtureSet::sharedCohortId(
    const QString &mentorId, const QString &menteeId, std::optional<Instant> asOf) const
{
    // End dates are calendar days, so the instant is turned into a South African date first. At
    // 23:00 UTC on 10 June it is already 11 June there, and a cohort ending on 10 June no longer
    // counts.
    const QDate day = Sast::dateOf(asOf ? asOf->toUtc() : m_now);

    QSet<QString> withMentor;
    QSet<QString> withMentee;
    for (const CohortMember &m : cohortMembers) {
        if (m.profileId == mentorId) withMentor.insert(m.cohortId);
        if (m.profileId == menteeId) withMentee.insert(m.cohortId);
    }
    if (withMentor.isEmpty() || withMentee.isEmpty()) return std::nullopt;

    QSet<QString> activeOrgs;
    for (const Organisation &o : organisations)
        if (o.isActive) activeOrgs.insert(o.id);
    // Cohorts in which these two are assigned to each other. They affect the ranking only; without
    // an assignment a shared membership is still enough.
    QSet<QString> matched;
    for (const CohortAssignment &a : assignments)
        if (a.mentorId == mentorId && a.menteeId == menteeId) matched.insert(a.cohortId);

    const Cohort *best = nullptr;
    // Strictly greater, so on a tie the cohort found first stays. A missing creation time counts
    // as now and thus ranks as newest. A matched cohort made 110 days ago beats an unmatched one
    // made 40 days ago; if both or neither were matched, the newer would win.
    auto ranksBefore = [&](const Cohort &a, const Cohort &b) {
        const bool aMatched = matched.contains(a.id);
        if (aMatched != matched.contains(b.id)) return aMatched;
        return a.createdAt.value_or(m_now) > b.createdAt.value_or(m_now);
    };
    for (const Cohort &c : cohorts) {
        if (!c.isActive || !activeOrgs.contains(c.orgId)) continue;
        // The end date is inclusive: a cohort ending today still counts, and one without an end
        // date does not expire.
        if (c.endDate && *c.endDate < day) continue;
        if (!withMentor.contains(c.id) || !withMentee.contains(c.id)) continue;
        if (!best || ranksBefore(c, *best)) best = &c;
    }
    if (!best) return std::nullopt;
    return best->id;
}

QString FixtureSet::demoAdminEmail()
{
    return loweredJoined(fixture_text::adminName(), QLatin1Char('.')) + QLatin1Char('@')
        + fixture_text::operatorMailDomain();
}
QString FixtureSet::demoMentorEmail()
{
    return fixture_text::demoMentorEmail();
}
QString FixtureSet::demoMenteeEmail()
{
    return fixture_text::demoMenteeEmail();
}
