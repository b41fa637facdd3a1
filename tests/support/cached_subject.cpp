/*
 * Drives the caching repository from synchronous test code: a sign-in task is run to its end, then
 * the event loop is pumped so that queued work can go on before the test looks at the result.
 * Teardown pumps the loop in the same way before the cache is destroyed.
 */
#include "support/cached_subject.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

CachedSubject::CachedSubject(std::chrono::milliseconds syncPeriod)
{
    m_cached = std::make_unique<CachedTandrelRepository>(
        m_hosted.hosted(), m_store, m_hosted.fixture().clock, syncPeriod);
}

CachedSubject::~CachedSubject()
{
    // Work still under way ends before the repositories go: requests that are still waiting
    // for the stand-in fail as a lost connection.
    settle();
    m_hosted.fixture().client->closeConnections();
    settle();
    m_cached.reset();
}

Profile CachedSubject::signInWith(const QJsonObject &user, const QJsonObject &profile)
{
    m_hosted.scriptSignIn(user, profile);
    const Profile signedIn = runTask(
        m_cached->signIn(user.value("email").toString(), QStringLiteral("correct horse battery")));
    settle();
    standIn().clearLog();
    return signedIn;
}

void CachedSubject::signInAs(Persona persona)
{
    signInWith(HostedSubject::authUser(
                   HostedSubject::personaId(persona), HostedSubject::personaEmail(persona)),
        HostedSubject::personaRow(persona));
}

void CachedSubject::settle()
{
    for (int i = 0; i < 5; ++i) {
        // Calling processEvents() in a hand-written loop does not deliver deleteLater() deletions,
        // so these are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

bool CachedSubject::waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    // The condition is tested before the deadline, so a zero timeout still succeeds when it
    // already holds.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
