// The evidence road walked through the whole application on the offscreen platform over the
// demo backend at a fixed "now": the demo mentor opens a mentee who shares a programme with
// them, reads the mentee's progress, opens the evidence from the programme card and saves
// the CSV, which lands in the documents folder holding the byte-order mark and exactly the
// evidence CSV of that programme.
#include "app.h"
#include "clock.h"
#include "core/csv_saver.h"
#include "evidence_csv.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/qml_harness.h"
#include "support/run_task.h"
#include "tandrel_repository.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

constexpr auto textOf = &AppWindowDriver::textOf;

} // namespace

class EvidenceRoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void mentorSavesAMenteesEvidence_data();
    void mentorSavesAMenteesEvidence();

private:
    FixedClock m_clock { AppWindowDriver::demoNow() };
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
};

void EvidenceRoadTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The road runs over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void EvidenceRoadTest::cleanup()
{
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void EvidenceRoadTest::mentorSavesAMenteesEvidence_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("expanded") << QSize(1280, 900);
    QTest::newRow("compact") << QSize(390, 844);
}

void EvidenceRoadTest::mentorSavesAMenteesEvidence()
{
    QFETCH(QSize, size);
    QTemporaryDir documents;
    QVERIFY(documents.isValid());
    FileCsvSaver saver(documents.path());
    AppServices services;
    services.clock = &m_clock;
    services.csvSaver = &saver;
    m_app = startWholeApp(QStringLiteral("tandrel://start/mentees?demo=mentor"), size, services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    QTRY_COMPARE(road.topScreen(), QStringLiteral("MenteesScreen"));

    // The first mentee card that offers evidence: the pair shares a programme.
    QQuickItem *card = nullptr;
    QTRY_VERIFY(!road.allNamed(QStringLiteral("menteeCard")).isEmpty());
    for (QQuickItem *candidate : road.allNamed(QStringLiteral("menteeCard")))
        if (road.named(QStringLiteral("evidenceButton"), candidate)) {
            card = candidate;
            break;
        }
    QVERIFY(card);
    const QString name = card->property("name").toString();
    const QString menteeId = card->property("menteeId").toString();
    const QString cohortId = card->property("cohortId").toString();
    const QString firstName = name.section(QLatin1Char(' '), 0, 0);
    // The cards are laid out once the page has settled.
    QTRY_VERIFY(card->width() > 0);
    QVERIFY(road.click(card));
    QTRY_COMPARE(m_app->router().location(), QStringLiteral("/mentees/") + menteeId);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("MenteeProgressScreen"));
    QTRY_VERIFY(road.withText(QStringLiteral("Your sessions with ") + firstName));

    QQuickItem *openEvidence = nullptr;
    QTRY_VERIFY((openEvidence = road.named(QStringLiteral("openEvidenceButton"))) != nullptr);
    QVERIFY(road.click(openEvidence));
    QTRY_COMPARE(m_app->router().location(),
        QStringLiteral("/cohorts/") + cohortId + QStringLiteral("/evidence/") + menteeId);
    QTRY_COMPARE(road.topScreen(), QStringLiteral("EvidenceScreen"));
    QQuickItem *download = nullptr;
    QTRY_VERIFY((download = road.named(QStringLiteral("downloadButton"))) != nullptr);
    QCOMPARE(textOf(download), QStringLiteral("Download CSV"));
    const QString fileName = textOf(road.named(QStringLiteral("fileName")));
    QVERIFY2(QRegularExpression(QStringLiteral("^evidence-[a-z0-9-]+-[a-z0-9-]+\\.csv$"))
                 .match(fileName)
                 .hasMatch(),
        qPrintable(fileName));
    QVERIFY(road.click(download));

    const QString path = QDir(documents.path()).filePath(fileName);
    QTRY_VERIFY(road.withText(QStringLiteral("Saved to ") + QDir::toNativeSeparators(path)));
    QCOMPARE(QDir(documents.path()).entryList(QDir::Files), QStringList { fileName });
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const MenteeEvidence evidence = runTask(m_app->repository().menteeEvidence(cohortId, menteeId));
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF") + evidenceCsv(evidence).toUtf8());
}

QTEST_MAIN(EvidenceRoadTest)
#include "tst_evidence_road.moc"
