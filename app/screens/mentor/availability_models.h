// The availability page's lists: the seven weekday rows (Monday first) with each day's weekly
// times, and the upcoming date exceptions.
#pragma once

#include "models_availability.h"
#include "screen_state/record_model.h"
#include "screens/mentor/weekly_slot_model.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

struct DayRow
{
    int weekday = 1;
    WeeklySlotModel *slots = nullptr;
};

// The seven rows, Monday to Sunday; each holds its day's times in the loaded order.
class DayModel : public RecordModel<DayRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by AvailabilityScreenState")
public:
    enum Role {
        WeekdayRole = Qt::UserRole + 1,
        DayNameRole,
        ShortDayNameRole,
        AddTipRole,
        SlotsRole,
        SlotCountRole
    };
    explicit DayModel(QObject *parent = nullptr);
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Puts each slot on the row of its weekday.
    void fill(const QList<AvailabilitySlot> &slots);

protected:
    QString keyOf(const DayRow &row) const override { return QString::number(row.weekday); }
};

// The upcoming date exceptions as the side panel lists them.
class ExceptionModel : public RecordModel<AvailabilityOverride>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by AvailabilityScreenState")
public:
    enum Role {
        ExceptionIdRole = Qt::UserRole + 1,
        BlockedRole,
        PillTextRole,
        LineTextRole,
        RemoveTipRole
    };
    using RecordModel<AvailabilityOverride>::RecordModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const AvailabilityOverride &exception) const override { return exception.id; }
};
