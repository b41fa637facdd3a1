#include "screens/admin/needs_attention_section.h"

#include "core/screen_context.h"
#include "format/record_dates.h"
#include "navigation/app_router.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <utility>

namespace {

QCoro::Task<QList<AtRiskMentee>> loadAtRisk(RepositoryHandle repo, QString cohortId)
{
    co_return co_await repo->cohortAtRisk(cohortId);
}

} // namespace

QString AtRiskModel::reasonText(AtRiskReason reason)
{
    switch (reason) {
    case AtRiskReason::noSession:
        return QStringLiteral("No session in 14 days");
    case AtRiskReason::noConfirmedLog:
        return QStringLiteral("No confirmed log in 30 days");
    }
    return {};
}

QString AtRiskModel::lastSessionText(const AtRiskMentee &mentee)
{
    if (!mentee.lastSessionAt) return QStringLiteral("No completed session yet");
    return QStringLiteral("Last session ") + Sast::recordDate(*mentee.lastSessionAt);
}

QString AtRiskModel::mentorText(const AtRiskMentee &mentee)
{
    if (!mentee.mentorName) return QStringLiteral("No mentor assigned");
    return QStringLiteral("Mentor ") + *mentee.mentorName;
}

QVariant AtRiskModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const AtRiskMentee &mentee = m_rows.at(index.row());
    switch (role) {
    case MenteeIdRole:
        return mentee.id;
    case NameRole:
        return mentee.name;
    case InitialsRole:
        return initialsOf(mentee.name);
    case ReasonsRole: {
        QStringList texts;
        for (AtRiskReason reason : mentee.reasons)
            texts.append(reasonText(reason));
        return texts;
    }
    case LastSessionTextRole:
        return lastSessionText(mentee);
    case MentorTextRole:
        return mentorText(mentee);
    default:
        return {};
    }
}

QHash<int, QByteArray> AtRiskModel::roleNames() const
{
    return { { MenteeIdRole, "menteeId" }, { NameRole, "name" }, { InitialsRole, "initials" },
        { ReasonsRole, "reasons" }, { LastSessionTextRole, "lastSessionText" },
        { MentorTextRole, "mentorText" } };
}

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

QString NeedsAttentionSectionState::evidenceLocation(
    const QString &cohortId, const QString &menteeId)
{
    return QStringLiteral("/cohorts/") + cohortId + QStringLiteral("/evidence/") + menteeId;
}

void NeedsAttentionSectionState::openEvidence(const QString &menteeId)
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid() && !menteeId.isEmpty())
        context.router().push(evidenceLocation(m_cohortId, menteeId));
}
