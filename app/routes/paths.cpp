/*
 * Builds links from route names. The named functions come down to of(), which looks the route up
 * in the table and has filledPath() put the escaped values into its pattern; query text is
 * appended afterwards, since the pattern has no place for it.
 */
#include "routes/paths.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

using R = RouteName;

// The location of a route whose pattern has one parameter.
QString withOne(RouteName name, const char *param, const QString &value)
{
    // param has to equal the name after the colon in the pattern; with another name filledPath()
    // finds no value and leaves the segment empty.
    return Paths::of(name, { { QString::fromLatin1(param), value } });
}

} // namespace

namespace Paths {

QString of(RouteName name, const QVariantMap &params)
{
    return filledPath(routeNamed(name), params);
}

QString parentOf(RouteName name, const QVariantMap &params)
{
    const int parent = routeNamed(name).parent;
    // params may hold more than the parent needs, as only its pattern's names are read:
    // sessionChat with sessionId 7 gives /sessions/7, and session gives /sessions.
    return parent < 0 ? QString() : filledPath(routeTable().at(parent), params);
}

QString landing()
{
    return of(R::landing);
}

QString login()
{
    return of(R::login);
}

QString loginFrom(const QString &location)
{
    // The whole location is escaped, its ? and = included, so it stays one value:
    // /mentors?domain=3 becomes /login?from=%2Fmentors%3Fdomain%3D3.
    return login() + QStringLiteral("?from=")
        + QString::fromLatin1(QUrl::toPercentEncoding(location));
}

QString registration()
{
    return of(R::registration);
}

QString forgotPassword()
{
    return of(R::forgotPassword);
}

QString resetPassword()
{
    return of(R::resetPassword);
}

QString consent()
{
    return of(R::consent);
}

QString home()
{
    return of(R::home);
}

QString mentors()
{
    return of(R::mentors);
}

QString mentorsInDomain(const QString &domainId)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("domain"), domainId);
    return mentors() + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
}

QString mentorProfile(const QString &mentorId)
{
    return withOne(R::mentorProfile, "mentorId", mentorId);
}

QString requestSession(const QString &mentorId)
{
    // The parameter comes from the parent's part of the pattern, /mentors/:mentorId/request.
    return withOne(R::requestSession, "mentorId", mentorId);
}

QString requestSessionAt(const QString &mentorId, const QString &at)
{
    // Escapes the colons and any plus sign of the time: 09:00+02:00 is written 09%3A00%2B02%3A00.
    return requestSession(mentorId) + QStringLiteral("?at=")
        + QString::fromLatin1(QUrl::toPercentEncoding(at));
}

QString sessions()
{
    return of(R::sessions);
}

QString session(const QString &sessionId)
{
    return withOne(R::session, "sessionId", sessionId);
}

QString sessionChat(const QString &sessionId)
{
    return withOne(R::sessionChat, "sessionId", sessionId);
}

QString sessionCall(const QString &sessionId)
{
    return withOne(R::sessionCall, "sessionId", sessionId);
}

QString sessionFeedback(const QString &sessionId)
{
    return withOne(R::sessionFeedback, "sessionId", sessionId);
}

QString evidence(const QString &cohortId, const QString &menteeId)
{
    return of(R::evidence,
        { { QStringLiteral("cohortId"), cohortId }, { QStringLiteral("menteeId"), menteeId } });
}

QString notifications()
{
    return of(R::notifications);
}

QString profile()
{
    return of(R::profile);
}

QString availability()
{
    return of(R::availability);
}

QString mentees()
{
    return of(R::mentees);
}

QString menteeProgress(const QString &menteeId)
{
    return withOne(R::menteeProgress, "menteeId", menteeId);
}

QString adminOverview()
{
    return of(R::adminOverview);
}

QString adminPending()
{
    return of(R::adminPending);
}

QString adminEngagement()
{
    return of(R::adminEngagement);
}

QString engagementMentee(const QString &menteeId)
{
    // Leads to the same screen as menteeProgress(), but beneath /admin/engagement, so its parent
    // is the engagement page.
    return withOne(R::engagementMentee, "menteeId", menteeId);
}

QString adminUsers()
{
    return of(R::adminUsers);
}

QString adminUser(const QString &userId)
{
    return withOne(R::adminUser, "userId", userId);
}

QString adminSessions()
{
    return of(R::adminSessions);
}

QString adminSession(const QString &sessionId)
{
    return withOne(R::adminSession, "sessionId", sessionId);
}

QString adminDomains()
{
    return of(R::adminDomains);
}

QString organisations()
{
    return of(R::organisations);
}

QString organisation(const QString &orgId)
{
    return of(R::organisation, { { QStringLiteral("orgId"), orgId } });
}

QString cohort(const QString &orgId, const QString &cohortId)
{
    // Both ids are needed, since the pattern runs through the organisation:
    // /organisations/4/cohorts/9.
    return of(R::cohort,
        { { QStringLiteral("orgId"), orgId }, { QStringLiteral("cohortId"), cohortId } });
}

} // namespace Paths
