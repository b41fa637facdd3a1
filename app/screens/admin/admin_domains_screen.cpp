/*
 * Runs the interest areas page: a load fills the row model, while adding and removing go through
 * one ActionRunner with a reload requested, so this code never edits rows itself. The invokable
 * add() and remove() start the coroutines doAdd() and doRemove(), which end at once while the
 * runner is busy. Either may resume after the page state has gone, so a QPointer guards what they
 * touch after waiting.
 */
#include "screens/admin/admin_domains_screen.h"

#include "core/screen_context.h"
#include "format/formatters.h"
#include "format/validators.h"
#include "tandrel_repository.h"

#include <QPointer>

namespace {

// The handle is a by-value parameter, so the coroutine frame keeps its own copy across the wait.
QCoro::Task<QList<Domain>> loadDomains(RepositoryHandle repo)
{
    co_return co_await repo->listDomains();
}

} // namespace

AdminDomainsScreenState::AdminDomainsScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
    , m_domains(new DomainModel(this))
{
    // The repository is looked up at each load, not once at construction.
    m_view->setLoader([] { return loadDomains(ScreenContext::current().repoPointer()); });
    m_view->onLoaded<QList<Domain>>(this, [this](const QList<Domain> &domains) {
        m_domains->setRows(domains);
        Q_EMIT domainsChanged();
    });
    // addError reads the runner's text, so its change signal is passed on to update bindings.
    connect(m_actions, &ActionRunner::errorTextChanged, this,
        &AdminDomainsScreenState::addErrorChanged);
}

QString AdminDomainsScreenState::countText() const
{
    if (count() == 0) return QStringLiteral("No domains yet");
    return plural(count(), QStringLiteral("domain"));
}

void AdminDomainsScreenState::setName(const QString &text)
{
    if (text == m_name) return;
    m_name = text;
    Q_EMIT nameChanged();
}

void AdminDomainsScreenState::setNameError(const QString &text)
{
    if (text == m_nameError) return;
    m_nameError = text;
    Q_EMIT nameErrorChanged();
}

void AdminDomainsScreenState::add()
{
    doAdd();
}

QCoro::Task<> AdminDomainsScreenState::doAdd()
{
    if (m_actions->busy()) co_return;
    // A passing check gives an empty text, which also clears the message of an earlier refusal.
    setNameError(Validators::domainName(m_name).value_or(QString()));
    if (!m_nameError.isEmpty()) co_return;
    const QString trimmed = m_name.trimmed();
    const QPointer<AdminDomainsScreenState> self(this);
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), trimmed, self]() -> QCoro::Task<> {
            co_await repo->adminAddDomain(trimmed);
            if (self) self->setName(QString());
        },
        { .success = trimmed + QStringLiteral(" added."), .reload = true, .failureInline = true });
    co_await std::move(task);
}

void AdminDomainsScreenState::remove(const QString &domainId)
{
    doRemove(domainId);
}

// The id is taken by value because this coroutine can outlive the reference given to remove().
QCoro::Task<> AdminDomainsScreenState::doRemove(QString domainId)
{
    const int row = m_domains->rowOf(domainId);
    if (row < 0 || m_actions->busy()) co_return;
    // Copied before asking, as the row may have moved or gone by the time the answer comes.
    const QString name = m_domains->at(row).name;
    const QPointer<AdminDomainsScreenState> self(this);
    auto ask = m_actions->confirm({ .title = QStringLiteral("Remove ") + name + QLatin1Char('?'),
        .message = QStringLiteral("It disappears from discovery filters, and mentors and mentees "
                                  "lose it from their profiles."),
        .confirmLabel = QStringLiteral("Remove"),
        .destructive = true });
    const bool confirmed = co_await std::move(ask);
    // The state may be destroyed while the question is open, so self is tested before m_actions is
    // used again.
    if (!confirmed || !self) co_return;
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), domainId]() -> QCoro::Task<> {
            co_await repo->adminRemoveDomain(domainId);
        },
        { .success = name + QStringLiteral(" removed."), .reload = true });
    co_await std::move(task);
}
