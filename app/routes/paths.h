// Every link of the application, one builder per route with its parameters: each fills its
// route's pattern from the route table (parameters percent-encoded), so a link always names a
// location the table has. No path is written anywhere else.
#pragma once

#include "routes/route_table.h"

#include <QString>

namespace Paths {

// The route's location with its pattern's parameters filled in, by name.
QString of(RouteName name, const QVariantMap &params = {});
// The location of the route's parent with the parameters the parent's pattern names, or an
// empty text for a top-level route.
QString parentOf(RouteName name, const QVariantMap &params);

QString landing();
QString login();
// The sign-in page that leads on to `location` once signed in.
QString loginFrom(const QString &location);
QString registration();
QString forgotPassword();
QString resetPassword();
QString consent();
QString home();
QString mentors();
// Discovery filtered to one interest area.
QString mentorsInDomain(const QString &domainId);
QString mentorProfile(const QString &mentorId);
QString requestSession(const QString &mentorId);
// The request page with a time already chosen (its ISO-8601 text).
QString requestSessionAt(const QString &mentorId, const QString &at);
QString sessions();
QString session(const QString &sessionId);
QString sessionChat(const QString &sessionId);
QString sessionCall(const QString &sessionId);
QString sessionFeedback(const QString &sessionId);
QString evidence(const QString &cohortId, const QString &menteeId);
QString notifications();
QString profile();
QString availability();
QString mentees();
QString menteeProgress(const QString &menteeId);
QString adminOverview();
QString adminPending();
QString adminEngagement();
QString engagementMentee(const QString &menteeId);
QString adminUsers();
QString adminUser(const QString &userId);
QString adminSessions();
QString adminSession(const QString &sessionId);
QString adminDomains();
QString organisations();
QString organisation(const QString &orgId);
QString cohort(const QString &orgId, const QString &cohortId);

} // namespace Paths
