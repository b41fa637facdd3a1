/*
 * Serves outcome rows to QML by role: roleNames() gives the names delegates bind to and data()
 * answers them from the stored row, so a new role needs an entry in both.
 */
#include "screens/shared/evidence_outcome_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(EvidenceOutcomeModel);

QHash<int, QByteArray> EvidenceOutcomeModel::roleNames() const
{
    return { { TitleRole, QByteArrayLiteral("title") },
        { ArchivedRole, QByteArrayLiteral("archived") },
        { PillTextRole, QByteArrayLiteral("pillText") },
        { PillToneRole, QByteArrayLiteral("pillTone") } };
}

QVariant EvidenceOutcomeModel::data(const QModelIndex &index, int role) const
{
    // A row past the end gets an empty QVariant before at() is reached.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const EvidenceOutcomeItem &item = at(index.row());
    switch (role) {
    case TitleRole:
        return item.title;
    case ArchivedRole:
        return item.archived;
    case PillTextRole:
        return item.pillText;
    case PillToneRole:
        return item.pillTone;
    default:
        return {};
    }
}
