#include "components/focus_neighbour.h"

#include <QQuickWindow>
#include <QTimer>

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
    m_focused.clear();
    m_after.clear();
    m_before.clear();
}

void FocusNeighbourAttached::focusMoved()
{
    QQuickItem *active = m_window ? m_window->activeFocusItem() : nullptr;
    if (canTake(active)) {
        m_focused = active;
        const QVariant reason = active->property("focusReason");
        m_reason = reason.isValid() ? Qt::FocusReason(reason.toInt()) : Qt::OtherFocusReason;
        const auto chain = [&](bool forward) {
            QList<QPointer<QQuickItem>> items;
            for (QQuickItem *item = active->nextItemInFocusChain(forward);
                 item && item != active && inside(item); item = item->nextItemInFocusChain(forward))
                items.append(item);
            return items;
        };
        m_after = chain(true);
        m_before = chain(false);
        return;
    }
    if (m_after.isEmpty() && m_before.isEmpty()) return;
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
    if (!m_window || !lost(m_window->activeFocusItem())) return;
    for (const auto *side : { &m_after, &m_before }) {
        for (const QPointer<QQuickItem> &item : *side) {
            if (!canTake(item)) continue;
            item->forceActiveFocus(m_reason);
            return;
        }
    }
    forget();
}

FocusNeighbourAttached *FocusNeighbour::qmlAttachedProperties(QObject *object)
{
    return new FocusNeighbourAttached(object);
}
