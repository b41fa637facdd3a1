/*
 * Turns open slots into the texts and flags of a list's rows. RecordModel holds the rows, which
 * keyOf tells apart, and data works out each role when it is asked for. The chosen slot is kept
 * beside the rows, so a new choice alters no row, only what one role answers. Day labels depend on
 * the clock at the time of reading.
 */
#include "features/open_slot_model.h"

#include "core/app_scope.h"
#include "features/slot_picker.h"
#include "format/formatters.h"
#include "screen_state/list_model_registry.h"

TANDREL_LIST_MODEL(OpenSlotModel);

OpenSlotModel::OpenSlotModel(QObject *parent, const Clock *clock)
    : RecordModel<OpenSlot>(parent)
    , m_clock(clock)
{
}

const Clock &OpenSlotModel::clock() const
{
    // The scope is looked up on each call, so a model made before the AppScope exists moves to its
    // clock once there is one. A clock passed in is not owned and has to outlive the model's
    // reads.
    if (m_clock) return *m_clock;
    if (AppScope *scope = AppScope::current()) return scope->clock();
    return Clock::system();
}

// A missing id leaves its place between the bars empty, so the same id text cannot be mistaken for
// the other kind: slot "a" ends in "|a|", override "a" in "||a".
QString OpenSlotModel::keyOf(const OpenSlot &openSlot) const
{
    // One start may be offered twice (weekly and extra time): the source tells them apart.
    return openSlot.startsAt.toIso() + QLatin1Char('|') + openSlot.slotId.value_or(QString())
        + QLatin1Char('|') + openSlot.overrideId.value_or(QString());
}

void OpenSlotModel::setSelected(const std::optional<OpenSlot> &selected)
{
    if (selected == m_selected) return;
    m_selected = selected;
    // Which rows match is not worked out here, so the whole range is announced, for the one role
    // the choice affects. An empty list has no last row to name.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), { IsSelectedRole });
}

QVariant OpenSlotModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const OpenSlot &openSlot = m_rows.at(index.row());
    switch (role) {
    case StartsAtRole:
        return openSlot.startsAt.toIso();
    case TimeTextRole:
        return slotChipLabel(openSlot);
    case DayTextRole: {
        const QString day = Sast::dayLabel(openSlot.startsAt, clock());
        const QString date = Sast::date(openSlot.startsAt);
        // Away from today the label is already the date, which is then given once: "Tue 6 Jan",
        // not "Tue 6 Jan, Tue 6 Jan".
        return day == date ? date : day + QStringLiteral(", ") + date;
    }
    case DayTimeTextRole:
        return Sast::dayLabel(openSlot.startsAt, clock()) + QStringLiteral(", ")
            + slotChipLabel(openSlot);
    case IsExtraRole:
        return openSlot.isExtra;
    case IsSelectedRole:
        return slotChipSelected(openSlot, m_selected);
    case AccessibleLabelRole:
        return slotChipAccessibleLabel(slotChipLabel(openSlot), openSlot.isExtra);
    default:
        return {};
    }
}

QHash<int, QByteArray> OpenSlotModel::roleNames() const
{
    return {
        { StartsAtRole, "startsAt" },
        { TimeTextRole, "timeText" },
        { DayTextRole, "dayText" },
        { DayTimeTextRole, "dayTimeText" },
        { IsExtraRole, "isExtra" },
        { IsSelectedRole, "isSelected" },
        { AccessibleLabelRole, "accessibleLabel" },
    };
}
