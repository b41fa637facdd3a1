/*
 * Serves weekly times to QML, one row per weekday, with the times both as a list and as one line.
 */
#include "features/weekday_times_model.h"

#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(WeekdayTimesModel);

QHash<int, QByteArray> WeekdayTimesModel::roleNames() const
{
    return { { DayRole, "day" }, { TimesRole, "times" }, { TimesTextRole, "timesText" } };
}

QVariant WeekdayTimesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const WeekdayTimes &row = at(index.row());
    switch (role) {
    case DayRole:
        return row.day;
    case TimesRole:
        return row.times;
    case TimesTextRole:
        // Joined on each read; one time gives no comma, and no times give an empty text.
        return row.times.join(QStringLiteral(", "));
    default:
        return {};
    }
}
