// The loader view and the shared state views in a window: the placeholders of a first load,
// the error view and its "Retry", empty views, the progress bar of a reload, the banner
// tones, the compact sizes and the skeleton under reduced motion, without a QML warning.
#include "components/state_views.h"
#include "support/qml_harness.h"
#include "support/scripted_view_state.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Loads the loader view, the empty and error views, the banner and the skeleton from short QML
// texts into one harness window, then checks what is shown, where it sits and which colours it
// takes. Where a test steers the loading by hand, it gets the view's ScriptedViewState through
// scriptOf, answers or refuses a load by its number, and waits until the expected text or item
// turns up. The harness and its theme are shared between tests, so cleanup has to empty the window
// and put reduced motion back before the next one. Expected colours and text sizes come from that
// same theme, most lengths from plain numbers.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// A view whose loads wait for the test, which answers them through its scripted state.
const char *kScripted = R"(
import QtQuick
import Tandrel
import TandrelTest

AsyncView {
    id: view
    objectName: "view"
    property bool compactView: false
    compact: compactView
    state: ScriptedViewState { objectName: "script" }
    AppText { objectName: "content"; text: "Mentors: " + view.state.count }
}
)";

// Reads the view's state property back as the C++ object behind it. A null view gives null, and so
// does a property that holds some other type, so the tests check the result before they script a
// load.
ScriptedViewState *scriptOf(QQuickItem *view)
{
    return view ? view->property("state").value<ScriptedViewState *>() : nullptr;
}

} // namespace

// Qt Test calls initTestCase once before the first test and cleanup after each test function or
// data row, so a row starts with an empty window but with the same harness and theme.
class StateViewsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void firstLoadShowsThePlaceholder_data();
    void firstLoadShowsThePlaceholder();
    void failedLoadShowsTheErrorAndRetryLoadsAgain();
    void failedReloadHidesTheEarlierData();
    void reloadShowsTheProgressBarOverTheData();
    void emptyDataShowsTheEmptyViewOnlyWhenGiven_data();
    void emptyDataShowsTheEmptyViewOnlyWhenGiven();
    void emptyAndErrorViewsHaveTheirSizes_data();
    void emptyAndErrorViewsHaveTheirSizes();
    void textsAreShownAsPlainText();
    void bannerShowsItsToneIconAndColours_data();
    void bannerShowsItsToneIconAndColours();
    void skeletonStandsStillWithReducedMotion();

private:
    // Shared by the tests, so whatever a test loads into it or sets on its theme has to be undone
    // in cleanup.
    QmlHarness m_qml;
};

void StateViewsTest::initTestCase()
{
    // The QML texts below name ScriptedViewState, so the type has to be registered before the
    // first of them is loaded.
    registerScriptedViewState();
    QVERIFY(m_qml.start());
    // Set by hand because the skeleton test expects pulsing right after loading and must not
    // depend on the value the theme starts with.
    m_qml.theme()->setReducedMotion(false);
}

void StateViewsTest::cleanup()
{
    // Cleared before the warnings are checked, so that a warning raised while the items are taken
    // down can still count against the test.
    m_qml.clear();
    // A failed QVERIFY or QCOMPARE returns from the test at once, so the skeleton test may end
    // with reduced motion still on.
    m_qml.theme()->setReducedMotion(false);
    QML_VERIFY_NO_WARNINGS(m_qml);
}

void StateViewsTest::firstLoadShowsThePlaceholder_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("header");
    QTest::addColumn<double>("skeletonY");
    QTest::newRow("page: 4 lines with the header bar") << false << 4 << true << 8.0;
    QTest::newRow("compact: 2 lines without it") << true << 2 << false << 8.0;
}

// Nobody answers the load here, so the view stays in its first load and the placeholder can be
// measured without waiting for anything.
void StateViewsTest::firstLoadShowsThePlaceholder()
{
    QFETCH(bool, compact);
    QFETCH(int, lines);
    QFETCH(bool, header);
    QFETCH(double, skeletonY);
    // The row's value goes in through compactView, to which the QML text binds the view's compact
    // property.
    QQuickItem *view = m_qml.load(QString::fromUtf8(kScripted), { { "compactView", compact } });
    QVERIFY(view);
    QCOMPARE(view->property("status").toString(), QStringLiteral("loading"));
    QQuickItem *skeleton = m_qml.findByName(QStringLiteral("loadingSkeleton"));
    QVERIFY(skeleton);
    QCOMPARE(skeleton->property("lineCount").toInt(), lines);
    QCOMPARE(skeleton->property("lineHeight").toDouble(), 88.0);
    QCOMPARE(skeleton->property("header").toBool(), header);
    QCOMPARE(skeleton->y(), skeletonY);
    // 2 × (88 + 12) + 8 above and below for the compact one.
    if (compact) QCOMPARE(view->implicitHeight(), 216.0);
    QVERIFY(!m_qml.findByName(QStringLiteral("content")));
}

// Plays a failed load and then a good one. Loads are numbered from 0: refuse(0) fails the first,
// the click on "Retry" starts load 1, and answer(1, 2) ends that one with a count of 2, which the
// content shows as "Mentors: 2".
void StateViewsTest::failedLoadShowsTheErrorAndRetryLoadsAgain()
{
    QQuickItem *view = m_qml.load(QString::fromUtf8(kScripted));
    ScriptedViewState *script = scriptOf(view);
    QVERIFY(script);
    script->refuse(0);
    QVERIFY(QmlHarness::waitUntil([&] { return m_qml.findByText(QStringLiteral("Retry")); }));
    QVERIFY(m_qml.findByText(QStringLiteral("We could not load this")));
    QVERIFY(m_qml.findByText(QStringLiteral("Something unexpected happened. Please try again.")));

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Retry"))));
    // Nothing had loaded: the placeholder again.
    QVERIFY(
        QmlHarness::waitUntil([&] { return m_qml.findByName(QStringLiteral("loadingSkeleton")); }));
    // The error view has to be gone by the time the placeholder is back, so that the two are not
    // shown together.
    QVERIFY(!m_qml.findByText(QStringLiteral("Retry")));
    script->answer(1, 2);
    QVERIFY(QmlHarness::waitUntil([&] { return m_qml.findByText(QStringLiteral("Mentors: 2")); }));
}

// Load 0 gives one item and load 1 is refused. The error view then takes the place of the data,
// unlike during a reload that is still running, where the earlier data stays.
void StateViewsTest::failedReloadHidesTheEarlierData()
{
    QQuickItem *view = m_qml.load(QString::fromUtf8(kScripted));
    ScriptedViewState *script = scriptOf(view);
    QVERIFY(script);
    script->answer(0, 1);
    QVERIFY(QmlHarness::waitUntil([&] { return m_qml.findByText(QStringLiteral("Mentors: 1")); }));
    // The reload method belongs to the QML type and is reached by its name. The view lives in this
    // thread, so the call is direct and has run before refuse(1) names the load it starts.
    QMetaObject::invokeMethod(view, "reload");
    script->refuse(1);
    QVERIFY(QmlHarness::waitUntil([&] { return m_qml.findByText(QStringLiteral("Retry")); }));
    QVERIFY(!m_qml.findByText(QStringLiteral("Mentors: 1")));
}

void StateViewsTest::reloadShowsTheProgressBarOverTheData()
{
    QQuickItem *view = m_qml.load(QString::fromUtf8(kScripted));
    ScriptedViewState *script = scriptOf(view);
    QVERIFY(script);
    // The bar is found before there is data, and the pointer is kept: the test follows the
    // visibility of this one item through the first answer, the reload and the second answer.
    QQuickItem *progress = m_qml.findByName(QStringLiteral("asyncProgress"));
    QVERIFY(progress);
    script->answer(0, 1);
    QVERIFY(QmlHarness::waitUntil([&] { return m_qml.findByText(QStringLiteral("Mentors: 1")); }));
    QVERIFY(!progress->isVisible());

    QMetaObject::invokeMethod(view, "reload");
    QVERIFY(QmlHarness::waitUntil([&] { return progress->isVisible(); }));
    QCOMPARE(progress->height(), 3.0);
    QCOMPARE(progress->y(), 0.0);
    QCOMPARE(progress->width(), view->width());
    // The earlier count stays on show under the bar while load 1 is open; it changes to 3 when
    // answer(1, 3) arrives.
    QVERIFY(m_qml.findByText(QStringLiteral("Mentors: 1")));
    script->answer(1, 3);
    QVERIFY(QmlHarness::waitUntil([&] { return m_qml.findByText(QStringLiteral("Mentors: 3")); }));
    QVERIFY(!progress->isVisible());
}

// Both rows load the same empty data. The second gives no emptyContent, so the ordinary content
// has to appear with its count of 0.
void StateViewsTest::emptyDataShowsTheEmptyViewOnlyWhenGiven_data()
{
    QTest::addColumn<QString>("emptyContent");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty view given")
        << "emptyContent: Component { EmptyState { title: \"No sessions yet\"; message: \"Book one "
           "from a mentor's profile.\" } }"
        << "No sessions yet";
    QTest::newRow("empty test alone: the content") << ""
                                                   << "Sessions: 0";
}

void StateViewsTest::emptyDataShowsTheEmptyViewOnlyWhenGiven()
{
    QFETCH(QString, emptyContent);
    QFETCH(QString, shown);
    // The placeholder %1 takes the emptyContent line or nothing at all. The script is given its
    // outcome in the QML text, so this test has no load to answer by hand.
    QQuickItem *view = m_qml.load(QStringLiteral(R"(
import QtQuick
import Tandrel
import TandrelTest

AsyncView {
    id: view
    // Its loads give no items, which its empty test counts as empty.
    state: ScriptedViewState { outcome: "empty" }
    %1
    AppText { text: "Sessions: " + view.state.count }
}
)")
                                      .arg(emptyContent));
    QVERIFY(view);
    QVERIFY(QmlHarness::waitUntil([&] { return m_qml.findByText(shown); }));
    // The status is the same in both rows: leaving out the empty view changes what is drawn, not
    // what the view reports.
    QCOMPARE(view->property("status").toString(), QStringLiteral("empty"));
}

// Compact shrinks the circle from 80 to 56 and moves it up from 64 to 24. The title style shrinks
// with it for EmptyState but not for ErrorState, which the last row pins down.
void StateViewsTest::emptyAndErrorViewsHaveTheirSizes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<double>("circle");
    QTest::addColumn<double>("circleY");
    QTest::addColumn<QString>("titleStyle");
    QTest::newRow("empty") << "EmptyState" << false << 80.0 << 64.0 << "titleLarge";
    QTest::newRow("empty, compact") << "EmptyState" << true << 56.0 << 24.0 << "titleMedium";
    QTest::newRow("error") << "ErrorState" << false << 80.0 << 64.0 << "titleLarge";
    QTest::newRow("error, compact: large title still")
        << "ErrorState" << true << 56.0 << 24.0 << "titleLarge";
}

void StateViewsTest::emptyAndErrorViewsHaveTheirSizes()
{
    QFETCH(QString, type);
    QFETCH(bool, compact);
    QFETCH(double, circle);
    QFETCH(double, circleY);
    QFETCH(QString, titleStyle);
    // The two types take their text through different properties, so the QML text is put together
    // to suit the type of the row.
    const QString text = type == u"EmptyState" ? QStringLiteral("title: \"Nothing here\"")
                                               : QStringLiteral("errorText: \"Offline.\"");
    QQuickItem *view = m_qml.load(
        QStringLiteral("%1 { %2; compact: %3 }").arg(type, text, compact ? "true" : "false"));
    QVERIFY(view);
    QQuickItem *circleItem = m_qml.findByName(QStringLiteral("stateCircle"));
    QVERIFY(circleItem);
    QCOMPARE(circleItem->width(), circle);
    // The circle's own y counts from its parent item, so its corner is mapped into the view to get
    // the distance from the top edge.
    QCOMPARE(circleItem->mapToItem(view, QPointF(0, 0)).y(), circleY);
    auto *icon = circleItem->childItems().value(0);
    QVERIFY(icon);
    // For the circle of 80 this is 36; for the one of 56 it is 25.2, rounded to 25.
    QCOMPARE(icon->width(), double(qRound(circle * 0.45)));
    QQuickItem *title = m_qml.findByName(QStringLiteral("stateTitle"));
    const TextTheme styles = m_qml.theme()->type();
    // Compared with the theme's style instead of a fixed number, so a changed type scale does not
    // break the rows.
    QCOMPARE(title->property("textStyle").value<TextStyle>().size,
        (titleStyle == u"titleLarge" ? styles.titleLarge : styles.titleMedium).size);
    QVERIFY(m_qml.findByName(QStringLiteral("emptyColumn"))->width() <= 420);
    // The error view alone is checked for its fixed heading and its "Retry" button; the two types
    // also differ in the circle's colour, danger against accent.
    if (type == u"ErrorState") {
        QVERIFY(m_qml.findByText(QStringLiteral("We could not load this")));
        QQuickItem *retry = m_qml.findByName(QStringLiteral("retryButton"));
        QVERIFY(retry);
        QCOMPARE(retry->property("kind").toString(), QStringLiteral("tonal"));
        QCOMPARE(retry->property("iconName").toString(), QStringLiteral("refresh"));
        QCOMPARE(circleItem->property("color").value<QColor>(),
            m_qml.theme()->palette().danger.background);
        QCOMPARE(icon->property("name").toString(), QStringLiteral("cloud_off"));
    } else {
        QCOMPARE(circleItem->property("color").value<QColor>(),
            m_qml.theme()->palette().accent.background);
    }
}

// Titles and messages can hold text that looks like markup. The default format of a QML Text
// detects and renders it, so a title in b tags would turn bold and an img tag would ask for a
// picture. The four labels therefore have to be set to plain text.
void StateViewsTest::textsAreShownAsPlainText()
{
    QQuickItem *view = m_qml.load(QStringLiteral(
        "Column { width: 600; EmptyState { width: 600; title: \"<b>Bold</b>\"; message: \"<img "
        "src='x'>\" }"
        " InlineBanner { width: 600; title: \"<i>t</i>\"; message: \"<u>m</u>\" } }"));
    QVERIFY(view);
    for (const char *name : { "stateTitle", "stateMessage", "bannerTitle", "bannerMessage" }) {
        QQuickItem *text = m_qml.findByName(QString::fromLatin1(name));
        // The loop runs the same check for four labels, so the message names the one that is
        // missing.
        QVERIFY2(text, name);
        QCOMPARE(text->property("textFormat").toInt(), 0 /* Text.PlainText */);
    }
    QVERIFY(m_qml.findByText(QStringLiteral("<b>Bold</b>")));
}

// The third column is the enum's own text, which carries the type's name before the tone.
void StateViewsTest::bannerShowsItsToneIconAndColours_data()
{
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("text");
    QTest::newRow("info") << "info"
                          << "info"
                          << "BannerTone.info";
    QTest::newRow("success") << "success"
                             << "check_circle"
                             << "BannerTone.success";
    QTest::newRow("warning") << "warning"
                             << "schedule"
                             << "BannerTone.warning";
    QTest::newRow("danger") << "danger"
                            << "error"
                            << "BannerTone.danger";
}

void StateViewsTest::bannerShowsItsToneIconAndColours()
{
    QFETCH(QString, tone);
    QFETCH(QString, icon);
    QFETCH(QString, text);
    QQuickItem *banner = m_qml.load(QStringLiteral(
        "InlineBanner { width: 500; title: \"Heads up\"; message: \"Your profile is waiting for "
        "review.\"; tone: \"%1\";"
        " action: Component { AppButton { kind: \"text\"; text: \"Edit profile\" } } }")
                                        .arg(tone));
    QVERIFY(banner);
    const AppPalette palette = m_qml.theme()->palette();
    // Banner and test start from the same word: the banner gets it as a QML string, the test
    // parses it to the enum and asks bannerTonePair for the colours to expect.
    const TonePair expected = bannerTonePair(*tryParseEnum<BannerTone>(tone), palette);
    QCOMPARE(banner->property("color").value<QColor>(), expected.background);
    QCOMPARE(banner->property("radius").toDouble(), 16.0);
    QQuickItem *iconItem = m_qml.findByName(QStringLiteral("bannerIcon"));
    QCOMPARE(iconItem->property("name").toString(), icon);
    QCOMPARE(iconItem->property("color").value<QColor>(), expected.foreground);
    QCOMPARE(iconItem->position(), QPointF(16, 16));
    QQuickItem *title = m_qml.findByText(QStringLiteral("Heads up"));
    QVERIFY(title);
    QCOMPARE(title->property("color").value<QColor>(), expected.foreground);
    // The 16 is the margin before the icon and the 12 the gap after it. The icon's width is read
    // from the item, so the check holds for other icon sizes too.
    QCOMPARE(title->mapToItem(banner, QPointF(0, 0)).x(), 16 + iconItem->width() + 12);
    QVERIFY(m_qml.findByText(QStringLiteral("Your profile is waiting for review.")));
    QVERIFY(m_qml.findByText(QStringLiteral("Edit profile")));
    QCOMPARE(enumText(*tryParseEnum<BannerTone>(tone)), text);
}

// Reduced motion is switched while the skeleton is on show, so it has to follow the theme as it
// changes and not just read it when it is made.
void StateViewsTest::skeletonStandsStillWithReducedMotion()
{
    QQuickItem *skeleton = m_qml.load(
        QStringLiteral("LoadingSkeleton { lineCount: 3; lineHeight: 40; header: true }"));
    QVERIFY(skeleton);
    QVERIFY(skeleton->property("pulsing").toBool());
    // 28 + 16 + 3 × (40 + 12).
    QCOMPARE(skeleton->implicitHeight(), 200.0);
    QCOMPARE(m_qml.findByName(QStringLiteral("skeletonHeader"))->width(), 220.0);

    m_qml.theme()->setReducedMotion(true);
    QVERIFY(QmlHarness::waitUntil([&] { return !skeleton->property("pulsing").toBool(); }));
    QCOMPARE(skeleton->opacity(), 0.8);
    // Kept: the opacity must not move meanwhile, and standing still sends no event.
    QTest::qWait(100);
    QCOMPARE(skeleton->opacity(), 0.8);

    m_qml.theme()->setReducedMotion(false);
    // There is no wait here: pulsing has to be true again by the time setReducedMotion returns.
    QVERIFY(skeleton->property("pulsing").toBool());
}

QTEST_MAIN(StateViewsTest)
#include "tst_state_views.moc"
