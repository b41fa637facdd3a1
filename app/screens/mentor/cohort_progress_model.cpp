/*
 * Exposes prepared progress items to QML one field at a time: a view finds a role number by its
 * name in roleNames and passes it to data, which returns the matching field unchanged. Texts and
 * fractions arrive ready made, so nothing is computed here.
 */
#include "screens/mentor/cohort_progress_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(CohortProgressModel);

QHash<int, QByteArray> CohortProgressModel::roleNames() const
{
    // QML delegates bind to these names, so renaming one breaks them without a C++ compile error.
    return { { CohortIdRole, QByteArrayLiteral("cohortId") },
        { NameRole, QByteArrayLiteral("name") },
        { HasOutcomesRole, QByteArrayLiteral("hasOutcomes") },
        { OutcomesValueRole, QByteArrayLiteral("outcomesValue") },
        { OutcomesFractionRole, QByteArrayLiteral("outcomesFraction") },
        { ConfirmedRole, QByteArrayLiteral("confirmedText") },
        { AwaitingRole, QByteArrayLiteral("awaitingText") },
        { UnloggedRole, QByteArrayLiteral("unloggedText") } };
}

QVariant CohortProgressModel::data(const QModelIndex &index, int role) const
{
    // An invalid index or a row past the end gives an empty QVariant.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const CohortProgressItem &item = at(index.row());
    switch (role) {
    case CohortIdRole:
        return item.cohortId;
    case NameRole:
        return item.name;
    case HasOutcomesRole:
        return item.hasOutcomes;
    case OutcomesValueRole:
        return item.outcomesValue;
    case OutcomesFractionRole:
        return item.outcomesFraction;
    case ConfirmedRole:
        return item.confirmedText;
    case AwaitingRole:
        return item.awaitingText;
    case UnloggedRole:
        return item.unloggedText;
    default:
        return {};
    }
}
