/*
 * Answers a view's queries about programmes by mapping a role to a field of the Cohort in that
 * row.
 */
#include "screens/shared/profile_cohort_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(ProfileCohortModel);

QHash<int, QByteArray> ProfileCohortModel::roleNames() const
{
    return { { CohortIdRole, "cohortId" }, { NameRole, "name" } };
}

QVariant ProfileCohortModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end give an empty value instead of reaching at().
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Cohort &cohort = at(index.row());
    switch (role) {
    case CohortIdRole:
        return cohort.id;
    case NameRole:
        return cohort.name;
    default:
        return {};
    }
}
