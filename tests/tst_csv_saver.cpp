/*
 * Saves CSV texts through FileCsvSaver into temporary directories and then looks at what is on the
 * disk. A save gives back a task, which runTask carries through to its answer or its exception;
 * failureOf turns a RepositoryException into its message. The failure tests check both that
 * message and the directory listing, because a failed save must leave nothing behind. Each test
 * that saves makes its own directory, so the tests do not affect one another.
 */
#include "core/csv_saver.h"
#include "failures.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
// The letters outside ASCII make a wrong encoding show up in the bytes, and the \r\n line ends
// show whether the text is written unchanged.
const QString kCsv = QStringLiteral("date,mentor\r\nTue, 06 Jan 2026,Zo\u00EB Nd\u0101lo\r\n");

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // A file that is missing or cannot be read looks the same as an empty one, so tests that need
    // the difference also use entriesOf.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// The message a failed save ends with, or a null text when it did not fail that way.
QString failureOf(FileCsvSaver &saver, const QString &fileName, const QString &csv)
{
    // The call to save is inside the try as well, so a failure is caught whether it comes from the
    // call or from running the task. Other exceptions pass through.
    try {
        runTask(saver.save(fileName, csv));
    } catch (const RepositoryException &failure) {
        return failure.message();
    }
    return QString();
}

// Hidden entries are included so that a temporary file left over from a save would be seen.
QStringList entriesOf(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class CsvSaverTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesBomAndUtf8TextAndSaysWhere();
    void replacesAnExistingFileWhole();
    void createsAMissingDocumentsDirectory();
    void refusesNamesThatLeaveTheDirectory_data();
    void refusesNamesThatLeaveTheDirectory();
    void failedWriteLeavesNoFileAndReportsNoSuccess();
    void documentsPathThatIsAFileFails();
    void noteSaysWhereFilesGo();
};

void CsvSaverTest::writesBomAndUtf8TextAndSaysWhere()
{
    QTemporaryDir documents;
    QVERIFY(documents.isValid());
    FileCsvSaver saver(documents.path());

    const QString answer = runTask(saver.save(QStringLiteral("evidence-velmar-cs.csv"), kCsv));

    const QString path = documents.filePath(QStringLiteral("evidence-velmar-cs.csv"));
    // The answer shows the path with the separators of the platform, while Qt paths use forward
    // slashes.
    QCOMPARE(answer, QStringLiteral("Saved to ") + QDir::toNativeSeparators(path));
    const QByteArray bytes = contentsOf(path);
    QVERIFY(bytes.startsWith(kBom));
    QCOMPARE(bytes, kBom + kCsv.toUtf8());
    // The finished file must be the sole entry, with no temporary file beside it.
    QCOMPARE(entriesOf(documents.path()), QStringList { QStringLiteral("evidence-velmar-cs.csv") });
}

void CsvSaverTest::replacesAnExistingFileWhole()
{
    QTemporaryDir documents;
    const QString path = documents.filePath(QStringLiteral("evidence.csv"));
    {
        // The inner block closes the old file before the save replaces it. Its 4096 bytes are far
        // longer than the new 8, so a write that did not cut the file short would leave a tail of
        // x.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    FileCsvSaver saver(documents.path());

    runTask(saver.save(QStringLiteral("evidence.csv"), QStringLiteral("a,b\r\n")));

    QCOMPARE(contentsOf(path), kBom + QByteArray("a,b\r\n"));
}

void CsvSaverTest::createsAMissingDocumentsDirectory()
{
    QTemporaryDir root;
    // Neither home nor Documents exists, so the save has to create two levels.
    const QString documents = root.filePath(QStringLiteral("home/Documents"));
    FileCsvSaver saver(documents);

    // An empty text is still saved, as a file with just the three bytes of the mark.
    runTask(saver.save(QStringLiteral("evidence.csv"), QString()));

    QCOMPARE(contentsOf(documents + QStringLiteral("/evidence.csv")), kBom);
}

void CsvSaverTest::refusesNamesThatLeaveTheDirectory_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("parent") << "../evil.csv";
    // Backslashes and drive letters are refused on each platform the test runs on, even where they
    // are ordinary characters in a file name.
    QTest::newRow("parent with a backslash") << "..\\evil.csv";
    QTest::newRow("dot dot alone") << "..";
    // This name would stay inside the directory, but two dots in a row are refused wherever they
    // stand.
    QTest::newRow("dot dot inside") << "evidence..csv";
    QTest::newRow("sub-directory") << "sub/evil.csv";
    QTest::newRow("absolute") << "/tmp/evil.csv";
    QTest::newRow("windows absolute") << "C:\\evil.csv";
    QTest::newRow("drive relative") << "C:evil.csv";
    // The NUL is added as a QChar so that it becomes part of the name. System calls that take C
    // strings would stop there and see evil.csv.
    QTest::newRow("nul") << QStringLiteral("evil.csv") + QChar(0) + QStringLiteral(".txt");
    QTest::newRow("empty") << "";
}

void CsvSaverTest::refusesNamesThatLeaveTheDirectory()
{
    QFETCH(QString, fileName);
    QTemporaryDir root;
    const QString documents = root.filePath(QStringLiteral("Documents"));
    // The sub-directory exists beforehand, so "sub/evil.csv" must be refused for its name and not
    // because the path is missing.
    QVERIFY(QDir().mkpath(documents + QStringLiteral("/sub")));
    FileCsvSaver saver(documents);

    QCOMPARE(failureOf(saver, fileName, kCsv),
        QStringLiteral("The file could not be saved. Please try again."));

    // The listings cover the parent, the directory itself and sub, where the relative names would
    // have put a file.
    QCOMPARE(entriesOf(root.path()), QStringList { QStringLiteral("Documents") });
    QCOMPARE(entriesOf(documents), QStringList { QStringLiteral("sub") });
    QVERIFY(entriesOf(documents + QStringLiteral("/sub")).isEmpty());
}

void CsvSaverTest::failedWriteLeavesNoFileAndReportsNoSuccess()
{
    // A directory where the file should go: it cannot be replaced by a file.
    QTemporaryDir documents;
    QVERIFY(QDir(documents.path()).mkdir(QStringLiteral("evidence.csv")));
    FileCsvSaver saver(documents.path());

    QCOMPARE(failureOf(saver, QStringLiteral("evidence.csv"), kCsv),
        QStringLiteral("The file could not be saved. Please try again."));

    // A temporary file written before the failed replacement would appear here as a second entry.
    QCOMPARE(entriesOf(documents.path()), QStringList { QStringLiteral("evidence.csv") });
    QVERIFY(QFileInfo(documents.filePath(QStringLiteral("evidence.csv"))).isDir());
}

void CsvSaverTest::documentsPathThatIsAFileFails()
{
    QTemporaryDir root;
    const QString notADirectory = root.filePath(QStringLiteral("Documents"));
    {
        // Opening for writing is enough to create an empty file where the saver expects its
        // directory.
        QFile file(notADirectory);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    FileCsvSaver saver(notADirectory);

    QCOMPARE(failureOf(saver, QStringLiteral("evidence.csv"), kCsv),
        QStringLiteral("The file could not be saved. Please try again."));
    // The listing shows that the name is still there; the contents alone could not, since a
    // missing file reads as empty too.
    QCOMPARE(entriesOf(root.path()), QStringList { QStringLiteral("Documents") });
    QCOMPARE(contentsOf(notADirectory), QByteArray());
}

void CsvSaverTest::noteSaysWhereFilesGo()
{
    // The note is called on the class, so it can be shown before a saver exists.
    QCOMPARE(FileCsvSaver::note(),
        QStringLiteral("On this device the file is saved to the app documents folder, and "
                       "its path is shown here once it is saved."));
}

QTEST_GUILESS_MAIN(CsvSaverTest)
#include "tst_csv_saver.moc"
