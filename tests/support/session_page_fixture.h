// The scope the session pages run in under test: a scripted repository that also notes the
// message bodies it was asked to send, a fixed clock, fake messages and URL opener and a real
// router, signed in as the session's mentor or mentee; and the sessions such tests load.
#pragma once

#include "support/fake_repository.h"
#include "support/screen_scope.h"

#include <QStringList>
#include <optional>

class NotingRepository : public FakeRepository
{
public:
    QStringList sentBodies;

    QCoro::Task<Message> sendMessage(QString sessionId, QString body) override
    {
        Q_UNUSED(sessionId);
        sentBodies.append(body);
        return scripts.sendMessage.call();
    }
};

struct SessionPageFixture : ScreenScope
{
    // 6 Jan 2026 09:30 UTC, 11:30 in South Africa.
    static Instant now() { return Instant::fromUtc(2026, 1, 6, 9, 30); }
    static QString sessionId() { return QStringLiteral("s-1"); }
    static QString room() { return QStringLiteral("tandrel-s-1"); }
    static Profile mentor(); // Thandi Mokoena, a mentor
    static Profile mentee(); // Lerato Nkosi, a mentee

    // The pair's session: an hour long, starting at `start`, with the call room unless told not.
    static SessionView view(SessionStatus status, std::optional<Instant> start,
        bool withRoom = true, std::optional<QString> note = std::nullopt);
    static Message message(
        const QString &id, const QString &senderId, const QString &body, Instant sentAt);

    explicit SessionPageFixture(const Profile &signedIn = mentor());

    // Signs in as another person (the router follows).
    void signInAs(const Profile &person) { repository.announce(person); }
    // Fresh scripts and notes for the next case; the scope and router stay.
    void reset();

    NotingRepository &repository = own<NotingRepository>();
};
