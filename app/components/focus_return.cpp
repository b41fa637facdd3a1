#include "components/focus_return.h"

#include <QQuickWindow>
#include <utility>

FocusReturnAttached::FocusReturnAttached(QObject *popup)
    : QObject(popup)
    , m_popup(popup)
{
}

void FocusReturnAttached::setEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (enabled) {
        connect(m_popup, SIGNAL(aboutToShow()), this, SLOT(remember()));
        connect(m_popup, SIGNAL(closed()), this, SLOT(giveBack()));
    } else {
        disconnect(m_popup, nullptr, this, nullptr);
        m_opener.clear();
    }
    Q_EMIT enabledChanged();
}

QQuickWindow *FocusReturnAttached::window() const
{
    auto *parent = m_popup->property("parent").value<QQuickItem *>();
    return parent ? parent->window() : nullptr;
}

void FocusReturnAttached::remember()
{
    QQuickWindow *window = this->window();
    QQuickItem *item = window ? window->activeFocusItem() : nullptr;
    if (item == (window ? window->contentItem() : nullptr)) item = nullptr;
    // Controls know why they have the focus: by Tab (ring shown) or by a click (none).
    const QVariant reason = item ? item->property("focusReason") : QVariant();
    m_reason = reason.isValid() ? Qt::FocusReason(reason.toInt()) : Qt::OtherFocusReason;
    m_opener = item;
}

bool FocusReturnAttached::focusLost(QQuickWindow *window) const
{
    QQuickItem *active = window->activeFocusItem();
    if (!active || active == window->contentItem()) return true;
    auto *content = m_popup->property("contentItem").value<QQuickItem *>();
    QQuickItem *popupItem = content ? content->parentItem() : nullptr;
    for (QQuickItem *item = active; item; item = item->parentItem())
        if (item == popupItem) return true;
    return false;
}

void FocusReturnAttached::giveBack()
{
    const QPointer<QQuickItem> opener = std::exchange(m_opener, nullptr);
    QQuickWindow *window = this->window();
    // When the opener has gone or cannot take the focus now, the focus stays where Qt put it;
    // so it does when something else took it meanwhile (the next dialog, a field the page
    // chose).
    if (!opener || !window || opener->window() != window || !opener->isVisible()
        || !opener->isEnabled() || !focusLost(window))
        return;
    opener->forceActiveFocus(m_reason);
}

FocusReturnAttached *FocusReturn::qmlAttachedProperties(QObject *object)
{
    return new FocusReturnAttached(object);
}
