/*
 * Reduces a session to one word, "missed", "cancelled" or nothing, and builds the readability
 * check and both sentences on it, so they agree on which sessions count as closed.
 */
#include "features/closed_chat.h"

QString closedAfterConfirming(const SessionView &view)
{
    switch (view.session.status) {
    case SessionStatus::noShow:
        return QStringLiteral("missed");
    case SessionStatus::cancelled:
        return view.lastMessage ? QStringLiteral("cancelled") : QString();
    // Listed without a default, so that compilers can warn when a new status is not handled.
    case SessionStatus::pending:
    case SessionStatus::confirmed:
    case SessionStatus::inProgress:
    case SessionStatus::completed:
        break;
    }
    return {};
}

bool closedChatReadable(const SessionView &view)
{
    // The message check matters for a missed session, which has a word even when nobody wrote.
    return view.lastMessage && !closedAfterConfirming(view).isEmpty();
}

QString closedChatSentence(const SessionView &view)
{
    const QString word = closedAfterConfirming(view);
    if (word.isEmpty()) return {};
    return QStringLiteral("This session was ") + word + QStringLiteral(", so its chat is closed.");
}

QString closedCallSentence(const SessionView &view)
{
    const QString word = closedAfterConfirming(view);
    if (word.isEmpty()) return {};
    return QStringLiteral("This session was ") + word + QStringLiteral(", so its call is closed.");
}
