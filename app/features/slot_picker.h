// The open-time chooser's rules: open times grouped by SAST day, the day headers, the chips'
// labels and which chips are selected, and when the picker is wide (for QML as the
// `SlotPickerLayout` singleton).
#pragma once

#include "clock.h"
#include "models_availability.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

struct SlotDay
{
    QString sastDay; // "EEE d MMM" of the SAST wall clock (Sast::date): the group's key
    QString header;
    QList<qsizetype> slotIndexes; // into the open times, in list order
};

// From this width on, a day's header stands beside its chips instead of above them.
inline constexpr double kSlotPickerWideFrom = 440;
// The width of the header column of a wide picker.
inline constexpr double kSlotDayHeaderWidth = 168;

// Groups in the order of their first open time; within a group the list order stays.
QList<SlotDay> slotDays(const QList<OpenSlot> &openSlots, const Clock &clock);
// "Tomorrow, Sat 8 Mar" for today, tomorrow and yesterday, else the SAST day ("Mon 10 Mar").
QString slotDayHeader(const Instant &firstStart, const Clock &clock);
// "09:00–10:00" in SAST (an en dash, no blanks).
QString slotChipLabel(const OpenSlot &openSlot);
// Only the starts are compared: two open times of one start from different sources are both
// the selected one.
bool slotChipSelected(const OpenSlot &openSlot, const std::optional<OpenSlot> &selected);
// The label, and ", extra time" for an open time from a mentor's extra time.
QString slotChipAccessibleLabel(const QString &label, bool extra);
// At least 440 wide; a width that is not a number counts as narrow.
bool slotPickerWide(double width);

class SlotPickerLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString caption READ caption CONSTANT)
    Q_PROPERTY(double headerWidth READ headerWidth CONSTANT)
public:
    using QObject::QObject;

    static QString caption()
    {
        return QStringLiteral("All times are South African Standard Time (SAST).");
    }
    static double headerWidth() { return kSlotDayHeaderWidth; }

    Q_INVOKABLE bool isWide(double width) const { return slotPickerWide(width); }
    Q_INVOKABLE QString chipAccessibleLabel(const QString &label, bool extra) const
    {
        return slotChipAccessibleLabel(label, extra);
    }
};
