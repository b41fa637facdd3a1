// What a session that will not take place any more had: a missed session was confirmed and so
// had a chat and a call; a cancelled one had them when its chat holds a message (a request
// that was declined or withdrawn never had a chat to write in).
#pragma once

#include "models_core.h"

#include <QString>

// "cancelled" or "missed" for a session that had a chat and is closed now; empty otherwise
// (open, pending, or cancelled without ever having been confirmed).
QString closedAfterConfirming(const SessionView &view);

// A chat that closed with its session and holds messages, to be read without a composer.
bool closedChatReadable(const SessionView &view);

// "This session was cancelled, so its chat is closed." (or "…missed…"); empty when
// closedAfterConfirming is.
QString closedChatSentence(const SessionView &view);
// "This session was cancelled, so its call is closed." (or "…missed…"); empty likewise.
QString closedCallSentence(const SessionView &view);
