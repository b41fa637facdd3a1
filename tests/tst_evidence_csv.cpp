/*
 * Checks the text that evidenceCsv produces for a mentee's sessions, comparing it as a whole
 * string, header and line ends included. The tests start from one sample session, change the
 * fields under test, pass the result through a helper that wraps it in a MenteeEvidence, and
 * compare with a hand-written line. Two of the tests are table driven: one for turning UTC
 * instants into local dates and times two hours ahead, one for quoting, guarding and stripping
 * text. The tests share no mutable state, so they can run in any order or singly.
 */
#include "evidence_csv.h"

#include <QTest>

namespace {

// The nine column names fix the field order that the expected lines follow, so a new or moved
// column means changing those lines too. The line end is part of the constant.
const QString kHeader = QStringLiteral(
    "date,time,mentor,status,minutes,outcomes,summary,mentor_signed,mentee_confirmed\r\n");

Instant utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return Instant::fromUtc(y, mo, d, h, mi);
}

// The id is derived from the title only at this point. A test that later assigns a new title
// leaves the id as it was, such as "out-A".
LoggedOutcome outcome(const QString &title)
{
    return LoggedOutcome { .id = QStringLiteral("out-") + title, .title = title };
}

// The completed 60-minute session of mentor M on Tuesday 6 January 2026 at 07:00 UTC, logged
// with outcomes A and B at 09:30 UTC and not yet confirmed.
EvidenceSession mockInterview()
{
    return EvidenceSession {
        .id = QStringLiteral("s-1"),
        .status = SessionStatus::completed,
        .scheduledAt = utc(2026, 1, 6, 7),
        .endsAt = utc(2026, 1, 6, 8),
        .endedAt = utc(2026, 1, 6, 8),
        .minutes = 60,
        .mentorName = QStringLiteral("M"),
        .log = EvidenceLog { .summary = QStringLiteral("Mock interview"),
            .mentorSignedAt = utc(2026, 1, 6, 9, 30),
            .menteeConfirmedAt = std::nullopt,
            .outcomes = { outcome(QStringLiteral("A")), outcome(QStringLiteral("B")) } },
    };
}

// Everything except the sessions keeps its default value, which makes the result the baseline for
// readsNothingButTheSessions.
QString csvOf(const QList<EvidenceSession> &sessions)
{
    MenteeEvidence evidence;
    evidence.sessions = sessions;
    return evidenceCsv(evidence);
}

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data only supplies rows
// to the test of the same name without that ending.
class EvidenceCsvTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void evidenceWithoutSessionsIsTheHeaderAlone();
    void writesTheMockInterviewLine();
    void writesSessionsInListOrderEachEndedByCrLf();
    void sessionWithoutLogEndsInFourEmptyFields();
    void confirmedRecordShowsTheConfirmationTime();
    void writesOtherStatusesByStoredText();
    void writesSastTime_data();
    void writesSastTime();
    void protectsTextFields_data();
    void protectsTextFields();
    void readsNothingButTheSessions();
};

void EvidenceCsvTest::evidenceWithoutSessionsIsTheHeaderAlone()
{
    QCOMPARE(csvOf({}), kHeader);
}

void EvidenceCsvTest::writesTheMockInterviewLine()
{
    // 07:00 and 09:30 UTC appear as 09:00 and 11:30. Dates hold a comma and are therefore quoted,
    // while the time range is not. The comma before the line end closes mentor_signed and leaves
    // mentee_confirmed empty.
    QCOMPARE(csvOf({ mockInterview() }),
        kHeader
            + QStringLiteral("\"Tue, 06 Jan 2026\",09:00 to 10:00,M,completed,60,A; B,"
                             "Mock interview,\"Tue, 06 Jan 2026 11:30\",\r\n"));
}

void EvidenceCsvTest::writesSessionsInListOrderEachEndedByCrLf()
{
    // The older session goes second in the list, so a writer that sorted by date would fail here.
    EvidenceSession earlier = mockInterview();
    earlier.scheduledAt = utc(2026, 1, 2, 7);
    earlier.endsAt = utc(2026, 1, 2, 8);
    earlier.log.reset();
    const QString csv = csvOf({ mockInterview(), earlier });
    QCOMPARE(csv,
        kHeader
            + QStringLiteral("\"Tue, 06 Jan 2026\",09:00 to 10:00,M,completed,60,A; B,"
                             "Mock interview,\"Tue, 06 Jan 2026 11:30\",\r\n"
                             "\"Fri, 02 Jan 2026\",09:00 to 10:00,M,completed,60,,,,"
                             "\r\n"));
}

void EvidenceCsvTest::sessionWithoutLogEndsInFourEmptyFields()
{
    EvidenceSession session = mockInterview();
    session.log.reset();
    // Nine fields need eight commas: four stand before the 60 and four after it, so the line keeps
    // its full width without a log.
    QCOMPARE(csvOf({ session }),
        kHeader + QStringLiteral("\"Tue, 06 Jan 2026\",09:00 to 10:00,M,completed,60,,,,\r\n"));

    // A log without outcomes leaves only the outcomes field empty.
    session = mockInterview();
    session.log->outcomes.clear();
    QCOMPARE(csvOf({ session }),
        kHeader
            + QStringLiteral("\"Tue, 06 Jan 2026\",09:00 to 10:00,M,completed,60,,"
                             "Mock interview,\"Tue, 06 Jan 2026 11:30\",\r\n"));
}

void EvidenceCsvTest::confirmedRecordShowsTheConfirmationTime()
{
    EvidenceSession session = mockInterview();
    // 22:05 UTC on 7 January is 00:05 on the 8th locally, so the stamp has to shift its date along
    // with its hour.
    session.log->menteeConfirmedAt = utc(2026, 1, 7, 22, 5);
    session.log->outcomes = { outcome(QStringLiteral("A")) };
    QCOMPARE(csvOf({ session }),
        kHeader
            + QStringLiteral("\"Tue, 06 Jan 2026\",09:00 to 10:00,M,completed,60,A,"
                             "Mock interview,\"Tue, 06 Jan 2026 11:30\","
                             "\"Thu, 08 Jan 2026 00:05\"\r\n"));
}

void EvidenceCsvTest::writesOtherStatusesByStoredText()
{
    EvidenceSession session = mockInterview();
    session.status = SessionStatus::noShow;
    session.minutes = 45;
    // Only endsAt moves, while endedAt stays at 08:00 UTC. The expected 09:45 therefore shows that
    // the range closes with endsAt.
    session.endsAt = utc(2026, 1, 6, 7, 45);
    session.log.reset();
    QCOMPARE(csvOf({ session }),
        kHeader + QStringLiteral("\"Tue, 06 Jan 2026\",09:00 to 09:45,M,no_show,45,,,,\r\n"));
}

// The column names and types must match the QFETCH calls in writesSastTime. Dates are given here
// without quotes, which the test adds. The end of each range is one hour after the start.
void EvidenceCsvTest::writesSastTime_data()
{
    QTest::addColumn<Instant>("start");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::newRow("late evening is the next day") << utc(2026, 1, 5, 23, 30) << "Tue, 06 Jan 2026"
                                                  << "01:30 to 02:30";
    QTest::newRow("new year") << utc(2025, 12, 31, 22) << "Thu, 01 Jan 2026"
                              << "00:00 to 01:00";
    QTest::newRow("leap day on a Sunday") << utc(2032, 2, 29, 8, 5) << "Sun, 29 Feb 2032"
                                          << "10:05 to 11:05";
    // July gets the same two-hour shift as the January rows: 13:59 becomes 15:59.
    QTest::newRow("Saturday in winter without daylight saving")
        << utc(2026, 7, 18, 13, 59) << "Sat, 18 Jul 2026"
        << "15:59 to 16:59";
    QTest::newRow("Monday in spring") << utc(2026, 3, 9, 5) << "Mon, 09 Mar 2026"
                                      << "07:00 to 08:00";
    // 09:15:59 UTC must give 11:15, so seconds are cut off and not rounded up.
    QTest::newRow("Wednesday with seconds dropped")
        << utc(2026, 9, 30, 9, 15).addSecs(59) << "Wed, 30 Sep 2026"
        << "11:15 to 12:15";
    // The range crosses midnight, yet the line carries only the date of its start. The start also
    // lies before 1970, where rounding towards zero would pick the wrong day.
    QTest::newRow("before the epoch") << utc(1969, 12, 31, 21, 30) << "Wed, 31 Dec 1969"
                                      << "23:30 to 00:30";
    // The same microseconds with false as the second argument must still print as 10:00 UTC does,
    // at 12:00.
    QTest::newRow("read as local time")
        << Instant::fromMicros(utc(2026, 11, 2, 10).micros(), false) << "Mon, 02 Nov 2026"
        << "12:00 to 13:00";
}

void EvidenceCsvTest::writesSastTime()
{
    QFETCH(Instant, start);
    QFETCH(QString, date);
    QFETCH(QString, time);
    EvidenceSession session = mockInterview();
    session.scheduledAt = start;
    session.endsAt = start.addHours(1);
    // Both signatures reuse the start, so one row checks the date column, the time range and the
    // two stamps together.
    session.log->mentorSignedAt = start;
    session.log->menteeConfirmedAt = start;
    // The first five characters of the range are its start, so "01:30 to 02:30" gives the stamp
    // "Tue, 06 Jan 2026 01:30" inside quotes.
    const QString stamp
        = QLatin1Char('"') + date + QLatin1Char(' ') + time.left(5) + QLatin1Char('"');
    QCOMPARE(csvOf({ session }),
        kHeader + QLatin1Char('"') + date + QLatin1String("\",") + time
            + QLatin1String(",M,completed,60,A; B,Mock interview,") + stamp + QLatin1Char(',')
            + stamp + QLatin1String("\r\n"));
}

// Each row names the field to fill, the stored text and the exact field text expected, including
// any quotes. A leading =, +, -, @, tab or carriage return gets an apostrophe, because
// spreadsheets may read such text as a formula. A comma, double quote or line break puts the field
// in quotes.
void EvidenceCsvTest::protectsTextFields_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");

    QTest::newRow("summary starting with =") << "summary"
                                             << "=SUM(A1)"
                                             << "'=SUM(A1)";
    QTest::newRow("summary starting with +") << "summary"
                                             << "+27 82 555"
                                             << "'+27 82 555";
    QTest::newRow("summary starting with a tab") << "summary"
                                                 << "\tnote"
                                                 << "'\tnote";
    // Only the very first character counts, so a blank ahead of the sign leaves the text
    // unchanged.
    QTest::newRow("blank before =") << "summary"
                                    << " =SUM(A1)"
                                    << " =SUM(A1)";
    QTest::newRow("= later on") << "summary"
                                << "1=1"
                                << "1=1";
    QTest::newRow("comma") << "summary"
                           << "CV, cover letter"
                           << "\"CV, cover letter\"";
    QTest::newRow("double quotes") << "summary"
                                   << "Said \"ready\""
                                   << "\"Said \"\"ready\"\"\"";
    QTest::newRow("line feed") << "summary"
                               << "One\nTwo"
                               << "\"One\nTwo\"";
    QTest::newRow("carriage return inside") << "summary"
                                            << "One\r\nTwo"
                                            << "\"One\r\nTwo\"";
    QTest::newRow("starting with carriage return") << "summary"
                                                   << "\rTwo"
                                                   << "\"'\rTwo\"";
    // The apostrophe is added before quoting and so ends up inside the quotes, while the inner
    // quotes are doubled.
    QTest::newRow("apostrophe inside the quotes") << "summary"
                                                  << "=HYPERLINK(\"x\",1)"
                                                  << "\"'=HYPERLINK(\"\"x\"\",1)\"";
    QTest::newRow("empty summary") << "summary"
                                   << ""
                                   << "";
    QTest::newRow("mentor starting with -") << "mentor"
                                            << "-Thabo"
                                            << "'-Thabo";
    QTest::newRow("mentor starting with @") << "mentor"
                                            << "@thabo"
                                            << "'@thabo";
    QTest::newRow("mentor starting with a letter") << "mentor"
                                                   << "Thabo-Lee"
                                                   << "Thabo-Lee";
    QTest::newRow("mentor with a comma") << "mentor"
                                         << "Nkosi, T"
                                         << "\"Nkosi, T\"";
    QTest::newRow("first outcome starting with =") << "outcomes"
                                                   << "=A"
                                                   << "'=A; B";
    // The guard looks at the joined field and not at each outcome: "A; =B" starts with A and stays
    // as it is.
    QTest::newRow("later outcome starting with =") << "second outcome"
                                                   << "=B"
                                                   << "A; =B";
    QTest::newRow("outcome with a comma") << "outcomes"
                                          << "Plan, act"
                                          << "\"Plan, act; B\"";
    // A text saved by another client may hold what no field here stores.
    QTest::newRow("control characters left out")
        << "summary" << QStringLiteral("Bell\u0007 and\u0001 escape\u001B\u007F")
        << "Bell and escape";
    QTest::newRow("C1 controls left out") << "summary" << QStringLiteral("x\u0085y\u009B") << "xy";
    QTest::newRow("right-to-left override left out, Arabic kept")
        << "mentor" << QStringLiteral("\u202E\u0623\u062D\u0645\u062F\u202C")
        << QStringLiteral("\u0623\u062D\u0645\u062F");
    QTest::newRow("isolates left out")
        << "summary" << QStringLiteral("\u2067x\u2069 \u2066y\u2068") << "x y";
    // The zero-width joiner U+200D must survive, or the emoji would fall apart into two. Stripping
    // all invisible format characters would break this row.
    QTest::newRow("emoji with a joiner kept")
        << "summary" << QStringLiteral("\U0001F469\u200D\U0001F4BB done")
        << QStringLiteral("\U0001F469\u200D\U0001F4BB done");
    // Stripping has to come before the guard. Checked the other way round, the text would start
    // with U+0001, pass unguarded and then be written starting with =.
    QTest::newRow("a formula behind a control character is guarded")
        << "summary" << QStringLiteral("\u0001=SUM(A1)") << "'=SUM(A1)";
}

// Only the expected piece for the chosen column is replaced, so the row also proves that the
// neighbouring fields stay untouched.
void EvidenceCsvTest::protectsTextFields()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, written);
    EvidenceSession session = mockInterview();
    QString mentor = QStringLiteral("M");
    QString outcomes = QStringLiteral("A; B");
    QString summary = QStringLiteral("Mock interview");
    if (column == QLatin1String("mentor")) {
        session.mentorName = value;
        mentor = written;
    } else if (column == QLatin1String("summary")) {
        session.log->summary = value;
        summary = written;
    } else if (column == QLatin1String("outcomes")) {
        // For both outcome columns the written text is the whole joined field, such as "'=A; B",
        // because the other outcome keeps its title.
        session.log->outcomes[0].title = value;
        outcomes = written;
    } else {
        session.log->outcomes[1].title = value;
        outcomes = written;
    }
    QCOMPARE(csvOf({ session }),
        kHeader + QStringLiteral("\"Tue, 06 Jan 2026\",09:00 to 10:00,") + mentor
            + QStringLiteral(",completed,60,") + outcomes + QLatin1Char(',') + summary
            + QStringLiteral(",\"Tue, 06 Jan 2026 11:30\",\r\n"));
}

void EvidenceCsvTest::readsNothingButTheSessions()
{
    MenteeEvidence evidence;
    // These values would be easy to spot in the output: one would need an apostrophe, the next
    // quotes. The outcomes set below belong to the evidence itself and are separate from those in
    // a session's log.
    evidence.cohort.name = QStringLiteral("=cmd");
    evidence.mentee.name = QStringLiteral("Thabo, Nkosi");
    evidence.outcomes = {
        EvidenceOutcome { .id = QStringLiteral("o"), .title = QStringLiteral("X") },
    };
    evidence.sessions = { mockInterview() };
    QCOMPARE(evidenceCsv(evidence), csvOf({ mockInterview() }));
}

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc include
// after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(EvidenceCsvTest)
#include "tst_evidence_csv.moc"
