#include "components/focus_neighbour.h"

#include "components/focus_return.h"

#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqml.h>
#include <utility>

namespace {

// The item stands in a popup (a dialog, a sheet, a list) on the window's overlay.
bool inPopup(const QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (item->inherits("QQuickPopupItem")) return true;
    return false;
}

} // namespace

FocusNeighbourAttached::FocusNeighbourAttached(QObject *section)
    : QObject(section)
    , m_section(qobject_cast<QQuickItem *>(section))
{
}

void FocusNeighbourAttached::setEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (m_section) {
        if (enabled)
            connect(
                m_section, &QQuickItem::windowChanged, this, &FocusNeighbourAttached::watchWindow);
        else
            disconnect(m_section, &QQuickItem::windowChanged, this, nullptr);
    }
    watchWindow();
    Q_EMIT enabledChanged();
}

void FocusNeighbourAttached::watchWindow()
{
    QObject::disconnect(m_watch);
    forget();
    m_window = m_enabled && m_section ? m_section->window() : nullptr;
    if (m_window)
        m_watch = connect(m_window, &QQuickWindow::activeFocusItemChanged, this,
            &FocusNeighbourAttached::focusMoved);
    if (m_enabled)
        connect(&FocusReturnWaits::instance(), &FocusReturnWaits::settled, this,
            &FocusNeighbourAttached::settled, Qt::UniqueConnection);
    else
        disconnect(&FocusReturnWaits::instance(), nullptr, this, nullptr);
}

bool FocusNeighbourAttached::inside(const QQuickItem *item) const
{
    return item && m_section && m_section->isAncestorOf(item);
}

bool FocusNeighbourAttached::lost(const QQuickItem *active) const
{
    if (!active || active == m_window->contentItem()) return true;
    return !active->activeFocusOnTab()
        && (active == m_section || active->isAncestorOf(m_section) || inside(active));
}

bool FocusNeighbourAttached::canTake(const QQuickItem *item) const
{
    return item && inside(item) && item->isVisible() && item->isEnabled()
        && item->activeFocusOnTab();
}

void FocusNeighbourAttached::forget()
{
    stopWaiting();
    m_held = false;
    m_inner = false;
    m_focused.clear();
    m_after.clear();
    m_before.clear();
}

void FocusNeighbourAttached::focusMoved()
{
    QQuickItem *active = m_window ? m_window->activeFocusItem() : nullptr;
    if (canTake(active)) {
        stopWaiting();
        const QVariant reason = active->property("focusReason");
        const Qt::FocusReason taken
            = reason.isValid() ? Qt::FocusReason(reason.toInt()) : Qt::OtherFocusReason;
        // Qt gives the focus back, for no reason of its own, to a control of the section that
        // is enabled again (its action ended): the reason it had before still holds.
        if (active != m_focused || taken != Qt::OtherFocusReason) m_reason = taken;
        m_focused = active;
        const auto chain = [&](bool forward) {
            QList<QPointer<QQuickItem>> items;
            for (QQuickItem *item = active->nextItemInFocusChain(forward);
                 item && item != active && inside(item); item = item->nextItemInFocusChain(forward))
                items.append(item);
            return items;
        };
        m_after = chain(true);
        m_before = chain(false);
        m_held = true;
        m_inner = false;
        for (QQuickItem *item = active->parentItem(); item && item != m_section;
             item = item->parentItem()) {
            const auto *attached = qobject_cast<FocusNeighbourAttached *>(
                qmlAttachedPropertiesObject<FocusNeighbour>(item, false));
            if (attached && attached->isEnabled()) m_inner = true;
        }
        return;
    }
    if (!m_held) return;
    // A dialog opened from the section: its answer may take the opener away.
    if (active && !inside(active) && inPopup(active)) return;
    if (!lost(active)) {
        // The focus went on elsewhere by itself (Tab, a click, a dialog).
        forget();
        return;
    }
    // Once the section has taken its change (the entry gone, the buttons hidden).
    if (m_pending) return;
    m_pending = true;
    QTimer::singleShot(0, this, &FocusNeighbourAttached::giveToNeighbour);
}

void FocusNeighbourAttached::giveToNeighbour()
{
    m_pending = false;
    if (!m_window || !m_held || !lost(m_window->activeFocusItem())) return;
    // A closing dialog gives its opener the focus back first (see `settled`).
    if (FocusReturnWaits::instance().busy(m_window)) return;
    if (m_inner && !m_deferred) {
        m_deferred = true;
        m_pending = true;
        QTimer::singleShot(0, this, &FocusNeighbourAttached::giveToNeighbour);
        return;
    }
    m_deferred = false;
    stopWaiting();
    // The control itself, when it can take the focus again (its action has ended).
    if (canTake(m_focused)) {
        m_focused->forceActiveFocus(m_reason);
        return;
    }
    for (const auto *side : { &m_after, &m_before }) {
        for (const QPointer<QQuickItem> &item : *side) {
            if (!canTake(item)) continue;
            item->forceActiveFocus(m_reason);
            return;
        }
    }
    if (QQuickItem *first = firstControl()) {
        first->forceActiveFocus(m_reason);
        return;
    }
    // Everything left is disabled while the action runs: the first to be enabled again, or
    // the content made anew in place of what goes, takes the focus.
    QList<QQuickItem *> waiting;
    for (const auto *side : { &m_after, &m_before })
        for (const QPointer<QQuickItem> &item : *side)
            if (item && inside(item) && item->isVisible()) waiting.append(item);
    if (m_focused && inside(m_focused) && m_focused->isVisible()) waiting.append(m_focused);
    if (waiting.isEmpty()) {
        forget();
        return;
    }
    const auto retry = [this] {
        if (m_pending) return;
        m_pending = true;
        QTimer::singleShot(0, this, &FocusNeighbourAttached::giveToNeighbour);
    };
    for (QQuickItem *item : std::as_const(waiting)) {
        m_waits.append(connect(item, &QQuickItem::enabledChanged, this, retry));
        m_waits.append(connect(item, &QQuickItem::visibleChanged, this, retry));
        m_waits.append(connect(item, &QObject::destroyed, this, retry));
    }
}

void FocusNeighbourAttached::stopWaiting()
{
    for (const QMetaObject::Connection &connection : std::exchange(m_waits, {}))
        disconnect(connection);
}

void FocusNeighbourAttached::settled(QQuickWindow *window)
{
    if (window != m_window || !m_held || m_pending || !lost(window->activeFocusItem())) return;
    m_pending = true;
    QTimer::singleShot(0, this, &FocusNeighbourAttached::giveToNeighbour);
}

QQuickItem *FocusNeighbourAttached::firstControl() const
{
    if (!m_section || !m_section->isVisible()) return nullptr;
    for (QQuickItem *item = m_section->nextItemInFocusChain(true);
         item && item != m_section && inside(item); item = item->nextItemInFocusChain(true))
        if (canTake(item)) return item;
    return nullptr;
}

FocusNeighbourAttached *FocusNeighbour::qmlAttachedProperties(QObject *object)
{
    return new FocusNeighbourAttached(object);
}
