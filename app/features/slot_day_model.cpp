/*
 * Turns a flat list of open times into one row per day, each with a child model of its times, held
 * in a hash by the day's text. New times fill the child models before the rows are set, so a new
 * row finds its model as soon as it is read. The selection is kept here too, because a day added
 * later must be given it.
 */
#include "features/slot_day_model.h"

#include "core/app_scope.h"
#include "screen_state/list_model_registry.h"

#include <QSet>

TANDREL_LIST_MODEL(SlotDayModel);

SlotDayModel::SlotDayModel(QObject *parent, const Clock *clock)
    : RecordModel<SlotDay>(parent)
    , m_clock(clock)
{
}

const Clock &SlotDayModel::clock() const
{
    if (m_clock) return *m_clock;
    if (AppScope *scope = AppScope::current()) return scope->clock();
    return Clock::system();
}

void SlotDayModel::setOpenSlots(const QList<OpenSlot> &openSlots)
{
    const QList<SlotDay> days = slotDays(openSlots, clock());
    QSet<QString> listed;
    for (const SlotDay &day : days) {
        listed.insert(day.sastDay);
        // A reference into the hash: a new day gets a null entry, which is filled in place below.
        OpenSlotModel *&chips = m_chips[day.sastDay];
        if (!chips) {
            chips = new OpenSlotModel(this, m_clock);
            chips->setSelected(m_selected);
        }
        QList<OpenSlot> times;
        for (const qsizetype index : day.slotIndexes)
            times.append(openSlots.at(index));
        chips->setRows(times);
    }
    setRows(days);
    // A day that left the list takes its times with it, once no delegate shows them.
    for (auto it = m_chips.begin(); it != m_chips.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        // Deleted later from the event loop but dropped from the hash now, so a day that comes
        // back gets a fresh model.
        it.value()->deleteLater();
        it = m_chips.erase(it);
    }
}

void SlotDayModel::setSelected(const std::optional<OpenSlot> &selected)
{
    m_selected = selected;
    for (OpenSlotModel *chips : std::as_const(m_chips))
        chips->setSelected(selected);
}

OpenSlotModel *SlotDayModel::chipsOf(const QString &sastDay) const
{
    // A missing day gives a null pointer and adds no entry.
    return m_chips.value(sastDay);
}

QVariant SlotDayModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const SlotDay &day = m_rows.at(index.row());
    switch (role) {
    case KeyRole:
        return day.sastDay;
    case HeaderRole:
        return day.header;
    case ChipsRole:
        return QVariant::fromValue(chipsOf(day.sastDay));
    default:
        return {};
    }
}

QHash<int, QByteArray> SlotDayModel::roleNames() const
{
    return { { KeyRole, "key" }, { HeaderRole, "header" }, { ChipsRole, "chips" } };
}
