/*
 * Keeps a field's text within its rules by correcting it after each change. enforce runs once on
 * attachment, on every textChanged and when either property changes: it first takes out characters
 * that may not be stored, then cuts what exceeds the maximum length. Its own edits raise
 * textChanged again, so m_cleaning holds off re-entry during the first step, while the second
 * relies on re-entry to record the shortened text in m_kept.
 */
#include "components/text_limit.h"

#include "format/text_cut.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QtQml/qqml.h>
#include <algorithm>

TextLimitAttached::TextLimitAttached(QObject *target)
    : QObject(target)
    , m_target(target)
{
    const QMetaObject *meta = target->metaObject();
    // The field is known only as a QObject, so signal and slot are looked up by signature. A
    // target without textChanged() is checked here once and on property changes.
    const int changed = meta->indexOfSignal("textChanged()");
    const int slot = metaObject()->indexOfMethod("enforce()");
    if (changed >= 0 && slot >= 0)
        QObject::connect(target, meta->method(changed), this, metaObject()->method(slot));
    enforce();
}

void TextLimitAttached::setSingleLine(bool singleLine)
{
    if (singleLine == m_singleLine) return;
    m_singleLine = singleLine;
    Q_EMIT singleLineChanged();
    enforce();
}

TextLines TextLimitAttached::linesOf(QObject *field)
{
    // The false argument looks the object up without creating it, so asking does not attach a
    // limit to the field.
    const auto *limit
        = qobject_cast<TextLimitAttached *>(qmlAttachedPropertiesObject<TextLimit>(field, false));
    return limit ? limit->lines() : TextLines::multiple;
}

void TextLimitAttached::takeOutLeftOut()
{
    const QString text = m_target->property("text").toString();
    const TextLines kept = lines();
    // From the end, so that the runs before keep their places.
    m_cleaning = true;
    // The text is a snapshot, and end is exclusive. With five units of which 2 and 3 must go, end
    // drops from 5 to 4, start moves back to 2, remove(2, 4) is called, and the scan resumes with
    // end at 2.
    for (qsizetype end = text.size(); end > 0;) {
        if (!leftOutOfStoredText(text.at(end - 1), kept)) {
            --end;
            continue;
        }
        qsizetype start = end - 1;
        while (start > 0 && leftOutOfStoredText(text.at(start - 1), kept))
            --start;
        // The field's own remove() keeps its undo history and moves the caret with the text.
        if (!QMetaObject::invokeMethod(
                m_target, "remove", Q_ARG(int, int(start)), Q_ARG(int, int(end)))) {
            // Without a remove() method the whole text is replaced in one step, so no runs are
            // left to visit.
            m_target->setProperty("text", storedText(text, kept));
            break;
        }
        end = start;
    }
    m_cleaning = false;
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
    if (m_cleaning) return;
    QString text = m_target->property("text").toString();
    const TextLines kept = lines();
    if (std::any_of(text.cbegin(), text.cend(),
            [kept](QChar unit) { return leftOutOfStoredText(unit, kept); })) {
        takeOutLeftOut();
        // Read again, since the length check must count what is left after cleaning.
        text = m_target->property("text").toString();
    }
    // The text accepted here is the baseline that overflowOfEdit compares the next edit with.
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
