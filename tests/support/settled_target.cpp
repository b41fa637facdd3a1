#include "support/settled_target.h"

#include "support/popup_probe.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <atomic>
#include <memory>

namespace {

// Frames in a row over which the target must keep its place.
constexpr int kSteadyFrames = 2;

QString rectText(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool samePlace(const QRectF &a, const QRectF &b)
{
    const auto near = [](qreal x, qreal y) { return std::abs(x - y) < 0.01; };
    return near(a.x(), b.x()) && near(a.y(), b.y()) && near(a.width(), b.width())
        && near(a.height(), b.height());
}

// Every popup of the window: those of the application's own tree, and those declared in items
// put into the window from outside it (a test bench's loaded documents).
QList<QObject *> popupsOf(QQuickWindow *window)
{
    QList<QObject *> objects = window->findChildren<QObject *>();
    const auto tops = window->contentItem()->childItems();
    for (QQuickItem *top : tops)
        objects += top->findChildren<QObject *>();
    QList<QObject *> popups;
    for (QObject *object : std::as_const(objects))
        if (object->inherits("QQuickPopup") && !object->inherits("QQuickToolTip")
            && !popups.contains(object))
            popups.append(object);
    return popups;
}

// What still moves the target or what holds it; empty when nothing does.
QString transitionFault(QQuickItem *item, QQuickWindow *window)
{
    // A popup coming or going takes a press as one outside it (a modal one over the target
    // too), and moves what it holds.
    for (QObject *popup : popupsOf(window))
        if (popup->property("visible").toBool() && !popup->property("opened").toBool())
            return PopupProbe::describePopup(popup)
                + QStringLiteral(" is still opening or closing");
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (p->inherits("QQuickStackView") && p->property("busy").toBool())
            return PopupProbe::describe(p) + QStringLiteral(" is still changing pages");
        // The wheel's own scroller moves under it: only what holds it must rest.
        if (p != item && p->inherits("QQuickFlickable") && p->property("moving").toBool())
            return PopupProbe::describe(p) + QStringLiteral(" is still scrolling");
        const auto children = p->children();
        for (const QObject *child : children) {
            // Infinite ones (a loading shimmer, a busy bar) never end and move nothing.
            if (child->inherits("QQuickAbstractAnimation") && child->property("running").toBool()
                && child->property("loops").toInt() != -1)
                return QStringLiteral("an animation of ") + PopupProbe::describe(p)
                    + QStringLiteral(" is running");
        }
    }
    return {};
}

QString placeFault(const QRectF &place, QQuickWindow *window, SettledTarget::Aim aim)
{
    const QRectF inWindow(QPointF(0, 0), QSizeF(window->size()));
    switch (aim) {
    case SettledTarget::Aim::Centre:
        if (!inWindow.contains(place.center()))
            return QStringLiteral("its centre %1,%2 is outside the window %3")
                .arg(place.center().x())
                .arg(place.center().y())
                .arg(rectText(inWindow));
        break;
    case SettledTarget::Aim::Wheel:
        if (!inWindow.intersects(place))
            return QStringLiteral("it lies at %1, outside the window %2")
                .arg(rectText(place), rectText(inWindow));
        break;
    case SettledTarget::Aim::Keys:
        break;
    }
    return {};
}

} // namespace

namespace SettledTarget {

bool nextFrame(QQuickWindow *window, int deadlineMs)
{
    // The render thread may draw the frame: nothing but an atomic in the slot.
    auto swapped = std::make_shared<std::atomic<bool>>(false);
    const auto connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [swapped] { *swapped = true; },
        Qt::DirectConnection);
    window->update();
    const bool drawn = QTest::qWaitFor([&] { return swapped->load(); }, deadlineMs);
    QObject::disconnect(connection);
    QCoreApplication::processEvents();
    return drawn;
}

QString waitFor(QQuickItem *item, Aim aim, int deadlineMs)
{
    if (!item) return QStringLiteral("no item to press");
    const QString name = PopupProbe::describe(item);
    if (!item->window()) return name + QStringLiteral(" is in no window");
    const QPointer<QQuickItem> target(item);
    const QDeadlineTimer deadline(deadlineMs);
    QString fault;
    QRectF last;
    int steady = -1;
    while (!deadline.hasExpired()) {
        if (!nextFrame(item->window(), int(deadline.remainingTime()))) {
            if (fault.isEmpty()) fault = QStringLiteral("the window drew no frame");
            break;
        }
        if (!target) return name + QStringLiteral(" was destroyed before it settled");
        if (!target->window()) return name + QStringLiteral(" left the window before it settled");
        const QRectF place
            = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
        fault = placeFault(place, target->window(), aim);
        if (fault.isEmpty()) fault = transitionFault(target, target->window());
        if (!fault.isEmpty()) {
            steady = -1;
        } else if (steady >= 0 && samePlace(place, last)) {
            if (++steady >= kSteadyFrames) return {};
            fault = QStringLiteral("its place has not stayed the same for two frames");
        } else {
            if (steady >= 0)
                fault = QStringLiteral("it still moves (from %1 to %2 in a frame)")
                            .arg(rectText(last), rectText(place));
            steady = 0;
        }
        last = place;
    }
    return name + QStringLiteral(" did not settle within %1 ms: ").arg(deadlineMs) + fault;
}

} // namespace SettledTarget
