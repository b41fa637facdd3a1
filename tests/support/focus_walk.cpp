#include "support/focus_walk.h"

#include "support/item_tree.h"
#include "support/popup_probe.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>

namespace {

// The longest walk taken: a page with more stops than this is cut there.
constexpr int kMostStops = 300;
// Slack for rounding and for rings drawn outside a control.
constexpr qreal kSlack = 2;

bool inside(const QQuickItem *item, const QQuickItem *root)
{
    return item && root && (item == root || root->isAncestorOf(item));
}

// Takes a click or typing: a button, a drop-down or another control that is clicked (a mouse
// area only serves a control, and a card is clicked only when it says so), or an editable
// text.
bool pressable(QQuickItem *item)
{
    if (!item->isEnabled() || item->width() <= 0 || item->height() <= 0) return false;
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return !item->property("readOnly").toBool();
    if (item->inherits("QQuickMouseArea")) return false;
    if (item->inherits("QQuickComboBox")) return true;
    const QVariant clickable = item->property("clickable");
    if (clickable.isValid() && !clickable.toBool()) return false;
    return item->metaObject()->indexOfSignal("clicked()") >= 0;
}

// One stop of a walk, and where it stands as laid out: in the root's coordinates with every
// scroller between them at its start, so that stops scrolled into view one after the other
// compare as they show on the page.
struct Stop
{
    QPointer<QQuickItem> item;
    QString name;
    QRectF place;
    int row = -1;
};

// A list that reuses its rows shows one item for several rows: a stop is the item with the
// row it shows, where it has one.
QString keyOf(const Stop &stop)
{
    return stop.row < 0 ? stop.name : QStringLiteral("%1, row %2").arg(stop.name).arg(stop.row);
}

int rowOf(const QQuickItem *item, const QQuickItem *root)
{
    for (; item && item != root; item = item->parentItem()) {
        const QVariant index = item->property("index");
        if (index.typeId() == QMetaType::Int) return index.toInt();
    }
    return -1;
}

QRectF laidOut(const QQuickItem *item, const QQuickItem *root)
{
    QRectF rect = item->mapRectToItem(root, QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem *up = item->parentItem(); up && up != root; up = up->parentItem())
        if (up->inherits("QQuickFlickable"))
            rect.translate(up->property("contentX").toReal(), up->property("contentY").toReal());
    return rect;
}

// The controls Tab (or Shift+Tab, as a keyboard sends it) reaches inside the root, in order,
// from `start` (the root's first control when not given).
QList<Stop> walk(QQuickWindow *window, QQuickItem *root, bool forward, QQuickItem *start = nullptr)
{
    QList<Stop> visited;
    if (!start) start = root->nextItemInFocusChain(true);
    if (!start || start == root || !inside(start, root)) return visited;
    start->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    QStringList seen;
    QQuickItem *current = window->activeFocusItem();
    while (current && inside(current, root) && visited.size() < kMostStops) {
        const Stop stop { current, PopupProbe::describe(current), laidOut(current, root),
            rowOf(current, root) };
        // Come round again: the same item showing the same row.
        const QString again = QString::number(quintptr(current), 16) + u' ' + keyOf(stop);
        if (seen.contains(again)) break;
        seen.append(again);
        visited.append(stop);
        if (forward)
            QTest::keyClick(window, Qt::Key_Tab);
        else
            QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
        current = window->activeFocusItem();
    }
    return visited;
}

bool overlap(qreal aStart, qreal aEnd, qreal bStart, qreal bEnd)
{
    return aStart + kSlack < bEnd && bStart + kSlack < aEnd;
}

QStringList namesOf(const QList<Stop> &stops)
{
    QStringList names;
    for (const Stop &stop : stops)
        names.append(keyOf(stop));
    return names;
}

} // namespace

namespace focus_walk {

QString placeFault(QQuickWindow *window, const QList<QQuickItem *> &roots)
{
    QQuickItem *active = window->activeFocusItem();
    if (!active || active == window->contentItem())
        return QStringLiteral("the focus is on the window alone");
    if (!isShown(active))
        return QStringLiteral("the focus is on a hidden ") + PopupProbe::describe(active);
    if (!active->activeFocusOnTab())
        return QStringLiteral("the focus is on ") + PopupProbe::describe(active)
            + QStringLiteral(", which is no control");
    for (const QQuickItem *root : roots)
        if (inside(active, root)) return {};
    return QStringLiteral("the focus is on ") + PopupProbe::describe(active)
        + QStringLiteral(", outside what the action shows");
}

QStringList tabFaults(QQuickWindow *window, QQuickItem *root)
{
    // Put back once walked, without a ring, so that no tooltip the keyboard shows is left
    // open for what the caller does next.
    const QPointer<QQuickItem> before = window->activeFocusItem();
    const auto putBack = qScopeGuard([&] {
        if (before)
            before->forceActiveFocus(Qt::OtherFocusReason);
        else
            window->contentItem()->forceActiveFocus(Qt::OtherFocusReason);
    });
    QStringList faults;
    QList<QQuickItem *> controls;
    collectItems(
        root, [](QQuickItem *item) { return isShown(item) && pressable(item); }, controls);
    QList<QPointer<QQuickItem>> pressables(controls.cbegin(), controls.cend());
    const QList<Stop> forward = walk(window, root, true);
    if (forward.isEmpty()) {
        if (!controls.isEmpty())
            faults.append(QStringLiteral("Tab reaches nothing in ") + PopupProbe::describe(root));
        return faults;
    }

    // A walk cut short leaves the rest unchecked.
    if (forward.size() < kMostStops) {
        for (const QPointer<QQuickItem> &control : std::as_const(pressables)) {
            // A walk may hide what it left (a tooltip's owner) or drop a list's row.
            if (!control || !isShown(control) || !control->isEnabled()) continue;
            const bool reached = std::any_of(forward.cbegin(), forward.cend(),
                [&](const Stop &s) { return inside(s.item, control) || inside(control, s.item); });
            if (!reached)
                faults.append(
                    QStringLiteral("Tab does not reach ") + PopupProbe::describe(control));
        }
    }
    for (qsizetype i = 1; i < forward.size(); ++i) {
        const QRectF a = forward.at(i - 1).place;
        const QRectF b = forward.at(i).place;
        const bool sameLine = overlap(a.top(), a.bottom(), b.top(), b.bottom());
        const bool sameColumn = overlap(a.left(), a.right(), b.left(), b.right());
        const QString step = forward.at(i - 1).name + QStringLiteral(" to ") + forward.at(i).name;
        if (sameColumn && !sameLine && b.bottom() <= a.top() + kSlack)
            faults.append(QStringLiteral("Tab goes up, from ") + step);
        else if (sameLine && !sameColumn && b.right() <= a.left() + kSlack)
            faults.append(QStringLiteral("Tab goes left, from ") + step);
    }

    QList<Stop> back = walk(window, root, false, forward.constLast().item);
    std::reverse(back.begin(), back.end());
    const QStringList went = namesOf(forward);
    const QStringList cameBack = namesOf(back);
    if (cameBack != went) {
        // Where the two walks part, with a stop either side.
        qsizetype at = 0;
        while (at < went.size() && at < cameBack.size() && went.at(at) == cameBack.at(at))
            ++at;
        const qsizetype from = std::max<qsizetype>(0, at - 1);
        faults.append(QStringLiteral("Shift+Tab does not walk back the way Tab went (%1 stops "
                                     "forward, %2 back), from stop %3:\n  Tab: ")
                          .arg(went.size())
                          .arg(cameBack.size())
                          .arg(at + 1)
            + went.mid(from, 3).join(QStringLiteral(" > "))
            + QStringLiteral("\n  Shift+Tab, reversed: ")
            + cameBack.mid(from, 3).join(QStringLiteral(" > ")));
    }
    return faults;
}

} // namespace focus_walk
