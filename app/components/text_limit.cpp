#include "components/text_limit.h"

#include "format/text_cut.h"

#include <QMetaMethod>
#include <QMetaObject>

TextLimitAttached::TextLimitAttached(QObject *target)
    : QObject(target)
    , m_target(target)
{
    const QMetaObject *meta = target->metaObject();
    const int changed = meta->indexOfSignal("textChanged()");
    const int slot = metaObject()->indexOfMethod("enforce()");
    if (changed >= 0 && slot >= 0)
        QObject::connect(target, meta->method(changed), this, metaObject()->method(slot));
    m_kept = target->property("text").toString();
}

void TextLimitAttached::setMaxLength(int maxLength)
{
    if (maxLength == m_maxLength) return;
    m_maxLength = maxLength;
    Q_EMIT maxLengthChanged();
    enforce();
}

void TextLimitAttached::enforce()
{
    const QString text = m_target->property("text").toString();
    if (m_maxLength < 0 || text.size() <= m_maxLength) {
        m_kept = text;
        return;
    }
    const qsizetype cursor = m_target->property("cursorPosition").toInt();
    const TextOverflow overflow = overflowOfEdit(m_kept, text, cursor, m_maxLength);
    // The field's own remove() keeps its undo history and moves the caret with the text;
    // the change it makes comes back here within the limit and is kept.
    const bool removed = QMetaObject::invokeMethod(
        m_target, "remove", Q_ARG(int, int(overflow.from)), Q_ARG(int, int(overflow.to)));
    if (!removed) {
        QString cut = text;
        cut.remove(overflow.from, overflow.to - overflow.from);
        m_target->setProperty("text", cut);
    }
}

TextLimitAttached *TextLimit::qmlAttachedProperties(QObject *object)
{
    return new TextLimitAttached(object);
}
