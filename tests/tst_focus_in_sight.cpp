// The keyboard focus stays where a keyboard user can see it, through the whole application
// window with real keys: Tab onto a control below the fold scrolls it into view with its ring
// showing, the rail's ring is drawn whole, and an action that takes away the focused control
// (an area's chip removed by its cross, a request approved) hands the focus to its neighbour
// in the same row or list, so the next Tab goes on from there.
#include "app.h"
#include "support/app_window_driver.h"
#include "support/painted_text.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

QString describe(const QQuickItem *item)
{
    if (!item) return QStringLiteral("nothing");
    return QString::fromLatin1(item->metaObject()->className()) + QLatin1Char(' ')
        + item->objectName() + QLatin1Char(' ') + AppWindowDriver::textOf(item);
}

QString describe(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The item's rectangle in the window shows whole: no scroller or clip cuts any of it.
bool shownWhole(const QQuickItem *item)
{
    const QRectF whole = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF shown = painted_text::shownPart(item, QRectF(0, 0, item->width(), item->height()));
    return qAbs(whole.width() - shown.width()) < 0.5 && qAbs(whole.height() - shown.height()) < 0.5;
}

// The focus ring a control draws, when it draws one (a control of the rail draws it on its
// pill).
QQuickItem *ringOf(QQuickItem *control)
{
    const auto rings = AppWindowDriver::shownItems(
        control, [](QQuickItem *item) { return item->objectName() == QLatin1String("focusRing"); });
    return rings.value(0);
}

bool within(const QQuickItem *item, const QQuickItem *ancestor)
{
    return item && ancestor && ancestor->isAncestorOf(item);
}

} // namespace

class FocusInSightTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void tabScrollsTheWelcomePageToTheFocus_data();
    void tabScrollsTheWelcomePageToTheFocus();
    void railRingIsDrawnWhole();
    void removedControlHandsTheFocusToItsNeighbour_data();
    void removedControlHandsTheFocusToItsNeighbour();

private:
    bool openPage(const QString &start, const QString &screen, QSize size);
    QQuickItem *focused() const { return m_road->window()->activeFocusItem(); }
    void press(Qt::Key key)
    {
        QTest::keyClick(m_road->window(), key);
        m_road->settle();
    }

    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
};

void FocusInSightTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The pages sign in through the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void FocusInSightTest::cleanup()
{
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

bool FocusInSightTest::openPage(const QString &start, const QString &screen, QSize size)
{
    m_road.reset();
    m_app = startWholeApp(start, size);
    if (!m_app) return false;
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    return QTest::qWaitFor([&] {
        return m_road->pagesSettled() && m_road->topScreen() == screen && m_road->pageLoaded();
    });
}

void FocusInSightTest::tabScrollsTheWelcomePageToTheFocus_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024") << QSize(1024, 768);
    QTest::newRow("390") << QSize(390, 844);
}

void FocusInSightTest::tabScrollsTheWelcomePageToTheFocus()
{
    QFETCH(QSize, size);
    QVERIFY(openPage(QStringLiteral("tandrel://start/"), QStringLiteral("LandingScreen"), size));
    // "Sign in" at the top, "Create an account", "Sign in" in the hero, then the footer's.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Tab);
    QQuickItem *control = focused();
    QCOMPARE(AppWindowDriver::textOf(control), QStringLiteral("Privacy notice"));
    QQuickItem *ring = ringOf(control);
    QVERIFY2(ring, qPrintable(describe(control) + QStringLiteral(" shows no focus ring")));
    QVERIFY2(QTest::qWaitFor([&] { return shownWhole(ring); }, 2000),
        qPrintable(QStringLiteral("the focused \"Privacy notice\" shows only %1 of %2")
                       .arg(describe(painted_text::shownPart(
                                control, QRectF(0, 0, control->width(), control->height()))),
                           describe(control->mapRectToScene(
                               QRectF(0, 0, control->width(), control->height()))))));
}

void FocusInSightTest::railRingIsDrawnWhole()
{
    QVERIFY(openPage(QStringLiteral("tandrel://start/home?demo=mentee"),
        QStringLiteral("MenteeHomeScreen"), QSize(1440, 900)));
    QQuickItem *rail = m_road->navigation();
    QVERIFY(rail);
    int rings = 0;
    for (int i = 0; i < 40; ++i) {
        press(Qt::Key_Tab);
        QQuickItem *control = focused();
        if (!within(control, rail)) {
            if (rings > 0) break;
            continue;
        }
        QQuickItem *ring = ringOf(control);
        if (!ring) continue;
        ++rings;
        QVERIFY2(shownWhole(ring),
            qPrintable(QStringLiteral("the ring of %1 shows only %2 of %3")
                           .arg(describe(control),
                               describe(painted_text::shownPart(
                                   ring, QRectF(0, 0, ring->width(), ring->height()))),
                               describe(ring->mapRectToScene(
                                   QRectF(0, 0, ring->width(), ring->height()))))));
    }
    QVERIFY2(rings > 1, "Tab did not go through the rail");
}

void FocusInSightTest::removedControlHandsTheFocusToItsNeighbour_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("section"); // the row or list the focus stays in
    QTest::addColumn<QString>("control"); // the first of its name is pressed by Space
    QTest::addColumn<QStringList>("areas"); // interest areas chosen first in the filter sheet
    QTest::newRow("an area's chip removed by its cross")
        << "tandrel://start/mentors?demo=mentee"
        << "DiscoverScreen" << QSize(390, 844) << "compactFilterRow"
        << "chipRemove"
        << QStringList { QStringLiteral("Cybersecurity"), QStringLiteral("Product Management") };
    QTest::newRow("a request approved") << "tandrel://start/home?demo=mentor"
                                        << "MentorHomeScreen" << QSize(1280, 860) << "requestList"
                                        << "approveButton" << QStringList {};
}

void FocusInSightTest::removedControlHandsTheFocusToItsNeighbour()
{
    QFETCH(QString, start);
    QFETCH(QString, screen);
    QFETCH(QSize, size);
    QFETCH(QString, section);
    QFETCH(QString, control);
    QFETCH(QStringList, areas);
    QVERIFY(openPage(start, screen, size));
    if (!areas.isEmpty()) {
        QVERIFY(m_road->click(m_road->named(QStringLiteral("interestsChip"))));
        for (const QString &area : std::as_const(areas)) {
            QVERIFY(QTest::qWaitFor([&] { return m_road->inWindow(area); }));
            QVERIFY(m_road->click(m_road->inWindow(area)));
        }
        QVERIFY(m_road->click(m_road->namedInWindow(QStringLiteral("showMentorsButton"))));
        QVERIFY(QTest::qWaitFor([&] {
            return m_road->allNamed(QStringLiteral("areaChip")).size() == areas.size()
                && !m_road->popupInTransition();
        }));
    }
    QQuickItem *list = m_road->named(section);
    QVERIFY(list);
    const int before = m_road->allNamed(control, list).size();
    QVERIFY2(before > 1,
        qPrintable(QStringLiteral("%1 holds %2 %3").arg(section).arg(before).arg(control)));
    QQuickItem *pressed = m_road->named(control, list);
    pressed->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(pressed->hasActiveFocus());
    press(Qt::Key_Space);

    QVERIFY2(QTest::qWaitFor([&] { return m_road->allNamed(control, list).size() < before; }),
        qPrintable(QStringLiteral("Space on %1 took nothing away").arg(control)));
    m_road->settle();
    QQuickItem *now = focused();
    QVERIFY2(within(now, list) && now->activeFocusOnTab(),
        qPrintable(
            QStringLiteral("after Space on %1 the focus is on %2").arg(control, describe(now))));
    QVERIFY2(now->property("visualFocus").toBool(),
        qPrintable(describe(now) + QStringLiteral(" has the focus without showing it")));
    // Tab goes on from the neighbour, not from the top of the window.
    press(Qt::Key_Tab);
    QVERIFY2(within(focused(), m_road->topPage()),
        qPrintable(QStringLiteral("the next Tab went to ") + describe(focused())));
}

QTEST_MAIN(FocusInSightTest)
#include "tst_focus_in_sight.moc"
