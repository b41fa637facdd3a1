// The idle sweep: every page of the application, once it shows its data, stands still. With
// the motion on, the window draws the page's last changes and then asks for no frame at all
// (the call page only for its clock, once a second); no list glides an unseen highlight; a
// signed-in start goes quiet as soon as its page is shown, its sections laid out once (none
// moved to another column once the page shows); a focused text field stops drawing
// once its cursor rests, ten seconds after the last key or click.
#include "app.h"
#include "clock.h"
#include "components/cursor_blink.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/frame_watch.h"
#include "support/item_tree.h"
#include "support/qml_harness.h"
#include "support/route_sweep.h"
#include "theme/theme.h"

#include <QGuiApplication>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The longest a page may take from showing its data to going quiet (FrameWatch::kQuietMs
// without a frame).
constexpr int kCapMs = 6000;
// Frames a page may still draw once it shows its data and its entrance is over (its last
// answers, a cursor coming to rest): one or two. A glide of a third of a second draws twenty.
constexpr int kSettlingFrames = 5;

// The object names of the item and of the items around it, innermost first.
QString describe(const QQuickItem *item)
{
    QStringList names;
    for (const QQuickItem *i = item; i && names.size() < 4; i = i->parentItem())
        if (!i->objectName().isEmpty()) names.append(i->objectName());
    return QString::fromLatin1(item->metaObject()->className()) + QStringLiteral(" in ")
        + names.join(QStringLiteral(" < "));
}

void collectGliding(const QQuickItem *item, QStringList &out)
{
    // A list or grid view whose highlight follows its current item moves that highlight with
    // an animation, and when no highlight is given the view makes an empty one: frames that
    // show nothing whenever the current item moves or changes its size.
    if (item->inherits("QQuickItemView") && item->property("highlightFollowsCurrentItem").toBool()
        && item->property("currentIndex").toInt() >= 0
        && item->property("highlightMoveDuration").toInt() != 0)
        out.append(describe(item));
    const auto children = item->childItems();
    for (const QQuickItem *child : children)
        collectGliding(child, out);
}

// Every view in the window that glides a highlight after its current item.
QStringList glidingViews(QQuickWindow *window)
{
    QStringList out;
    collectGliding(window->contentItem(), out);
    return out;
}

// The cursors as a person sees them ten seconds after the last key or click: standing still.
void restCursors(TandrelApp &app)
{
    CursorBlink &blink = app.cursorBlink();
    if (!blink.isBlinking()) return;
    const FixedClock later(Clock::system().now().addSecs(CursorBlink::kRestAfterMs / 1000 + 1));
    blink.setClock(&later);
    blink.check();
    blink.setClock(nullptr);
}

// The cursor a text field made (its cursor delegate), if any.
QQuickItem *textCursorOf(QQuickItem *input)
{
    const auto children = input->childItems();
    for (QQuickItem *child : children)
        if (QByteArrayView(child->metaObject()->className()).startsWith("TextCursor_QML"))
            return child;
    return nullptr;
}

// The sections that the page layouts under `root` place in their columns.
QList<QQuickItem *> paneSections(QQuickItem *root)
{
    QList<QQuickItem *> panes;
    collectItems(
        root,
        [](QQuickItem *item) {
            return item->metaObject()->indexOfProperty("mainItems") >= 0
                && item->metaObject()->indexOfProperty("sideItems") >= 0;
        },
        panes);
    QList<QQuickItem *> sections;
    for (QQuickItem *pane : std::as_const(panes)) {
        for (const char *column : { "mainItems", "sideItems" }) {
            const QQmlListReference items(pane, column);
            for (qsizetype i = 0; i < items.count(); ++i)
                if (auto *item = qobject_cast<QQuickItem *>(items.at(i))) sections.append(item);
        }
    }
    return sections;
}

// The signed-in starts of the sweeps, one per demo role and width.
QList<SweepStop> signedInStarts()
{
    QList<SweepStop> starts;
    for (const SweepStop &stop : sweepStops()) {
        if (!stop.start.contains(QStringLiteral("demo="))) continue;
        if (stop.role == QStringLiteral("reset") || stop.role == QStringLiteral("consent"))
            continue;
        const bool known = std::any_of(starts.cbegin(), starts.cend(),
            [&](const SweepStop &s) { return s.start == stop.start && s.size == stop.size; });
        if (!known) starts.append(stop);
    }
    return starts;
}

} // namespace

class SweepIdleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { skipFunctionWithoutRowsInThisPart(*this); }
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void loadedPageStandsStill_data();
    void loadedPageStandsStill();
    void signedInStartGoesQuiet_data();
    void signedInStartGoesQuiet();
    void focusedFieldRestsAfterTheBlinkTimeout_data();
    void focusedFieldRestsAfterTheBlinkTimeout();

private:
    SweepApps m_apps;
};

void SweepIdleTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The pages sign in through the demo backend, which only demo builds have.");
#endif
    // Entrances run as a person sees them: an animation left running is what this looks for.
    qputenv("TANDREL_REDUCED_MOTION", "0");
    TandrelApp::prepareProcess();
    QmlHarness::installWarningCollector();
}

void SweepIdleTest::cleanup()
{
    const QStringList warnings = QmlHarness::takeWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void SweepIdleTest::cleanupTestCase()
{
    m_apps.reset();
}

void SweepIdleTest::loadedPageStandsStill_data()
{
    addSweepRows();
}

void SweepIdleTest::loadedPageStandsStill()
{
    QFETCH(SweepStop, stop);
    TandrelApp *app = m_apps.open(stop);
    if (!app) return;
    QVERIFY(!app->theme()->reducedMotion());
    restCursors(*app);

    FrameWatch watch(app->window());
    if (stop.screen == QStringLiteral("CallScreen")) {
        // The call clock counts the seconds in the call: two seconds, at most three frames,
        // with room for a tick drawn twice on a loaded machine.
        QTest::qWait(2000);
        QVERIFY2(watch.frames() > 0 && watch.frames() <= 6, qPrintable(watch.report()));
    } else {
        QVERIFY2(watch.waitForQuiet(kCapMs), qPrintable(watch.report()));
        QVERIFY2(watch.frames() <= kSettlingFrames, qPrintable(watch.report()));
    }
    const QStringList gliding = glidingViews(app->window());
    QVERIFY2(gliding.isEmpty(), qPrintable(gliding.join(QStringLiteral("; "))));
}

void SweepIdleTest::signedInStartGoesQuiet_data()
{
    QTest::addColumn<SweepStop>("stop");
    for (const SweepStop &stop : sweepShare(signedInStarts()))
        QTest::newRow(
            qPrintable(stop.role + QStringLiteral(" start @") + QString::number(stop.size.width())))
            << stop;
}

// A start shows its pages at once, without entrances: once the first page shows its data,
// nothing is left to draw.
void SweepIdleTest::signedInStartGoesQuiet()
{
    QFETCH(SweepStop, stop);
    m_apps.reset();
    std::unique_ptr<TandrelApp> app = startWholeApp(stop.start, stop.size);
    QVERIFY(app);
    QVERIFY(!app->theme()->reducedMotion());
    FrameWatch watch(app->window());
    AppWindowDriver driver(*app);
    // From the first frame that shows the page's sections on, none moves again: a section
    // moved to its column again is drawn again, looking the same.
    QStringList moved;
    QList<QMetaObject::Connection> watches;
    QMetaObject::Connection frames;
    frames = QObject::connect(app->window(), &QQuickWindow::afterAnimating, app->window(), [&] {
        const QList<QQuickItem *> sections = paneSections(driver.topPage());
        if (sections.isEmpty()) return;
        QObject::disconnect(frames);
        for (QQuickItem *section : sections)
            watches.append(QObject::connect(
                section, &QQuickItem::parentChanged, section, [&moved, &watch, section] {
                    moved.append(
                        describe(section) + QStringLiteral(" at %1 ms").arg(watch.elapsedMs()));
                }));
    });
    const auto unwatch = qScopeGuard([&] {
        QObject::disconnect(frames);
        for (const QMetaObject::Connection &c : std::as_const(watches))
            QObject::disconnect(c);
    });
    QTRY_VERIFY_WITH_TIMEOUT(driver.pageLoaded(), 15000);
    const qint64 shownMs = watch.elapsedMs();
    QVERIFY2(watch.waitForQuiet(kCapMs), qPrintable(watch.report()));
    QVERIFY2(moved.isEmpty(),
        qPrintable(QStringLiteral("data shown at %1 ms, then moved: ").arg(shownMs)
            + moved.join(QStringLiteral("; "))));
    QVERIFY2(watch.frames() <= kSettlingFrames,
        qPrintable(watch.report() + QStringLiteral("; data shown at %1 ms").arg(shownMs)));
    const QStringList gliding = glidingViews(app->window());
    QVERIFY2(gliding.isEmpty(), qPrintable(gliding.join(QStringLiteral("; "))));
}

void SweepIdleTest::focusedFieldRestsAfterTheBlinkTimeout_data()
{
    QTest::addColumn<SweepStop>("stop");
    QTest::addColumn<QString>("field");
    struct Row
    {
        const char *name;
        SweepStop stop;
        QString field;
    };
    const QList<Row> rows {
        { "chat composer",
            sweepStopOf(QStringLiteral("/sessions/:sessionId/chat"), QStringLiteral("mentee")),
            QStringLiteral("chatField") },
        { "multi-line note",
            sweepStopOf(QStringLiteral("/mentors/:mentorId/request"), QStringLiteral("mentee")),
            QStringLiteral("noteField") },
        { "sign-in address", sweepStopOf(QStringLiteral("/login"), QStringLiteral("visitor")),
            QStringLiteral("emailField") },
    };
    for (const Row &r : sweepShare(rows))
        QTest::newRow(r.name) << r.stop << r.field;
}

void SweepIdleTest::focusedFieldRestsAfterTheBlinkTimeout()
{
    QFETCH(SweepStop, stop);
    QFETCH(QString, field);
    // An application of its own, whose cursors have seen no other clock.
    m_apps.reset();
    TandrelApp *app = m_apps.open(stop);
    if (!app) return;
    // The cursors read a clock that moves only when told, so that ten seconds pass at once.
    const int desktopFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QVERIFY(desktopFlashTime > 0);
    FixedClock clock(Clock::system().now());
    CursorBlink &blink = app->cursorBlink();
    blink.setClock(&clock);
    const auto unset = qScopeGuard([&blink] { blink.setClock(nullptr); });
    clock.advanceSecs(CursorBlink::kRestAfterMs / 1000);
    blink.check();
    QVERIFY(!blink.isBlinking());

    // A click on the field gives it the focus and sets the cursors blinking.
    AppWindowDriver driver(*app);
    QQuickItem *input = AppWindowDriver::input(driver.named(field));
    QVERIFY(input);
    QVERIFY(driver.click(input));
    QTRY_VERIFY(input->hasActiveFocus());
    QVERIFY(blink.isBlinking());
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), desktopFlashTime);
    // Its cursor blinks: the frames drawn meanwhile show it coming and going.
    QQuickItem *cursor = textCursorOf(input);
    QVERIFY(cursor);
    QTRY_VERIFY(cursor->isVisible() && cursor->opacity() == 0);
    QTRY_VERIFY(cursor->opacity() == 1);

    // Ten seconds without a key or a click: the cursor stands still, shown, and the window
    // draws nothing more.
    clock.advanceSecs(CursorBlink::kRestAfterMs / 1000 - 1);
    blink.check();
    QVERIFY(blink.isBlinking());
    clock.advanceSecs(1);
    blink.check();
    QVERIFY(!blink.isBlinking());
    FrameWatch resting(app->window());
    QVERIFY2(resting.waitForQuiet(kCapMs), qPrintable(resting.report()));
    QVERIFY2(resting.frames() <= 2, qPrintable(resting.report()));
    QVERIFY(input->hasActiveFocus());
    QVERIFY(cursor->isVisible());
    QCOMPARE(cursor->opacity(), 1.0);

    // The next key sets it blinking again.
    FrameWatch typing(app->window());
    QTest::keyClick(app->window(), Qt::Key_End);
    QVERIFY(blink.isBlinking());
    QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), desktopFlashTime);
    QTRY_VERIFY(cursor->opacity() == 0);
    QVERIFY(typing.frames() > 0);
}

QTEST_MAIN(SweepIdleTest)
#include "tst_sweep_idle.moc"
