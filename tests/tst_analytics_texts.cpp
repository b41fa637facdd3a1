// Why a mentee needs attention: each reason's label and tone, the QML names of the reasons,
// and the pills of a list of reasons in order.
#include "format/analytics_texts.h"

#include <QTest>
#include <QVariantMap>

// Checks two ways to the same label and tone: free functions that take an AttentionReason, and
// AnalyticsTexts methods that take the reason's name as text. One table feeds both ways, and its
// tones are compared in the light and the dark palette. The other tests pass names that match no
// reason, a list that mixes known and unknown names, and an empty list.
Q_DECLARE_METATYPE(AttentionReason)

namespace {

// The table stores a tone by name because its colours differ between palettes: "danger" is looked
// up once in the light palette and once in the dark one.
TonePair toneNamed(const AppPalette &palette, const QString &name)
{
    if (name == u"warning") return palette.warning;
    if (name == u"danger") return palette.danger;
    if (name == u"neutral") return palette.neutral;
    return {};
}

} // namespace

class AnalyticsTextsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachReasonHasItsLabelAndTone_data();
    void eachReasonHasItsLabelAndTone();
    void unknownReasonNameGivesNoTextAndTheNeutralTone();
    void pillsFollowTheListOrder();
    void noReasonsGiveNoPills();
};

void AnalyticsTextsTest::eachReasonHasItsLabelAndTone_data()
{
    // Values are streamed into a row in the order of these columns, and QFETCH finds them by the
    // same names and types.
    QTest::addColumn<AttentionReason>("reason");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tone");
    QTest::newRow("inactive") << AttentionReason::inactive << "inactive"
                              << "No session in 14 days"
                              << "warning";
    QTest::newRow("missed session") << AttentionReason::missedSession << "missedSession"
                                    << "Missed a session"
                                    << "danger";
    QTest::newRow("request waiting") << AttentionReason::requestWaiting << "requestWaiting"
                                     << "Request waiting 48 h+"
                                     << "warning";
    QTest::newRow("never booked") << AttentionReason::neverBooked << "neverBooked"
                                  << "Never booked a session"
                                  << "neutral";
}

void AnalyticsTextsTest::eachReasonHasItsLabelAndTone()
{
    QFETCH(AttentionReason, reason);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, tone);
    const AnalyticsTexts texts;
    QCOMPARE(attentionText(reason), text);
    QCOMPARE(texts.attentionText(name), text);
    for (const AppPalette *palette : { &AppPalette::light(), &AppPalette::dark() }) {
        QCOMPARE(attentionTone(*palette, reason), toneNamed(*palette, tone));
        QCOMPARE(texts.attentionTone(*palette, name), toneNamed(*palette, tone));
    }
}

void AnalyticsTextsTest::unknownReasonNameGivesNoTextAndTheNeutralTone()
{
    const AnalyticsTexts texts;
    // The stored text is not the name QML uses.
    QTest::ignoreMessage(QtWarningMsg, "AttentionReason: unknown reason \"missed_session\"");
    // The expected warning has to be announced before the call that logs it. One announcement
    // covers one message, and QTest fails the test if that message never comes.
    QCOMPARE(texts.attentionText(QStringLiteral("missed_session")), QString());
    QTest::ignoreMessage(QtWarningMsg, "AttentionReason: unknown reason \"\"");
    // An unknown name still gets a usable tone, neutral, while its text stays empty.
    QCOMPARE(texts.attentionTone(AppPalette::light(), QString()), AppPalette::light().neutral);
}

void AnalyticsTextsTest::pillsFollowTheListOrder()
{
    const AnalyticsTexts texts;
    const AppPalette &palette = AppPalette::light();
    QTest::ignoreMessage(QtWarningMsg, "AttentionReason: unknown reason \"lonely\"");
    const QVariantList pills = texts.attentionPills(
        { QStringLiteral("missedSession"), QStringLiteral("lonely"), QStringLiteral("inactive") },
        palette);
    // Three names go in and two pills come out: "lonely" is dropped, not turned into an empty
    // pill, so "inactive" moves from index 2 to index 1.
    QCOMPARE(pills.size(), 2);
    QCOMPARE(pills.at(0).toMap().value("text").toString(), QStringLiteral("Missed a session"));
    // The tone travels inside a QVariant. Had it been stored as another type that does not
    // convert, value<TonePair>() would give a default pair.
    QCOMPARE(pills.at(0).toMap().value("tone").value<TonePair>(), palette.danger);
    QCOMPARE(pills.at(1).toMap().value("text").toString(), QStringLiteral("No session in 14 days"));
    QCOMPARE(pills.at(1).toMap().value("tone").value<TonePair>(), palette.warning);
}

void AnalyticsTextsTest::noReasonsGiveNoPills()
{
    QVERIFY(AnalyticsTexts().attentionPills({}, AppPalette::light()).isEmpty());
}

// No GUI application is needed, as the tests handle only values.
QTEST_GUILESS_MAIN(AnalyticsTextsTest)
#include "tst_analytics_texts.moc"
