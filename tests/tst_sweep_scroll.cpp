// The scroll sweep: every page of the route table, as each demo role that may open it meets
// it at each width, turned to its end with the mouse wheel. Then each scroller, resting at
// its end, shows the last thing it holds (a button, a text, a list: whatever lies lowest);
// every control of the page can be brought wholly into the view of its scroller; the last row
// of every list and table on it (the last item of each repeater and list view that is not
// itself a row of another) is made and lies inside the window, and where the list's rows take
// the focus, Tab reaches its last row and shows it inside the window.
#include "app.h"
#include "support/app_window_driver.h"
#include "support/item_tree.h"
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
#include <functional>
#include <utility>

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

QRectF placeOf(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QString rectText(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A scroller's name for messages: its type and name, or the name of what holds it.
QString describeScroller(const QQuickItem *scroller)
{
    QString name = QString::fromLatin1(scroller->metaObject()->className());
    name = name.left(name.indexOf(u'_'));
    for (const QQuickItem *p = scroller; p; p = p->parentItem())
        if (!p->objectName().isEmpty())
            return name
                + (p == scroller ? QStringLiteral(" \"%1\"") : QStringLiteral(" in \"%1\""))
                      .arg(p->objectName());
    return name;
}

// An item's name for messages: its type, name and text.
QString describeItem(const QQuickItem *item)
{
    QString name = QString::fromLatin1(item->metaObject()->className());
    name = name.left(name.indexOf(u'_'));
    if (!item->objectName().isEmpty()) name += QStringLiteral(" \"%1\"").arg(item->objectName());
    const QString text = AppWindowDriver::textOf(item);
    if (!text.isEmpty()) name += QStringLiteral(" showing \"%1\"").arg(text.left(40));
    const QString label = item->property("text").toString();
    if (text.isEmpty() && !label.isEmpty()) name += QStringLiteral(" \"%1\"").arg(label.left(40));
    return name;
}

// The nearest Flickable that holds the item.
QQuickItem *scrollerOf(const QQuickItem *item)
{
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
        if (p->inherits("QQuickFlickable")) return p;
    return nullptr;
}

// The lowest (or, sideways, the rightmost) edge of what the scroller's content draws, each
// item cut to the scrollers inside this one; with the item that reaches it.
std::pair<qreal, QQuickItem *> farEdgeOfContent(QQuickItem *scroller, bool sideways)
{
    std::pair<qreal, QQuickItem *> far { -1e9, nullptr };
    const std::function<void(QQuickItem *, QRectF)> visit = [&](QQuickItem *item, QRectF cut) {
        if (!AppWindowDriver::shown(item)) return;
        const QRectF place = placeOf(item);
        if (item->inherits("QQuickFlickable")) cut &= place;
        const QRectF seen = place & cut;
        if (drawsSomething(item) && !seen.isEmpty()) {
            const qreal edge = sideways ? seen.right() : seen.bottom();
            if (edge > far.first) far = { edge, item };
        }
        for (QQuickItem *child : item->childItems())
            visit(child, cut);
    };
    auto *content = scroller->property("contentItem").value<QQuickItem *>();
    if (content) visit(content, QRectF(-1e6, -1e6, 2e6, 2e6));
    return far;
}

// Each shown scroller, resting where the wheel left it (at its end when it moves), shows the
// lowest thing it holds, and the rightmost when it moves sideways.
QStringList endFaults(QQuickItem *page)
{
    QStringList faults;
    const auto scrollers = AppWindowDriver::shownItems(
        page, [](QQuickItem *item) { return item->inherits("QQuickFlickable"); });
    for (QQuickItem *scroller : scrollers) {
        const QRectF view = table_rows::shownRect(scroller);
        if (view.isEmpty()) continue;
        for (const bool sideways : { false, true }) {
            if (sideways && !wheel_scroll::canMove(scroller, true)) continue;
            const auto [edge, last] = farEdgeOfContent(scroller, sideways);
            if (!last || edge <= (sideways ? view.right() : view.bottom()) + 1) continue;
            faults << QStringLiteral(
                "%1 at its end shows %2, but its last item %3 lies at %4: it cannot be reached")
                          .arg(describeScroller(scroller), rectText(view), describeItem(last),
                              rectText(placeOf(last)));
        }
    }
    return faults;
}

constexpr qreal kPressPadding = 16;

// Whether the span [from, to] of the scroller's content (along one axis) can stand wholly in
// the part of the scroller that shows, [shownFrom, shownTo] of its own box, at some position
// the scroller reaches (or, when the span is longer than that part, fill it).
bool reachable(
    QQuickItem *scroller, bool sideways, qreal from, qreal to, qreal shownFrom, qreal shownTo)
{
    const char *position = sideways ? "contentX" : "contentY";
    qreal lo = scroller->property(position).toReal();
    qreal hi = lo;
    if (wheel_scroll::canMove(scroller, sideways)) {
        const qreal origin = scroller->property(sideways ? "originX" : "originY").toReal();
        const qreal extent
            = scroller->property(sideways ? "contentWidth" : "contentHeight").toReal();
        const qreal before = scroller->property(sideways ? "leftMargin" : "topMargin").toReal();
        const qreal after = scroller->property(sideways ? "rightMargin" : "bottomMargin").toReal();
        const qreal room = sideways ? scroller->width() : scroller->height();
        lo = origin - before;
        hi = std::max(lo, origin + extent + after - room);
    }
    // Across a scroller that does not move that way, a text button's padded press area may
    // hang past the edge by its padding, its label lined up with the edge.
    if (lo == hi) {
        from += kPressPadding;
        to -= kPressPadding;
    }
    // At position p the content from p + shownFrom to p + shownTo shows.
    const bool fits = to - from <= shownTo - shownFrom;
    const qreal least = fits ? to - shownTo : from - shownFrom;
    const qreal most = fits ? from - shownFrom : to - shownTo;
    return std::max(lo, least) <= std::min(hi, most) + 0.5;
}

// Every control of the page that takes the keyboard can be brought wholly into view: by its
// scroller when it sits in one, else it lies inside the window.
QStringList reachFaults(QQuickItem *page, const QRectF &inWindow)
{
    QStringList faults;
    const auto controls = AppWindowDriver::shownItems(page, [](QQuickItem *item) {
        return item->activeFocusOnTab() && item->isEnabled() && item->width() > 0
            && item->height() > 0;
    });
    for (QQuickItem *control : controls) {
        // A scroller that does not move by itself inside another (a windowed table) is moved
        // by the outer one.
        QQuickItem *scroller = scrollerOf(control);
        while (scroller && !scroller->property("interactive").toBool() && scrollerOf(scroller))
            scroller = scrollerOf(scroller);
        if (!scroller) {
            if (!inWindow.adjusted(-0.5, -0.5, 0.5, 0.5).contains(placeOf(control)))
                faults << QStringLiteral("%1 lies at %2, outside the window %3")
                              .arg(describeItem(control), rectText(placeOf(control)),
                                  rectText(inWindow));
            continue;
        }
        auto *content = scroller->property("contentItem").value<QQuickItem *>();
        const QRectF place
            = control->mapRectToItem(content, QRectF(0, 0, control->width(), control->height()));
        // What of the scroller shows: cut by the window for a page's own scroller; one inside
        // another is brought into the window by the outer one, as far as the window holds it.
        QRectF shown(
            0, 0, scroller->width(), std::min<qreal>(scroller->height(), inWindow.height()));
        if (!scrollerOf(scroller))
            shown = scroller->mapRectFromScene(table_rows::shownRect(scroller));
        for (const bool sideways : { false, true }) {
            const bool ok = sideways ? reachable(scroller, true, place.left(), place.right(),
                                shown.left(), shown.right())
                                     : reachable(scroller, false, place.top(), place.bottom(),
                                         shown.top(), shown.bottom());
            if (ok) continue;
            faults << QStringLiteral("%1 at %2 of the content of %3 cannot be brought wholly into "
                                     "its view, %4 of the scroller's content %5x%6")
                          .arg(describeItem(control), rectText(place), describeScroller(scroller),
                              rectText(shown))
                          .arg(scroller->property("contentWidth").toReal())
                          .arg(scroller->property("contentHeight").toReal());
            break;
        }
    }
    return faults;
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
    void init() { skipFunctionWithoutRowsInThisPart(*this); }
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
            page, [&](QQuickItem *item) { return wheel_scroll::canMove(item, sideways); });
        for (QQuickItem *scroller : scrollers) {
            if (table_rows::shownRect(scroller).isEmpty()) continue;
            QVERIFY2(wheel_scroll::toEnd(scroller, frame, sideways),
                qPrintable(QStringLiteral("the wheel did not take %1 to its end")
                               .arg(scroller->objectName())));
        }
    }

    QStringList problems = endFaults(page) + reachFaults(page, inWindow);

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
