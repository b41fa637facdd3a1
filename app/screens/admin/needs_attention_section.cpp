/*
 * Loads a programme's at-risk mentees and keeps them in a list model for the section. The
 * constructor registers the loader and the callback once; a load reads the repository and cohort
 * id current at that moment, and its result goes into the model before listChanged is emitted.
 */
#include "screens/admin/needs_attention_section.h"

#include "core/screen_context.h"
#include "format/record_dates.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <utility>

namespace {

// Both arguments are taken by value, so they live in the coroutine frame and stay valid while the
// request is suspended.
QCoro::Task<QList<AtRiskMentee>> loadAtRisk(RepositoryHandle repo, QString cohortId)
{
    co_return co_await repo->cohortAtRisk(cohortId);
}

} // namespace

NeedsAttentionSectionState::NeedsAttentionSectionState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_mentees(new AtRiskModel(this))
{
    m_view->setLoader(
        [this] { return loadAtRisk(ScreenContext::current().repoPointer(), m_cohortId); });
    m_view->onLoaded<QList<AtRiskMentee>>(this, [this](const QList<AtRiskMentee> &mentees) {
        m_mentees->setRows(mentees);
        Q_EMIT listChanged();
    });
}

void NeedsAttentionSectionState::setCohortId(const QString &id)
{
    if (id == m_cohortId) return;
    m_cohortId = id;
    Q_EMIT cohortIdChanged();
}

void NeedsAttentionSectionState::openEvidence(const QString &menteeId)
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid() && !menteeId.isEmpty())
        context.router().push(Paths::evidence(m_cohortId, menteeId));
}
