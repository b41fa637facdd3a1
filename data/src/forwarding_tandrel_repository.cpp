/*
 * Relays the inner repository's signals and supplies the default pass-through for its operations.
 */
#include "forwarding_tandrel_repository.h"

ForwardingTandrelRepository::ForwardingTandrelRepository(TandrelRepository *inner, QObject *parent)
    : TandrelRepository(parent)
    , m_inner(inner)
{
    // Without an inner repository there is nothing to connect; sessionEndedText then answers with
    // an empty text and inner() throws.
    if (!m_inner) return;
    connect(m_inner, &TandrelRepository::authChanges, this,
        [this](const std::optional<Profile> &profile) { innerAuthChanged(profile); });
    connect(m_inner, &TandrelRepository::sessionEndedTextChanged, this,
        &TandrelRepository::sessionEndedTextChanged);
}

QCoro::Task<> ForwardingTandrelRepository::around(RepositoryOperation, Call call)
{
    auto task = call();
    co_await std::move(task);
}

void ForwardingTandrelRepository::innerAuthChanged(const std::optional<Profile> &profile)
{
    Q_EMIT authChanges(profile);
}
