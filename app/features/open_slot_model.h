// Open times as QML lists them: one row per time with its SAST texts, whether it is
// extra time and whether it is the chosen one.
#pragma once

#include "clock.h"
#include "models_availability.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

class OpenSlotModel : public RecordModel<OpenSlot>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a screen's state")

public:
    enum Role {
        // The start as ISO-8601 text: what a tap hands back.
        StartsAtRole = Qt::UserRole + 1,
        // "09:00–10:00".
        TimeTextRole,
        // "Today, Tue 6 Jan", or the SAST day alone when it is not one of the near days.
        DayTextRole,
        // "Today, 09:00–10:00" (the day label and the times).
        DayTimeTextRole,
        IsExtraRole,
        IsSelectedRole,
        // The times, and ", extra time" for extra time.
        AccessibleLabelRole,
    };

    // Without a clock, the clock of the run (or the system clock before one exists).
    explicit OpenSlotModel(QObject *parent = nullptr, const Clock *clock = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Every row of the chosen time's start is selected (weekly and extra time may share it).
    void setSelected(const std::optional<OpenSlot> &selected);

protected:
    QString keyOf(const OpenSlot &openSlot) const override;

private:
    const Clock &clock() const;

    const Clock *m_clock;
    std::optional<OpenSlot> m_selected;
};
