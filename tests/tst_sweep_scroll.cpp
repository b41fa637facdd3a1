// The scroll sweep: every page of the route table, as each demo role that may open it meets
// it at each width, turned to its end with the mouse wheel. Then the last row of every list
// and table on it (the last item of each repeater and list view that is not itself a row of
// another) is made and lies inside the window, and where the list's rows take the focus, Tab
// reaches its last row and shows it inside the window.
#include "app.h"
#include "support/app_window_driver.h"
#include "support/qml_harness.h"
#include "support/route_sweep.h"
#include "support/table_rows.h"
#include "support/wheel_scroll.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

constexpr auto shown = &AppWindowDriver::shown;

bool isList(const QQuickItem *item)
{
    return item->inherits("QQuickRepeater") || item->inherits("QQuickItemView");
}

int countOf(const QQuickItem *list)
{
    return list->property("count").toInt();
}

// The list's row at `index`, when it is made.
QQuickItem *rowAt(QQuickItem *list, int index)
{
    QQuickItem *row = nullptr;
    const char *method = list->inherits("QQuickRepeater") ? "itemAt" : "itemAtIndex";
    QMetaObject::invokeMethod(list, method, Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
    return row;
}

// "ListView \"sessionList\" of 86 rows", to name a list in a message.
QString describe(const QQuickItem *list)
{
    QString name = QString::fromLatin1(list->metaObject()->className());
    name = name.left(name.indexOf(u'_'));
    for (const QQuickItem *p = list; p; p = p->parentItem())
        if (!p->objectName().isEmpty()) {
            name += QStringLiteral(" in \"%1\"").arg(p->objectName());
            break;
        }
    return name + QStringLiteral(" of %1 rows").arg(countOf(list));
}

// A scroller the wheel moves: a shown, interactive Flickable with more content than room.
bool scrolls(const QQuickItem *item, bool sideways)
{
    if (!item->inherits("QQuickFlickable") || !item->property("interactive").toBool()) return false;
    const int direction = item->property("flickableDirection").toInt();
    const qreal content = item->property(sideways ? "contentWidth" : "contentHeight").toReal();
    const qreal room = sideways ? item->width() : item->height();
    // AutoFlickDirection (0) and AutoFlickIfNeeded (0xc) move along an axis whose content is
    // larger than the view.
    const int axis = sideways ? 1 : 2;
    const bool automatic = direction == 0 || direction == 0xc;
    return (automatic || (direction & axis)) && content > room + 0.5;
}

QRectF placeOf(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The item, or one inside it, takes the focus from Tab.
bool takesTab(const QQuickItem *item)
{
    if (!shown(item) || !item->isEnabled()) return false;
    if (item->activeFocusOnTab()) return true;
    const auto children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(), takesTab);
}

bool holds(const QQuickItem *outer, const QQuickItem *inner)
{
    for (const QQuickItem *p = inner; p; p = p->parentItem())
        if (p == outer) return true;
    return false;
}

} // namespace

class SweepScrollTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void lastRowsAreMadeInViewAndReachedByTab_data();
    void lastRowsAreMadeInViewAndReachedByTab();

private:
    SweepApps m_apps;
};

void SweepScrollTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The sweep opens the demo data, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void SweepScrollTest::cleanup()
{
    // A failed stop may leave its page half scrolled or a dialog open: start the next afresh.
    if (QTest::currentTestFailed()) m_apps.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void SweepScrollTest::cleanupTestCase()
{
    m_apps.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void SweepScrollTest::lastRowsAreMadeInViewAndReachedByTab_data()
{
    addSweepRows();
}

void SweepScrollTest::lastRowsAreMadeInViewAndReachedByTab()
{
    QFETCH(SweepStop, stop);
    TandrelApp *app = m_apps.open(stop);
    if (!app) return;
    AppWindowDriver road(*app);
    QQuickWindow *window = road.window();
    QQuickItem *page = road.topPage();
    QVERIFY(page);
    const QRectF inWindow(QPointF(0, 0), QSizeF(window->size()));
    const auto frame = [&] { road.settle(); };

    // Every scroller of the page to its end, the outer ones first, sideways ones too.
    for (const bool sideways : { false, true }) {
        const auto scrollers = AppWindowDriver::shownItems(
            page, [&](QQuickItem *item) { return scrolls(item, sideways); });
        for (QQuickItem *scroller : scrollers) {
            if (table_rows::shownRect(scroller).isEmpty()) continue;
            QVERIFY2(wheel_scroll::toEnd(scroller, frame, sideways),
                qPrintable(QStringLiteral("the wheel did not take %1 to its end")
                               .arg(scroller->objectName())));
        }
    }

    // The lists of the page that are not rows of another list.
    const auto allLists = AppWindowDriver::shownItems(
        page, [](QQuickItem *item) { return isList(item) && countOf(item) > 0; });
    QSet<const QQuickItem *> rows;
    for (QQuickItem *list : allLists)
        for (int i = 0; i < countOf(list); ++i)
            if (QQuickItem *row = rowAt(list, i)) rows.insert(row);
    QList<QQuickItem *> lists;
    for (QQuickItem *list : allLists) {
        bool nested = false;
        for (const QQuickItem *p = list->parentItem(); p && !nested; p = p->parentItem())
            nested = rows.contains(p);
        if (!nested) lists.append(list);
    }

    QStringList problems;
    QList<QQuickItem *> tabTargets;
    for (QQuickItem *list : std::as_const(lists)) {
        QQuickItem *last = rowAt(list, countOf(list) - 1);
        if (!last) {
            problems << describe(list) + QStringLiteral(": the last row is not made");
            continue;
        }
        // Once every scroller rests at its end, no last row may stand below what shows: a row
        // the page has scrolled past (wholly or partly above) was in view on the way down.
        const QRectF place = placeOf(last);
        const QRectF shownPart = table_rows::shownRect(last);
        const qreal floor = shownPart.isEmpty() ? inWindow.bottom()
                                                : std::min(inWindow.bottom(), shownPart.bottom());
        const bool below = place.top() >= inWindow.bottom() - 0.5
            || (place.bottom() > floor + 0.5 && place.height() <= inWindow.height());
        if (below)
            problems << describe(list)
                    + QStringLiteral(": the last row stands at %1,%2 %3x%4, below what shows")
                          .arg(place.x())
                          .arg(place.y())
                          .arg(place.width())
                          .arg(place.height());
        if (takesTab(last)) tabTargets << list;
    }

    // Tab from where the focus is, round the window once, must come to each last row.
    QList<QQuickItem *> reached;
    QQuickItem *first = nullptr;
    for (int press = 0; press < 400 && reached.size() < tabTargets.size(); ++press) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        if (!focused) break;
        if (focused == first) break;
        if (!first) first = focused;
        for (QQuickItem *list : std::as_const(tabTargets)) {
            if (reached.contains(list)) continue;
            QQuickItem *last = rowAt(list, countOf(list) - 1);
            if (!last || !holds(last, focused)) continue;
            reached << list;
            frame();
            // Tab shows what it reaches: the focused item stands in the window, as much of it
            // as the window can hold.
            const QRectF focusedPlace = placeOf(focused);
            const bool showsWhole = inWindow.contains(focusedPlace)
                || (focusedPlace.height() > inWindow.height() && focusedPlace.intersects(inWindow));
            if (!showsWhole)
                problems << describe(list)
                        + QStringLiteral(": Tab reached the last row outside the window");
        }
    }
    for (QQuickItem *list : std::as_const(tabTargets))
        if (!reached.contains(list))
            problems << describe(list) + QStringLiteral(": Tab never reached the last row");
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

QTEST_MAIN(SweepScrollTest)
#include "tst_sweep_scroll.moc"
