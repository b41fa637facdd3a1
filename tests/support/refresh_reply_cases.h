// How the sign-in service, or a gateway in front of it, may answer a refresh of the session:
// one table of cases for every test of session renewal (the client, the repositories, the
// start-up and the window). Only the service's own refusal of the session's tokens ends the
// session; a rate limit, a server failure, a gateway's page and no reply keep it.
//
//     void aRefreshKeepsOrEndsTheSession_data() { addRefreshReplyRows(); }
#pragma once

#include "support/hosted_stand_in.h"

#include <QMetaType>
#include <chrono>

Q_DECLARE_METATYPE(StandInReply)

// The request time-out of the hosted tests: the "time-out" case answers only after it.
inline constexpr std::chrono::milliseconds kRefreshCaseTimeout { 2000 };

// Columns: "reply" (the StandInReply to the refresh) and "ends" (whether the session ends).
void addRefreshReplyRows();

// How many refresh grants the stand-in was asked for.
int refreshRequests(const HostedStandIn &standIn);
