#include "components/paste_limit.h"

#include "components/text_limit.h"
#include "format/text_cut.h"
#include "stored_text.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QQuickItem>
#include <algorithm>

PasteLimitAttached::PasteLimitAttached(QObject *target)
    : QObject(target)
    , m_target(target)
{
}

void PasteLimitAttached::setEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    auto *item = qobject_cast<QQuickItem *>(m_target);
    if (enabled) {
        m_target->installEventFilter(this);
        // A text edit takes no drops of its own; this takes them for it.
        if (item) item->setFlag(QQuickItem::ItemAcceptsDrops, true);
    } else {
        m_target->removeEventFilter(this);
        if (item) item->setFlag(QQuickItem::ItemAcceptsDrops, false);
    }
    Q_EMIT enabledChanged();
}

void PasteLimitAttached::setMaxLength(int maxLength)
{
    if (maxLength == m_maxLength) return;
    m_maxLength = maxLength;
    Q_EMIT limitChanged();
}

void PasteLimitAttached::setWhole(bool whole)
{
    if (whole == m_whole) return;
    m_whole = whole;
    Q_EMIT limitChanged();
}

int PasteLimitAttached::limit() const
{
    if (m_maxLength >= 0) return m_maxLength;
    return m_whole ? kLargestFieldText : kLargestPastedText;
}

qsizetype PasteLimitAttached::room(
    qsizetype length, qsizetype selected, qsizetype incoming, int limit)
{
    return std::clamp<qsizetype>(limit - (length - selected), 0, incoming);
}

namespace {

// The position in the field's text at a point of the field.
int positionAt(QObject *field, QPointF at)
{
    int position = 0;
    QMetaObject::invokeMethod(field, "positionAt", Q_RETURN_ARG(int, position),
        Q_ARG(double, at.x()), Q_ARG(double, at.y()));
    return position;
}

} // namespace

bool PasteLimitAttached::takePaste(const QString &pasted, std::optional<QPointF> at)
{
    // What the field would not store is left out before the paste is measured.
    const QString incoming = storedText(pasted, TextLimitAttached::linesOf(m_target));
    const bool leftOut = incoming.size() != pasted.size();
    const qsizetype length = m_target->property("length").toInt();
    qsizetype from = m_target->property("selectionStart").toInt();
    qsizetype to = m_target->property("selectionEnd").toInt();
    // A middle-click paste or a drop goes where the pointer is and leaves the selection.
    if (at) from = to = positionAt(m_target, *at);
    const qsizetype fits = room(length, to - from, incoming.size(), limit());
    if (m_whole) {
        if (fits < incoming.size()) {
            Q_EMIT refused();
            return true;
        }
        if (length - (to - from) + incoming.size() <= kLargestShownFileText) {
            if (!leftOut) return false;
            put(incoming, from, to);
            return true;
        }
        const QString text = m_target->property("text").toString();
        Q_EMIT held(text.left(from) + incoming + text.mid(to));
        return true;
    }
    if (fits == incoming.size() && !leftOut) return false;
    const QString kept = cutToLimit(incoming, fits);
    // A full field takes nothing, and keeps what the paste would have replaced.
    if (kept.isEmpty()) return true;
    put(kept, from, to);
    return true;
}

void PasteLimitAttached::put(const QString &text, qsizetype from, qsizetype to)
{
    // The field's own remove() and insert() keep its undo history.
    if (to > from)
        QMetaObject::invokeMethod(m_target, "remove", Q_ARG(int, int(from)), Q_ARG(int, int(to)));
    QMetaObject::invokeMethod(m_target, "insert", Q_ARG(int, int(from)), Q_ARG(QString, text));
    m_target->setProperty("cursorPosition", int(from + text.size()));
}

void PasteLimitAttached::takeDrop(QDropEvent *drop)
{
    const QString incoming = drop->mimeData()->text();
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (takePaste(incoming, drop->position())) return;
    // It fits: it goes in whole where it was dropped.
    const int position = positionAt(m_target, drop->position());
    QMetaObject::invokeMethod(m_target, "insert", Q_ARG(int, position), Q_ARG(QString, incoming));
    m_target->setProperty("cursorPosition", int(position + incoming.size()));
}

bool PasteLimitAttached::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target) return false;
    // A field that cannot be edited takes nothing, and keeps what it holds.
    const bool editable
        = m_target->property("enabled").toBool() && !m_target->property("readOnly").toBool();
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!editable || !key->matches(QKeySequence::Paste)) return false;
        if (!takePaste(QGuiApplication::clipboard()->text(QClipboard::Clipboard), std::nullopt))
            return false;
        key->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // Where the desktop has a selection clipboard, the middle button pastes it.
        auto *mouse = static_cast<QMouseEvent *>(event);
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!editable || mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection())
            return false;
        if (!takePaste(clipboard->text(QClipboard::Selection), mouse->position())) return false;
        mouse->accept();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const QMimeData *data = drag->mimeData();
        if (!editable || !data || !data->hasText()) {
            drag->ignore();
            return true;
        }
        // A field that takes files shows on entering that a drop too large will not be taken.
        const qsizetype length = m_target->property("length").toInt();
        const qsizetype size = data->text().size();
        if (m_whole && room(length, 0, size, limit()) < size) {
            if (event->type() == QEvent::DragEnter) Q_EMIT refused();
            drag->ignore();
            return true;
        }
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QMimeData *data = drop->mimeData();
        if (editable && data && data->hasText())
            takeDrop(drop);
        else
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
