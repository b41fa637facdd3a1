#include "components/paste_limit.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

PasteLimitAttached::PasteLimitAttached(QObject *target)
    : QObject(target)
    , m_target(target)
{
}

void PasteLimitAttached::setEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (enabled)
        m_target->installEventFilter(this);
    else
        m_target->removeEventFilter(this);
    Q_EMIT enabledChanged();
}

bool PasteLimitAttached::fits(qsizetype length, qsizetype selected, qsizetype incoming)
{
    return length - selected + incoming <= kLargestFieldText;
}

bool PasteLimitAttached::refuses(const QString &incoming)
{
    const qsizetype length = m_target->property("length").toInt();
    const qsizetype selected
        = m_target->property("selectionEnd").toInt() - m_target->property("selectionStart").toInt();
    if (fits(length, selected, incoming.size())) return false;
    Q_EMIT refused();
    return true;
}

bool PasteLimitAttached::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target) return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->matches(QKeySequence::Paste)) return false;
        if (!refuses(QGuiApplication::clipboard()->text(QClipboard::Clipboard))) return false;
        key->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // Where the desktop has a selection clipboard, the middle button pastes it.
        auto *mouse = static_cast<QMouseEvent *>(event);
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection()) return false;
        if (!refuses(clipboard->text(QClipboard::Selection))) return false;
        mouse->accept();
        return true;
    }
    case QEvent::DragEnter: {
        // Refused on entering, so that the pointer shows the drop will not be taken.
        auto *drag = static_cast<QDragEnterEvent *>(event);
        const QMimeData *data = drag->mimeData();
        if (!data || !data->hasText() || !refuses(data->text())) return false;
        drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QMimeData *data = drop->mimeData();
        if (!data || !data->hasText() || !refuses(data->text())) return false;
        drop->ignore();
        return true;
    }
    default:
        return false;
    }
}

PasteLimitAttached *PasteLimit::qmlAttachedProperties(QObject *object)
{
    return new PasteLimitAttached(object);
}
