/*
 * Holds a weekday and two positions in a list of times, and turns them into one new recurring
 * slot. start() supplies the weekday and the existing slots, the setters change the choice,
 * validate() checks it against those slots and saveAction() packs it for the repository. Times are
 * looked up from the positions on demand, so the indexes are the only stored form.
 */
#include "screens/mentor/weekly_slot_editor.h"

#include "core/screen_context.h"
#include "screens/mentor/availability_texts.h"
#include "tandrel_repository.h"

#include <utility>

WeeklySlotEditorState::WeeklySlotEditorState(QObject *parent)
    : EditorFormState(parent)
    , m_startIndex(AvailabilityTexts::timeOptionIndex(LocalTime(18, 0)))
    , m_endIndex(AvailabilityTexts::timeOptionIndex(LocalTime(19, 0)))
{
    startsFrom(&WeeklySlotEditorState::start);
}

void WeeklySlotEditorState::start(const WeeklySlotEditorInput &input)
{
    // When beginStart() returns false, the slots and the day already held stay as they are.
    if (!beginStart()) return;
    m_slots = input.slots;
    m_day = input.weekday;
    Q_EMIT dayChanged();
}

int WeeklySlotEditorState::dayIndex() const
{
    // A weekday missing from the list gives -1, which validate() reports as no day chosen.
    return int(AvailabilityTexts::weekdaysMondayFirst().indexOf(m_day));
}

void WeeklySlotEditorState::setDayIndex(int index)
{
    const QList<int> &order = AvailabilityTexts::weekdaysMondayFirst();
    // A choice without a value keeps the day.
    if (index < 0 || index >= order.size() || order.at(index) == m_day) return;
    m_day = order.at(index);
    Q_EMIT dayChanged();
}

void WeeklySlotEditorState::setStartIndex(int index)
{
    // An index that names no time is ignored, so the earlier choice stands.
    if (index == m_startIndex || !AvailabilityTexts::timeOptionAt(index)) return;
    m_startIndex = index;
    Q_EMIT timesChanged();
}

void WeeklySlotEditorState::setEndIndex(int index)
{
    if (index == m_endIndex || !AvailabilityTexts::timeOptionAt(index)) return;
    m_endIndex = index;
    Q_EMIT timesChanged();
}

std::optional<LocalTime> WeeklySlotEditorState::startTime() const
{
    return AvailabilityTexts::timeOptionAt(m_startIndex);
}

std::optional<LocalTime> WeeklySlotEditorState::endTime() const
{
    return AvailabilityTexts::timeOptionAt(m_endIndex);
}

QStringList WeeklySlotEditorState::dayOptions()
{
    QStringList names;
    for (const int weekday : AvailabilityTexts::weekdaysMondayFirst())
        names.append(AvailabilityTexts::dayName(weekday));
    return names;
}

QStringList WeeklySlotEditorState::timeOptions()
{
    return AvailabilityTexts::timeOptionTexts();
}

std::optional<QString> WeeklySlotEditorState::endRule(const std::optional<LocalTime> &start,
    const std::optional<LocalTime> &end, int day, const QList<AvailabilitySlot> &slots)
{
    if (!end) return QStringLiteral("Choose an end time.");
    // A missing start gets its own message from validate(). Returning here also keeps the
    // comparison below from reading an empty optional.
    if (!start) return std::nullopt;
    // Equal times are refused too: 18:00 to 18:00 fails, and so does 22:00 to 01:00.
    if (*end <= *start) return QStringLiteral("End after the start time.");
    for (const AvailabilitySlot &slot : slots) {
        if (slot.dayOfWeek == day
            && AvailabilityTexts::overlaps(*start, *end, slot.startTime, slot.endTime))
            return QStringLiteral("This overlaps a time you already have on ")
                + AvailabilityTexts::dayName(day) + QLatin1Char('.');
    }
    return std::nullopt;
}

bool WeeklySlotEditorState::validate()
{
    // The three messages are worked out before any result is returned, so several can show
    // together and outdated ones clear.
    m_dayError = dayIndex() < 0 ? QStringLiteral("Choose a day.") : QString();
    m_startError = startTime() ? QString() : QStringLiteral("Choose a start.");
    m_endError = endRule(startTime(), endTime(), m_day, m_slots).value_or(QString());
    Q_EMIT errorsChanged();
    return m_dayError.isEmpty() && m_startError.isEmpty() && m_endError.isEmpty();
}

ActionRunner::Action WeeklySlotEditorState::saveAction() const
{
    const RecurringSlotInput slot { .dayOfWeek = m_day,
        .startTime = startTime().value_or(LocalTime()),
        .endTime = endTime().value_or(LocalTime()) };
    // The slot is copied in and the editor is not captured. The coroutine reads both captures from
    // the lambda object, which must therefore outlive the task.
    return [repo = ScreenContext::current().repoPointer(), slot]() -> QCoro::Task<> {
        co_await repo->addRecurringSlot(slot);
    };
}
