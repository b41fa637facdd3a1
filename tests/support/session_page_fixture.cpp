/*
 * Makes the people, sessions and messages that the session tests load, starts the scope they run
 * in and clears it between cases. The ids come from mentor(), mentee() and sessionId() alone, so a
 * view and a message built here belong to the same session. The constructor starts the scope once;
 * reset() then clears the fakes one by one and has no step that signs anyone in.
 */
#include "support/session_page_fixture.h"

Profile SessionPageFixture::mentor()
{
    Profile person = FakeRepository::profile(
        QStringLiteral("mentor-1"), UserRole::mentor, QStringLiteral("Thandi Mokoena"));
    person.jobTitle = QStringLiteral("Engineer");
    person.company = QStringLiteral("Karoo Labs");
    return person;
}

Profile SessionPageFixture::mentee()
{
    Profile person = FakeRepository::profile(
        QStringLiteral("mentee-1"), UserRole::mentee, QStringLiteral("Lerato Nkosi"));
    person.institution = QStringLiteral("Wits University");
    return person;
}

SessionView SessionPageFixture::view(
    SessionStatus status, std::optional<Instant> start, bool withRoom, std::optional<QString> note)
{
    SessionView v;
    v.session.id = sessionId();
    v.session.mentorId = mentor().id;
    v.session.menteeId = mentee().id;
    v.session.status = status;
    v.session.scheduledAt = start;
    v.session.durationMinutes = 60;
    v.session.requestNote = note;
    if (withRoom) v.session.jitsiRoomId = room();
    v.mentor = PersonSummary::fromProfile(mentor());
    v.mentee = PersonSummary::fromProfile(mentee());
    return v;
}

Message SessionPageFixture::message(
    const QString &id, const QString &senderId, const QString &body, Instant sentAt)
{
    Message m;
    m.id = id;
    m.sessionId = sessionId();
    m.senderId = senderId;
    m.body = body;
    m.sentAt = sentAt;
    return m;
}

SessionPageFixture::SessionPageFixture(const Profile &signedIn)
{
    at(now()).fakes(Fake::messages | Fake::urlOpener | Fake::clock).signedIn(signedIn).start();
}

void SessionPageFixture::reset()
{
    repository.scripts = FakeRepository::Scripts {};
    // Has to follow the line above: a new Scripts object replaces the old one, and an answer given
    // before it would be lost.
    repository.scripts.myOrganisations.answer({});
    // The notes from here on lie outside Scripts, so each needs its own clearing.
    repository.sentBodies.clear();
    repository.watchedChats.clear();
    messages.shown.clear();
    urlOpener.opened.clear();
    urlOpener.succeeds = true;
    urlOpener.lateFailures.clear();
    clock.set(now());
}
