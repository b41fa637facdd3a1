// The evidence page without a window, over a scripted repository: the file name's slugs
// (hostile names included), the header and totals, the outcome rows and session cards, the
// back path by role, and saving the CSV through the fake saver and through the desktop's
// saver on a temporary folder, with the failure banner.
#include "core/csv_saver.h"
#include "evidence_csv.h"
#include "failures.h"
#include "screens/shared/evidence_screen.h"
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// This is later than the evidence's own generatedAt of 07:05 UTC. A page that printed the clock
// instead of that field would show 11:30 SAST, not the 09:05 the header test expects.
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

PersonSummary person(const QString &id, const QString &name)
{
    PersonSummary p;
    p.id = id;
    p.name = name;
    return p;
}

// The slot is fixed at 07:00 to 08:00 UTC, which the cards show as 09:00 to 10:00. The minutes are
// passed separately, so a missed session can keep the slot and still count 0. The log stays empty
// unless the caller sets one.
EvidenceSession session(const QString &id, SessionStatus status, qint64 minutes)
{
    EvidenceSession s;
    s.id = id;
    s.status = status;
    s.scheduledAt = Instant::fromUtc(2026, 1, 2, 7, 0);
    s.endsAt = Instant::fromUtc(2026, 1, 2, 8, 0);
    s.minutes = minutes;
    s.mentorName = QStringLiteral("Thandi Mokoena");
    return s;
}

// Two sessions: a completed one with a confirmed record holding a formula-like summary, and
// a missed one without a record.
MenteeEvidence evidenceOf(const QString &menteeName, const QString &cohortName)
{
    MenteeEvidence e;
    e.generatedAt = Instant::fromUtc(2026, 1, 6, 7, 5);
    e.cohort.id = QStringLiteral("c1");
    e.cohort.name = cohortName;
    e.cohort.orgName = QStringLiteral("Ubuntu Futures");
    e.mentee = person(QStringLiteral("m1"), menteeName);
    e.mentors = { person(QStringLiteral("t1"), QStringLiteral("Thandi Mokoena")) };
    // The totals are given by hand and not added up from the sessions: 90 minutes here, while the
    // one completed session below has 60.
    e.totals = { 1, 1, 1, 90 };
    // The fourth value is the opposite of the "archived" role: true for "CV ready" reads as not
    // archived. The last one is the count behind the pill, so 1 gives "1 confirmed" and 0 gives
    // "Not yet shown".
    e.outcomes = { { QStringLiteral("o1"), QStringLiteral("CV ready"), 0, true, 1 },
        { QStringLiteral("o2"), QStringLiteral("Presents to a panel"), 1, false, 0 } };
    EvidenceSession done = session(QStringLiteral("s1"), SessionStatus::completed, 60);
    EvidenceLog log;
    // The leading equals sign and the inner quotes test two CSV rules at once: the formula guard
    // and the doubling of quotes.
    log.summary = QStringLiteral("=HYPERLINK(\"http://x\") and a CV review");
    log.mentorSignedAt = Instant::fromUtc(2026, 1, 2, 9, 0);
    log.menteeConfirmedAt = Instant::fromUtc(2026, 1, 3, 10, 15);
    log.outcomes = { { QStringLiteral("o1"), QStringLiteral("CV ready"), 0, true } };
    done.log = log;
    // Tests pick the sessions by position, at(0) for the completed one and at(1) for the missed
    // one, so this order must stay.
    e.sessions = { done, session(QStringLiteral("s2"), SessionStatus::noShow, 0) };
    return e;
}

// Sets up what a state needs before it is built: clock, fakes, signed-in viewer and route. A test
// that builds a state declares its scope first, so the state is destroyed before the services it
// uses.
struct EvidenceScope : ScreenScope
{
    explicit EvidenceScope(const Profile &viewer, CsvSaver *saver = nullptr)
    {
        at(kNow).fakes(Fake::messages | Fake::dialogs | Fake::clock | Fake::csvSaver);
        // A saver passed in takes the place of the fake one, so this comes after fakes() and
        // before start(). The pointer is borrowed, and the caller's saver must outlive the scope.
        if (saver) csvSaverTo(*saver);
        // The path carries the same ids, c1 and m1, that loaded() sets on the state.
        signedIn(viewer).on(QStringLiteral("/cohorts/c1/evidence/m1")).start();
    }

    // A member initializer runs before the constructor's body, so the repository is already there
    // when start() is called.
    FakeRepository &repository = own<FakeRepository>();
};

// Runs one whole load and hands back the finished state. The repository's answer has to be
// scripted before this is called, because the load takes place inside it.
std::unique_ptr<EvidenceScreenState> loaded()
{
    auto state = std::make_unique<EvidenceScreenState>();
    state->setCohortId(QStringLiteral("c1"));
    state->setMenteeId(QStringLiteral("m1"));
    // Both ids must be set by now, since the load passes them on to the repository, cohort first
    // and mentee second.
    runTask(state->view()->doReload());
    return state;
}

// Reads one role from each row as text. Booleans come out as "true" or "false", which is why the
// archived flags are compared with strings.
QStringList texts(const QAbstractItemModel &model, const QByteArray &role)
{
    // roleNames() maps numbers to names, so the search goes backwards. A name the model does not
    // have gives -1.
    const int key = model.roleNames().key(role, -1);
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.data(model.index(row, 0), key).toString());
    return out;
}

} // namespace

// The class has no members: whatever a test needs it builds itself, so the tests can run alone or
// in another order. Qt calls a slot once for each row its "_data" partner adds, and the column
// names there must match those in QFETCH and QTEST.
class EvidenceScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slugKeepsOnlyLettersAndDigits_data();
    void slugKeepsOnlyLettersAndDigits();
    void headerShowsTheMenteeProgrammeAndTotals();
    void mentorLineFollowsTheNumberOfMentors_data();
    void mentorLineFollowsTheNumberOfMentors();
    void hoursAreWholeOrOneDecimal_data();
    void hoursAreWholeOrOneDecimal();
    void outcomeRowsShowCoverageAndArchived();
    void sessionCardsShowRecordsAndSignOffs();
    void backPathFollowsTheRole_data();
    void backPathFollowsTheRole();
    void downloadSavesTheCsvOfWhatIsShown();
    void failedSaveShowsTheBannerAndClearsTheSavedText();
    void hostileNamesStayInsideTheDocumentsFolder_data();
    void hostileNamesStayInsideTheDocumentsFolder();
};

// The rows fix these rules: letters are lowered, a run of other characters becomes one dash,
// dashes at the ends go, and the result is cut at kSlugLimit. The last row is one character too
// long, "b…b-c"; cutting it leaves a final dash, which is dropped, so the slug ends up one short
// of the limit.
void EvidenceScreenTest::slugKeepsOnlyLettersAndDigits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("slug");

    QTest::newRow("punctuation runs") << "2026 Intake: Data & AI"
                                      << "2026-intake-data-ai";
    QTest::newRow("apostrophes and hyphens") << "Lerato O'Neil - Nkosi"
                                             << "lerato-o-neil-nkosi";
    QTest::newRow("nothing at the ends") << "  --Career Launch!! "
                                         << "career-launch";
    // Accented letters are not turned into plain ones. The "ë" and the space after it form one
    // run, hence a single dash between "zo" and "m".
    QTest::newRow("accented letters") << "Zoë Müller"
                                      << "zo-m-ller";
    // A name can leave nothing at all, so whatever builds on a slug must cope with an empty one.
    QTest::newRow("only punctuation") << " &&: "
                                      << "";
    QTest::newRow("path parts") << "../../etc/passwd"
                                << "etc-passwd";
    QTest::newRow("back slashes and drive") << "C:\\Users\\x"
                                            << "c-users-x";
    // The zero character is added as a QChar and text follows it, so code that stopped at a zero
    // would lose the "d".
    QTest::newRow("control characters")
        << QStringLiteral("a\tb\nc") + QChar(0) + QStringLiteral("d") << "a-b-c-d";
    QTest::newRow("very long") << QString(300, QLatin1Char('a'))
                               << QString(EvidenceScreenState::kSlugLimit, QLatin1Char('a'));
    // Cut at the limit, a dash left at the end goes too.
    QTest::newRow("cut before a dash")
        << QString(EvidenceScreenState::kSlugLimit - 1, QLatin1Char('b')) + QStringLiteral(" c")
        << QString(EvidenceScreenState::kSlugLimit - 1, QLatin1Char('b'));
}

void EvidenceScreenTest::slugKeepsOnlyLettersAndDigits()
{
    QFETCH(QString, name);
    QTEST(EvidenceScreenState::slug(name), "slug");
}

void EvidenceScreenTest::headerShowsTheMenteeProgrammeAndTotals()
{
    EvidenceScope scope(MockFixtures::mentor());
    // The answer must be in place before loaded(), which asks for it straight away.
    scope.repository.scripts.menteeEvidence.answer(
        evidenceOf(QStringLiteral("Lerato Nkosi"), QStringLiteral("2026 Intake: Data & AI")));
    const auto state = loaded();
    // Comparing the whole list also catches the two ids being swapped.
    QCOMPARE(scope.repository.scripts.menteeEvidence.arguments(), (QStringList { "c1", "m1" }));
    QCOMPARE(state->menteeName(), QStringLiteral("Lerato Nkosi"));
    QCOMPARE(state->cohortLine(), QStringLiteral("2026 Intake: Data & AI · Ubuntu Futures"));
    QCOMPARE(state->mentorLine(), QStringLiteral("Mentor Thandi Mokoena"));
    // 07:05 UTC is 09:05 in South Africa. The time comes from the evidence and not from the
    // scope's clock.
    QCOMPARE(state->generatedLine(), QStringLiteral("Generated Tue, 6 Jan 2026 09:05 SAST"));
    QCOMPARE(state->completedValue(), QStringLiteral("1"));
    QCOMPARE(state->loggedValue(), QStringLiteral("1"));
    QCOMPARE(state->confirmedValue(), QStringLiteral("1"));
    // The label takes just the first name, while the heading shows the full one.
    QCOMPARE(state->confirmedLabel(), QStringLiteral("Confirmed by Lerato"));
    // The name joins the mentee's slug, "lerato-nkosi", and the programme's,
    // "2026-intake-data-ai", behind a fixed prefix.
    QCOMPARE(state->fileName(), QStringLiteral("evidence-lerato-nkosi-2026-intake-data-ai.csv"));
}

// With no mentors the line is empty, without a lone "Mentor". The word turns plural from two names
// on.
void EvidenceScreenTest::mentorLineFollowsTheNumberOfMentors_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("line");
    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("one") << QStringList { "Thandi Mokoena" } << "Mentor Thandi Mokoena";
    QTest::newRow("two") << QStringList { "Thandi Mokoena", "Sipho Dlamini" }
                         << "Mentors Thandi Mokoena, Sipho Dlamini";
}

void EvidenceScreenTest::mentorLineFollowsTheNumberOfMentors()
{
    QFETCH(QStringList, names);
    MenteeEvidence e = evidenceOf(QStringLiteral("Lerato Nkosi"), QStringLiteral("Career Launch"));
    // The fixture's own mentor has to go first, or the "none" row would still have one.
    e.mentors.clear();
    for (const QString &name : names)
        e.mentors.append(person(name, name));
    EvidenceScope scope(MockFixtures::mentor());
    scope.repository.scripts.menteeEvidence.answer(e);
    // The state lives only until the end of this statement, which is long enough for the
    // comparison.
    QTEST(loaded()->mentorLine(), "line");
}

// Minutes are divided by 60, and a whole result drops its decimal: 90 gives "1.5" and 120 gives
// "2", not "2.0".
void EvidenceScreenTest::hoursAreWholeOrOneDecimal_data()
{
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("hours");
    // The LL suffix matters: Qt Test checks a value's type against its column, and a plain int
    // would not match qint64.
    QTest::newRow("90 minutes") << 90LL << "1.5";
    QTest::newRow("120 minutes") << 120LL << "2";
    QTest::newRow("none") << 0LL << "0";
}

void EvidenceScreenTest::hoursAreWholeOrOneDecimal()
{
    QFETCH(qint64, minutes);
    MenteeEvidence e = evidenceOf(QStringLiteral("Lerato Nkosi"), QStringLiteral("Career Launch"));
    // Just the total changes. The completed session still says 60 minutes, so the expected hours
    // can come from nowhere but the totals.
    e.totals.completedMinutes = minutes;
    EvidenceScope scope(MockFixtures::mentor());
    scope.repository.scripts.menteeEvidence.answer(e);
    QTEST(loaded()->hoursValue(), "hours");
}

void EvidenceScreenTest::outcomeRowsShowCoverageAndArchived()
{
    EvidenceScope scope(MockFixtures::mentor());
    scope.repository.scripts.menteeEvidence.answer(
        evidenceOf(QStringLiteral("Lerato Nkosi"), QStringLiteral("Career Launch")));
    const auto state = loaded();
    QCOMPARE(
        texts(*state->outcomes(), "title"), (QStringList { "CV ready", "Presents to a panel" }));
    QCOMPARE(
        texts(*state->outcomes(), "pillText"), (QStringList { "1 confirmed", "Not yet shown" }));
    QCOMPARE(texts(*state->outcomes(), "pillTone"), (QStringList { "success", "neutral" }));
    QCOMPARE(texts(*state->outcomes(), "archived"), (QStringList { "false", "true" }));
}

// sessionOf() is static and takes everything it needs as arguments, so this test works without a
// scope, a repository or a load.
void EvidenceScreenTest::sessionCardsShowRecordsAndSignOffs()
{
    const MenteeEvidence e
        = evidenceOf(QStringLiteral("Lerato Nkosi"), QStringLiteral("Career Launch"));
    // The second argument is the name used in the confirmation line.
    EvidenceSessionItem done
        = EvidenceScreenState::sessionOf(e.sessions.at(0), QStringLiteral("Lerato"));
    QCOMPARE(done.dateText, QStringLiteral("Fri, 2 Jan 2026"));
    QCOMPARE(done.rangeText, QStringLiteral("09:00 to 10:00"));
    QCOMPARE(done.status, QStringLiteral("completed"));
    QCOMPARE(done.withLine, QStringLiteral("With Thandi Mokoena · 60 min"));
    QCOMPARE(done.hasRecord, true);
    QCOMPARE(done.outcomeTitles, QStringList { "CV ready" });
    // The mentor signed at 09:00 UTC and the mentee confirmed at 10:15 UTC the next day; both are
    // shown two hours later.
    QCOMPARE(done.signedLine, QStringLiteral("Signed by mentor on Fri, 2 Jan 2026 11:00"));
    QCOMPARE(done.confirmed, true);
    QCOMPARE(done.confirmLine, QStringLiteral("Confirmed by Lerato on Sat, 3 Jan 2026 12:15"));

    // This is a copy, so clearing its confirmation leaves the fixture as it was for the checks
    // further down.
    EvidenceSession waiting = e.sessions.at(0);
    waiting.log->menteeConfirmedAt.reset();
    done = EvidenceScreenState::sessionOf(waiting, QStringLiteral("Lerato"));
    QCOMPARE(done.confirmed, false);
    QCOMPARE(done.confirmLine, QStringLiteral("Waiting for Lerato to confirm"));

    const EvidenceSessionItem missed
        = EvidenceScreenState::sessionOf(e.sessions.at(1), QStringLiteral("Lerato"));
    // With 0 minutes the length is left out of the line, not shown as "0 min".
    QCOMPARE(missed.withLine, QStringLiteral("With Thandi Mokoena"));
    QCOMPARE(missed.hasRecord, false);
    QCOMPARE(missed.noRecordText, QStringLiteral("No record: the session did not take place."));

    // A completed session without a log reads differently from a missed one: its record may still
    // come, so the text depends on the status as well as on the missing log.
    EvidenceSession unrecorded = e.sessions.at(0);
    unrecorded.log.reset();
    QCOMPARE(EvidenceScreenState::sessionOf(unrecorded, QStringLiteral("Lerato")).noRecordText,
        QStringLiteral("No record yet."));
}

void EvidenceScreenTest::backPathFollowsTheRole_data()
{
    QTest::addColumn<Profile>("viewer");
    QTest::addColumn<QString>("path");
    QTest::newRow("mentor") << MockFixtures::mentor() << "/mentees";
    QTest::newRow("mentee") << MockFixtures::mentee() << "/profile";
    QTest::newRow("administrator") << MockFixtures::admin() << "/organisations";
}

void EvidenceScreenTest::backPathFollowsTheRole()
{
    QFETCH(Profile, viewer);
    EvidenceScope scope(viewer);
    // Nothing is loaded here: the path follows from the signed-in viewer alone. The route is the
    // same in each row, so the role makes the difference.
    EvidenceScreenState state;
    QTEST(state.backPath(), "path");
}

void EvidenceScreenTest::downloadSavesTheCsvOfWhatIsShown()
{
    EvidenceScope scope(MockFixtures::mentor());
    const MenteeEvidence e
        = evidenceOf(QStringLiteral("Lerato Nkosi"), QStringLiteral("Career Launch"));
    scope.repository.scripts.menteeEvidence.answer(e);
    const auto state = loaded();
    QList<bool> savingSeen;
    // The connection is made before the download so that the busy phase is seen. The check for
    // false after the save could not tell a finished save from one that never reported being busy.
    QObject::connect(state->actions(), &ActionRunner::busyChanged, state.get(),
        [&] { savingSeen.append(state->actions()->busy()); });

    runTask(state->doDownload());
    QCOMPARE(scope.csvSaver.saved.size(), 1);
    QCOMPARE(scope.csvSaver.saved.at(0).fileName,
        QStringLiteral("evidence-lerato-nkosi-career-launch.csv"));
    // The saved text must equal what evidenceCsv() makes of the very evidence the repository
    // answered with.
    QCOMPARE(scope.csvSaver.saved.at(0).csv, evidenceCsv(e));
    // A summary a spreadsheet would run as a formula is written as plain text.
    QVERIFY(scope.csvSaver.saved.at(0).csv.contains(
        QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\") and a CV review\"")));
    QCOMPARE(state->savedText(),
        QStringLiteral("Saved to /home/tester/Documents/evidence-lerato-nkosi-career-launch.csv"));
    QCOMPARE(state->saveError(), QString());
    QCOMPARE(state->actions()->busy(), false);
    QVERIFY(savingSeen.contains(true));
    // Saving reads nothing new.
    QCOMPARE(scope.repository.scripts.menteeEvidence.calls(), 1);
}

void EvidenceScreenTest::failedSaveShowsTheBannerAndClearsTheSavedText()
{
    EvidenceScope scope(MockFixtures::mentor());
    scope.repository.scripts.menteeEvidence.answer(
        evidenceOf(QStringLiteral("Lerato Nkosi"), QStringLiteral("Career Launch")));
    const auto state = loaded();
    // A first good save is needed, or there would be no saved text for the failure to clear.
    runTask(state->doDownload());
    QVERIFY(!state->savedText().isEmpty());

    // Whatever the failure says, the panel says the same.
    scope.csvSaver.failure = std::make_exception_ptr(std::runtime_error("disk full"));
    runTask(state->doDownload());
    // The saved text and the error exclude each other, so an old path cannot stand beside a
    // failure.
    QCOMPARE(state->savedText(), QString());
    QCOMPARE(state->saveError(), QStringLiteral("The file could not be saved. Please try again."));
    QCOMPARE(state->actions()->busy(), false);
    // The failure is told in the page's banner and not a second time as a message.
    QCOMPARE(scope.messages.shown, QStringList());

    // The next good save replaces the banner.
    scope.csvSaver.failure = nullptr;
    runTask(state->doDownload());
    QCOMPARE(state->saveError(), QString());
    QVERIFY(!state->savedText().isEmpty());
}

// The names go in as the mentee's and the programme's, the two parts the file name is made from.
// "../../.." leaves an empty slug, so one part can vanish altogether.
void EvidenceScreenTest::hostileNamesStayInsideTheDocumentsFolder_data()
{
    QTest::addColumn<QString>("mentee");
    QTest::addColumn<QString>("cohort");
    QTest::newRow("path climbing") << "../../.."
                                   << "../etc/passwd";
    QTest::newRow("separators and drive") << "C:\\Windows\\x"
                                          << "/tmp/evil";
    QTest::newRow("control characters")
        << QStringLiteral("Le\u0001rato\r\n") + QChar(0) << QStringLiteral("\tCareer\u007f");
    // The 400 plain letters test the cut at the limit. The 400 accented ones are a single run of
    // characters that a slug does not keep.
    QTest::newRow("very long") << QString(400, QLatin1Char('L'))
                               << QString(400, QChar(0x00e9)) + QStringLiteral("x");
}

void EvidenceScreenTest::hostileNamesStayInsideTheDocumentsFolder()
{
    QFETCH(QString, mentee);
    QFETCH(QString, cohort);
    const MenteeEvidence e = evidenceOf(mentee, cohort);

    // Through the fake saver: the name asked for is a plain file name.
    {
        // The braces end this scope before the next part sets up its own.
        EvidenceScope scope(MockFixtures::mentor());
        scope.repository.scripts.menteeEvidence.answer(e);
        const auto state = loaded();
        runTask(state->doDownload());
        QCOMPARE(scope.csvSaver.saved.size(), 1);
        const QString name = scope.csvSaver.saved.at(0).fileName;
        // The pattern leaves no room for separators, drive colons, control characters or a dot
        // outside the ending. The star also admits a name whose slugs are empty.
        QVERIFY2(QRegularExpression(QStringLiteral("^evidence-[a-z0-9-]*\\.csv$"))
                     .match(name)
                     .hasMatch(),
            qPrintable(name));
        QVERIFY(!name.contains(QLatin1String("..")));
    }
    // Through the desktop's saver: the file lands in the folder, with the byte-order mark.
    {
        QTemporaryDir documents;
        QVERIFY(documents.isValid());
        // The test never creates this subfolder, so the saver has to do it.
        const QString folder = documents.filePath(QStringLiteral("Documents"));
        // Declared before the scope, the saver is destroyed after it and stays valid for as long
        // as the scope points to it.
        FileCsvSaver saver(folder);
        EvidenceScope scope(MockFixtures::mentor(), &saver);
        scope.repository.scripts.menteeEvidence.answer(e);
        const auto state = loaded();
        runTask(state->doDownload());
        QCOMPARE(state->saveError(), QString());
        const QStringList files = QDir(folder).entryList(QDir::Files);
        // Exactly one file may be there, under the same name the page shows.
        QCOMPARE(files, QStringList { state->fileName() });
        // A name that climbed one level up would leave its file here, beside the folder.
        QCOMPARE(QDir(documents.path()).entryList(QDir::Files), QStringList());
        // The path is shown with the platform's own separators, so the expected text is converted
        // as well.
        QCOMPARE(state->savedText(),
            QStringLiteral("Saved to ")
                + QDir::toNativeSeparators(QDir(folder).filePath(files.first())));
        QFile file(QDir(folder).filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // These three bytes are the UTF-8 byte-order mark. evidenceCsv() does not write it; the
        // saver puts it in front.
        QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF") + evidenceCsv(e).toUtf8());
    }
}

// The guiless main creates no GUI application, so this test needs no display or platform plugin.
QTEST_GUILESS_MAIN(EvidenceScreenTest)
#include "tst_evidence_screen.moc"
