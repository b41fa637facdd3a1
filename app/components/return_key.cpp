/*
 * Turns an unmodified Return or Enter sent to the target into a Space event of the same type, so a
 * press and its release are both translated. The target's answer to that Space decides whether the
 * original key is consumed.
 */
#include "components/return_key.h"

#include <QCoreApplication>
#include <QKeyEvent>

ReturnKeyAttached::ReturnKeyAttached(QObject *target)
    : QObject(target)
    , m_target(target)
{
}

void ReturnKeyAttached::setPresses(bool presses)
{
    if (presses == m_presses) return;
    m_presses = presses;
    if (presses)
        m_target->installEventFilter(this);
    else
        m_target->removeEventFilter(this);
    Q_EMIT pressesChanged();
}

bool ReturnKeyAttached::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target
        || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Enter on the keypad carries the keypad modifier; any other modifier means a shortcut.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
        key->isAutoRepeat(), ushort(key->count()));
    // The Space passes through this same filter and is let by, being neither Return nor Enter.
    QCoreApplication::sendEvent(m_target, &space);
    event->setAccepted(space.isAccepted());
    // If the Space is refused, the target still gets the original key.
    return space.isAccepted();
}

ReturnKeyAttached *ReturnKey::qmlAttachedProperties(QObject *object)
{
    return new ReturnKeyAttached(object);
}
