#include "features/slot_picker.h"

#include "core/app_scope.h"
#include "format/format_bindings.h"
#include "format/formatters.h"

#include <QHash>
#include <QVariantMap>
#include <cmath>

QList<SlotDay> slotDays(const QList<OpenSlot> &openSlots, const Clock &clock)
{
    QList<SlotDay> days;
    QHash<QString, qsizetype> dayOf;
    for (qsizetype i = 0; i < openSlots.size(); ++i) {
        const Instant start = openSlots.at(i).startsAt;
        const QString houseDay = Sast::date(start);
        auto found = dayOf.constFind(houseDay);
        if (found == dayOf.constEnd()) {
            found = dayOf.insert(houseDay, days.size());
            days.append(SlotDay { houseDay, slotDayHeader(start, clock), {} });
        }
        days[*found].slotIndexes.append(i);
    }
    return days;
}

QString slotDayHeader(const Instant &firstStart, const Clock &clock)
{
    const QString houseDay = Sast::date(firstStart);
    const QString label = Sast::dayLabel(firstStart, clock);
    // dayLabel falls back to the house day itself for any day but the three near ones.
    return label == houseDay ? houseDay : label + QLatin1String(", ") + houseDay;
}

QString slotChipLabel(const OpenSlot &openSlot)
{
    return Sast::range(openSlot.startsAt, openSlot.endsAt);
}

bool slotChipSelected(const OpenSlot &openSlot, const std::optional<OpenSlot> &selected)
{
    return selected && selected->startsAt == openSlot.startsAt;
}

QString slotChipAccessibleLabel(const QString &label, bool extra)
{
    return extra ? label + QLatin1String(", extra time") : label;
}

bool slotPickerWide(double width)
{
    // A NaN compares false.
    return width >= kSlotPickerWideFrom;
}

SlotPickerLayout::SlotPickerLayout(const Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

const Clock &SlotPickerLayout::clock() const
{
    if (m_clock) return *m_clock;
    if (AppScope *scope = AppScope::current()) return scope->clock();
    return Clock::system();
}

QVariantMap toVariant(const OpenSlot &openSlot)
{
    const auto optionalText
        = [](const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); };
    return {
        { QStringLiteral("mentorId"), openSlot.mentorId },
        { QStringLiteral("startsAt"), openSlot.startsAt.toIso() },
        { QStringLiteral("endsAt"), openSlot.endsAt.toIso() },
        { QStringLiteral("slotId"), optionalText(openSlot.slotId) },
        { QStringLiteral("overrideId"), optionalText(openSlot.overrideId) },
        { QStringLiteral("isExtra"), openSlot.isExtra },
    };
}

std::optional<OpenSlot> openSlotFromVariant(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    const auto startsAt = Format::instantOf(map.value(QStringLiteral("startsAt")));
    const auto endsAt = Format::instantOf(map.value(QStringLiteral("endsAt")));
    if (!startsAt || !endsAt) {
        qWarning("SlotPicker: an open time without a readable start and end is left out");
        return std::nullopt;
    }
    const auto optionalText = [&map](const char *key) -> std::optional<QString> {
        const QVariant text = map.value(QLatin1String(key));
        if (text.typeId() != QMetaType::QString) return std::nullopt;
        return text.toString();
    };
    OpenSlot openSlot;
    openSlot.mentorId = map.value(QStringLiteral("mentorId")).toString();
    openSlot.startsAt = *startsAt;
    openSlot.endsAt = *endsAt;
    openSlot.slotId = optionalText("slotId");
    openSlot.overrideId = optionalText("overrideId");
    openSlot.isExtra = map.value(QStringLiteral("isExtra")).toBool();
    return openSlot;
}

QVariantList SlotPickerLayout::days(const QVariantList &openSlots, const QVariant &selected) const
{
    // The readable open times, each with its place in the list QML gave.
    QList<OpenSlot> read;
    QList<qsizetype> places;
    for (qsizetype i = 0; i < openSlots.size(); ++i) {
        if (auto openSlot = openSlotFromVariant(openSlots.at(i))) {
            read.append(*openSlot);
            places.append(i);
        }
    }
    std::optional<OpenSlot> chosen;
    if (selected.isValid() && !selected.isNull()) chosen = openSlotFromVariant(selected);

    QVariantList result;
    for (const SlotDay &day : slotDays(read, clock())) {
        QVariantList chips;
        for (const qsizetype index : day.slotIndexes) {
            const OpenSlot &openSlot = read.at(index);
            const QString label = slotChipLabel(openSlot);
            chips.append(QVariantMap {
                { QStringLiteral("index"), places.at(index) },
                { QStringLiteral("label"), label },
                { QStringLiteral("selected"), slotChipSelected(openSlot, chosen) },
                { QStringLiteral("extra"), openSlot.isExtra },
                { QStringLiteral("accessibleLabel"),
                    slotChipAccessibleLabel(label, openSlot.isExtra) },
            });
        }
        result.append(QVariantMap {
            { QStringLiteral("key"), day.houseDay },
            { QStringLiteral("header"), day.header },
            { QStringLiteral("chips"), chips },
        });
    }
    return result;
}
