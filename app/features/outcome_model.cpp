/*
 * Serves the rows of the outcomes list to QML one role at a time. Each row arrives with its texts
 * and button states already settled, so data only picks the field and decides nothing, while
 * roleNames gives the name a delegate reads it by. A new field therefore needs a role, a case in
 * data and a name, or delegates cannot read it.
 */
#include "features/outcome_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(OutcomeModel);

QVariant OutcomeModel::data(const QModelIndex &index, int role) const
{
    // An index outside the rows gives an invalid QVariant, and the row is fetched only once it is
    // known to exist.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const OutcomeRow &row = at(index.row());
    switch (role) {
    case OutcomeIdRole:
        return row.id;
    case TitleRole:
        return row.title;
    case DescriptionRole:
        return row.description;
    case ArchivedRole:
        return row.archived;
    case UpEnabledRole:
        return row.upEnabled;
    case DownEnabledRole:
        return row.downEnabled;
    case EditEnabledRole:
        return row.editEnabled;
    case ArchiveEnabledRole:
        return row.archiveEnabled;
    case RestoreEnabledRole:
        return row.restoreEnabled;
    case UpTooltipRole:
        return row.upTooltip;
    case DownTooltipRole:
        return row.downTooltip;
    case EditTooltipRole:
        return row.editTooltip;
    case ArchiveTooltipRole:
        return row.archiveTooltip;
    case RestoreTooltipRole:
        return row.restoreTooltip;
    default:
        return {};
    }
}

QHash<int, QByteArray> OutcomeModel::roleNames() const
{
    // Delegates find these names at run time, so renaming one breaks its readers without a compile
    // error here. QML keeps `id` for naming objects, hence "outcomeId".
    return {
        { OutcomeIdRole, "outcomeId" },
        { TitleRole, "title" },
        { DescriptionRole, "description" },
        { ArchivedRole, "archived" },
        { UpEnabledRole, "upEnabled" },
        { DownEnabledRole, "downEnabled" },
        { EditEnabledRole, "editEnabled" },
        { ArchiveEnabledRole, "archiveEnabled" },
        { RestoreEnabledRole, "restoreEnabled" },
        { UpTooltipRole, "upTooltip" },
        { DownTooltipRole, "downTooltip" },
        { EditTooltipRole, "editTooltip" },
        { ArchiveTooltipRole, "archiveTooltip" },
        { RestoreTooltipRole, "restoreTooltip" },
    };
}
