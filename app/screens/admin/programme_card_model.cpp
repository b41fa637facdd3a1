/*
 * Presents each CohortSummary as a programme card, reading ids and names from the cohort and
 * wording the two counts through membersText() and matchesText(). These are static, so the wording
 * can be used without a model.
 */
#include "screens/admin/programme_card_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(ProgrammeCardModel);

QString ProgrammeCardModel::membersText(qint64 count)
{
    // Only 1 takes the singular: 0 gives "0 members" and 12 gives "12 members". QString::number
    // adds no grouping, so 1200 reads "1200 members".
    return count == 1 ? QStringLiteral("1 member")
                      : QString::number(count) + QStringLiteral(" members");
}

QString ProgrammeCardModel::matchesText(qint64 count)
{
    return count == 1 ? QStringLiteral("1 match")
                      : QString::number(count) + QStringLiteral(" matches");
}

QVariant ProgrammeCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const CohortSummary &summary = m_rows.at(index.row());
    switch (role) {
    case CohortIdRole:
        return summary.cohort.id;
    case NameRole:
        return summary.cohort.name;
    case DescriptionRole:
        // A programme without a description gives an empty string, so the delegate can bind it as
        // text without meeting undefined.
        return summary.cohort.description.value_or(QString());
    case MembersTextRole:
        return membersText(summary.memberCount);
    case MatchesTextRole:
        // The matches on the card are the summary's assignment count.
        return matchesText(summary.assignmentCount);
    case AccessibleLabelRole:
        // Always "members", as a screen reader reads the card as one button.
        return summary.cohort.name + QStringLiteral(", ") + QString::number(summary.memberCount)
            + QStringLiteral(" members");
    default:
        return {};
    }
}

QHash<int, QByteArray> ProgrammeCardModel::roleNames() const
{
    return { { CohortIdRole, "cohortId" }, { NameRole, "name" }, { DescriptionRole, "description" },
        { MembersTextRole, "membersText" }, { MatchesTextRole, "matchesText" },
        { AccessibleLabelRole, "accessibleLabel" } };
}
