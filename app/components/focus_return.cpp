#include "components/focus_return.h"

#include <QQuickWindow>
#include <utility>

FocusReturnWaits &FocusReturnWaits::instance()
{
    static FocusReturnWaits waits;
    return waits;
}

void FocusReturnWaits::begin(const QQuickWindow *window)
{
    ++m_count[window];
}

void FocusReturnWaits::end(QQuickWindow *window)
{
    auto it = m_count.find(window);
    if (it == m_count.end()) return;
    if (--*it > 0) return;
    m_count.erase(it);
    Q_EMIT settled(window);
}

FocusReturnAttached::FocusReturnAttached(QObject *popup)
    : QObject(popup)
    , m_popup(popup)
{
}

FocusReturnAttached::~FocusReturnAttached()
{
    release();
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
        release();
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
    release();
    QQuickWindow *window = this->window();
    QQuickItem *item = window ? window->activeFocusItem() : nullptr;
    if (item == (window ? window->contentItem() : nullptr)) item = nullptr;
    // Controls know why they have the focus: by Tab (ring shown) or by a click (none).
    const QVariant reason = item ? item->property("focusReason") : QVariant();
    m_reason = reason.isValid() ? Qt::FocusReason(reason.toInt()) : Qt::OtherFocusReason;
    m_opener = item;
    if (window) {
        m_holding = window;
        FocusReturnWaits::instance().begin(window);
    }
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
    QQuickWindow *window = this->window();
    QQuickItem *opener = m_opener;
    // A popup over a dialog or sheet hands the focus back to the control inside that had it,
    // by itself but for a reason of its own, so the ring the keyboard showed there is gone:
    // it is given again for the reason the control had.
    if (opener && window && window->activeFocusItem() == opener) {
        const QVariant now = opener->property("focusReason");
        if (now.isValid() && Qt::FocusReason(now.toInt()) != m_reason) {
            const Qt::FocusReason reason = m_reason;
            release();
            opener->setFocus(false);
            opener->forceActiveFocus(reason);
            return;
        }
    }
    // When the opener has gone or is hidden, the focus stays where Qt put it, for the
    // sections around it to place; so it does when something else took it meanwhile (the
    // next dialog, a field the page chose).
    if (!opener || !window || opener->window() != window || !opener->isVisible()
        || !focusLost(window)) {
        release();
        return;
    }
    if (!opener->isEnabled()) {
        await(opener, window);
        return;
    }
    const Qt::FocusReason reason = m_reason;
    release();
    opener->forceActiveFocus(reason);
}

void FocusReturnAttached::await(QQuickItem *opener, QQuickWindow *window)
{
    const auto changed = [this] { awaitedChanged(); };
    m_awaiting = {
        connect(opener, &QQuickItem::enabledChanged, this, changed),
        connect(opener, &QQuickItem::visibleChanged, this, changed),
        connect(opener, &QObject::destroyed, this, changed),
        connect(window, &QQuickWindow::activeFocusItemChanged, this, changed),
    };
}

void FocusReturnAttached::awaitedChanged()
{
    QQuickItem *opener = m_opener;
    QQuickWindow *window = m_holding;
    if (!opener || !window || !opener->isVisible() || !focusLost(window)) {
        release();
        return;
    }
    if (!opener->isEnabled()) return;
    const Qt::FocusReason reason = m_reason;
    release();
    opener->forceActiveFocus(reason);
}

void FocusReturnAttached::release()
{
    for (const QMetaObject::Connection &connection : std::exchange(m_awaiting, {}))
        disconnect(connection);
    m_opener.clear();
    if (QPointer<QQuickWindow> window = std::exchange(m_holding, nullptr))
        FocusReturnWaits::instance().end(window);
}

FocusReturnAttached *FocusReturn::qmlAttachedProperties(QObject *object)
{
    return new FocusReturnAttached(object);
}
