// The open times grouped by SAST day, as the slot picker shows them: one row per day with
// its header and the day's times as a model of their own.
#pragma once

#include "features/open_slot_model.h"
#include "features/slot_picker.h"
#include "screen_state/record_model.h"

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

class SlotDayModel : public RecordModel<SlotDay>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a screen's state")

public:
    enum Role {
        // The SAST day ("Fri 7 Mar").
        KeyRole = Qt::UserRole + 1,
        HeaderRole,
        // The day's times (an OpenSlotModel), kept as long as the day is listed.
        ChipsRole,
    };

    // Without a clock, the clock of the run (or the system clock before one exists).
    explicit SlotDayModel(QObject *parent = nullptr, const Clock *clock = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // New open times: days and times that stay keep their rows.
    void setOpenSlots(const QList<OpenSlot> &openSlots);
    void setSelected(const std::optional<OpenSlot> &selected);
    // The times of one day; null for a day not listed.
    OpenSlotModel *chipsOf(const QString &sastDay) const;

protected:
    QString keyOf(const SlotDay &day) const override { return day.sastDay; }

private:
    const Clock &clock() const;

    const Clock *m_clock;
    std::optional<OpenSlot> m_selected;
    QHash<QString, OpenSlotModel *> m_chips;
};
