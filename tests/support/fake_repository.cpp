/*
 * Defines the out-of-line half of the scripted repository. Each operation notes its arguments in
 * the header, then calls its answer function here, which runs the script's coroutine. The rest
 * makes sample records, changes the current user and hands out streams the test can deliver on.
 */
#include "support/fake_repository.h"

FakeRepository::FakeRepository(QObject *parent)
    : TandrelRepository(parent)
{
}

FakeRepository::~FakeRepository() = default;

// The operation list passes four arguments per entry, so the macro takes four though it uses only
// the result and the name.
#define TANDREL_FAKE_ANSWER(result, name, parameters, arguments)                                   \
    QCoro::Task<result> FakeRepository::answer_##name()                                            \
    {                                                                                              \
        return scripts.name.call();                                                                \
    }
TANDREL_REPOSITORY_OPERATIONS(TANDREL_FAKE_ANSWER)
#undef TANDREL_FAKE_ANSWER

Profile FakeRepository::profile(
    const QString &id, UserRole role, const QString &name, bool consented)
{
    Profile person;
    person.id = id;
    person.role = role;
    person.status = ProfileStatus::active;
    person.name = name.isEmpty() ? QStringLiteral("Person ") + id : name;
    person.email = id + QStringLiteral("@example.org");
    person.createdAt = Instant::fromUtc(2026, 1, 5, 8);
    person.updatedAt = person.createdAt;
    if (consented) person.popiaConsentAt = person.createdAt;
    return person;
}

Organisation FakeRepository::organisation(const QString &id, const QString &name)
{
    Organisation org;
    org.id = id;
    org.name = name.isEmpty() ? QStringLiteral("Organisation ") + id : name;
    org.slug = id;
    org.contactEmail = id + QStringLiteral("@example.org");
    org.isActive = true;
    return org;
}

void FakeRepository::announce(const std::optional<Profile> &user)
{
    // Stored before the signal, so a directly connected slot that asks for currentUser() already
    // sees the new user.
    m_user = user;
    Q_EMIT authChanges(m_user);
}

std::unique_ptr<MessagesSubscription> FakeRepository::watchMessages(QString sessionId)
{
    auto subscription = std::make_unique<MessagesSubscription>();
    // The caller owns the stream; the list keeps only a guarded pointer, taken before ownership
    // passes on.
    watchedChats.append(WatchedChat { sessionId, subscription.get() });
    return subscription;
}

std::unique_ptr<CountSubscription> FakeRepository::watchUnreadCount()
{
    auto subscription = std::make_unique<CountSubscription>();
    watchedCounts.append(subscription.get());
    return subscription;
}
