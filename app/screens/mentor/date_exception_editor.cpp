/*
 * Holds the choices for one date exception and turns them into an override to save. start takes
 * the mode and the weekly times, then fills the month grid; pick sets the date and rebuilds the
 * slot choices from it. In block mode the times come from the chosen weekly slot, otherwise from
 * two indexes into the shared time options. One rule method per field serves both validate, which
 * sets the messages, and the edit methods, which only clear them.
 */
#include "screens/mentor/date_exception_editor.h"

#include "calendar_names.h"
#include "core/screen_context.h"
#include "format/formatters.h"
#include "sast_time.h"
#include "screens/mentor/availability_texts.h"
#include "tandrel_repository.h"

#include <utility>

namespace {

constexpr qint64 kPickerDays = 180;

} // namespace

DateExceptionEditorState::DateExceptionEditorState(QObject *parent)
    : EditorFormState(parent)
    , m_startIndex(AvailabilityTexts::timeOptionIndex(LocalTime(18, 0)))
    , m_endIndex(AvailabilityTexts::timeOptionIndex(LocalTime(19, 0)))
    , m_slotChoices(new WeeklySlotModel(this))
    , m_pickerDays(new PickerDayModel(this))
{
    startsFrom(&DateExceptionEditorState::start);
}

void DateExceptionEditorState::start(const DateExceptionEditorInput &input)
{
    if (!beginStart()) return;
    // The mode and the slots must be in place before showMonth, because allows reads both to
    // decide which days can be picked.
    m_block = input.block;
    m_slots = input.slots;
    showMonth(firstDate());
    Q_EMIT inputChanged();
}

QString DateExceptionEditorState::introText() const
{
    return m_block ? QStringLiteral("Mentees will not be able to book this time on the date you "
                                    "choose. Your other weeks stay the same.")
                   : QStringLiteral("Offer an extra time on one date only, in addition to your "
                                    "weekly times.");
}

QString DateExceptionEditorState::saveLabel() const
{
    return m_block ? QStringLiteral("Block this time") : QStringLiteral("Add extra time");
}

QString DateExceptionEditorState::pickerHelpText() const
{
    return m_block ? QStringLiteral("Date to block") : QStringLiteral("Date for the extra time");
}

QString DateExceptionEditorState::dateText() const
{
    return m_date ? Sast::calendarDate(*m_date) : QStringLiteral("Choose a date");
}

QList<AvailabilitySlot> DateExceptionEditorState::slotsOfDate() const
{
    QList<AvailabilitySlot> matching;
    if (!m_date) return matching;
    const int weekday = AvailabilityTexts::weekdayOf(*m_date);
    for (const AvailabilitySlot &slot : m_slots)
        if (slot.dayOfWeek == weekday) matching.append(slot);
    return matching;
}

QString DateExceptionEditorState::slotNote() const
{
    if (!m_date) return QStringLiteral("Choose a date first.");
    if (slotsOfDate().isEmpty()) return QStringLiteral("You have no weekly times on that day.");
    return {};
}

std::optional<AvailabilitySlot> DateExceptionEditorState::chosenSlot() const
{
    if (!m_slotId) return std::nullopt;
    // Searching the chosen date's slots, not m_slots, means an id from another weekday counts as
    // no choice.
    for (const AvailabilitySlot &slot : slotsOfDate())
        if (slot.id == *m_slotId) return slot;
    return std::nullopt;
}

void DateExceptionEditorState::setStartIndex(int index)
{
    // An index outside the options is ignored, so the field keeps its last valid time.
    if (index == m_startIndex || !AvailabilityTexts::timeOptionAt(index)) return;
    m_startIndex = index;
    Q_EMIT timesChanged();
    dropIfPassed(m_startError, startRule());
    // The end is judged against the start.
    dropIfPassed(m_endError, endRule());
}

void DateExceptionEditorState::setEndIndex(int index)
{
    if (index == m_endIndex || !AvailabilityTexts::timeOptionAt(index)) return;
    m_endIndex = index;
    Q_EMIT timesChanged();
    dropIfPassed(m_endError, endRule());
}

QStringList DateExceptionEditorState::timeOptions()
{
    return AvailabilityTexts::timeOptionTexts();
}

QDate DateExceptionEditorState::firstDate() const
{
    // The clock is read on each call, so the limits move on when the date changes while the editor
    // is open.
    const ScreenContext context = ScreenContext::current();
    return Sast::today(context.isValid() ? context.clock() : Clock::system());
}

QDate DateExceptionEditorState::lastDate() const
{
    return firstDate().addDays(kPickerDays);
}

bool DateExceptionEditorState::allows(const QDate &date) const
{
    if (!date.isValid() || date < firstDate() || date > lastDate()) return false;
    if (!m_block) return true;
    const int weekday = AvailabilityTexts::weekdayOf(date);
    for (const AvailabilitySlot &slot : m_slots)
        if (slot.dayOfWeek == weekday) return true;
    return false;
}

void DateExceptionEditorState::showMonth(const QDate &anyDay)
{
    m_month = QDate(anyDay.year(), anyDay.month(), 1);
    QList<PickerDay> days;
    // Steps back to the Monday on or before the 1st. For January 2026 the 1st is a Thursday, day
    // 4, so the step is -3 and the grid starts on 29 December.
    QDate day = m_month.addDays(1 - m_month.dayOfWeek());
    // Six full weeks hold a month whatever weekday it starts on: at most 6 leading days plus 31 is
    // 37. The grid keeps one size while the months turn.
    for (int i = 0; i < 42; ++i, day = day.addDays(1))
        days.append({ day, day.month() == m_month.month(), allows(day) });
    m_pickerDays->setRows(days);
    m_pickerDays->setSelected(m_date);
    Q_EMIT pickerChanged();
}

QString DateExceptionEditorState::pickerMonthText() const
{
    if (!m_month.isValid()) return {};
    return CalendarNames::month(m_month.month()) + QLatin1Char(' ')
        + QString::number(m_month.year());
}

bool DateExceptionEditorState::canShowPreviousMonth() const
{
    // Compares with the 1st of the first date's month: with a first date of 12 January, the
    // January page cannot go back.
    return m_month.isValid() && m_month > firstDate().addDays(1 - firstDate().day());
}

bool DateExceptionEditorState::canShowNextMonth() const
{
    // The next month may open if its 1st is within reach. From 12 January 2026 the last date is 11
    // July, so July opens and August does not.
    return m_month.isValid() && m_month.addMonths(1) <= lastDate();
}

QStringList DateExceptionEditorState::pickerWeekdays()
{
    QStringList names;
    for (int day = 1; day <= 7; ++day)
        names.append(CalendarNames::shortWeekday(day));
    return names;
}

void DateExceptionEditorState::openPicker()
{
    showMonth(m_date.value_or(firstDate()));
}

void DateExceptionEditorState::showPreviousMonth()
{
    if (canShowPreviousMonth()) showMonth(m_month.addMonths(-1));
}

void DateExceptionEditorState::showNextMonth()
{
    if (canShowNextMonth()) showMonth(m_month.addMonths(1));
}

bool DateExceptionEditorState::pickDate(const QString &isoDate)
{
    return pick(QDate::fromString(isoDate, Qt::ISODate));
}

bool DateExceptionEditorState::pick(const QDate &date)
{
    // Checked again here because pick also takes dates that did not come from the grid. An invalid
    // date, as from unreadable text, is refused too.
    if (!allows(date)) return false;
    m_date = date;
    // The old slot belonged to the old date. m_date is set before this because slotsOfDate reads
    // it.
    m_slotId.reset();
    m_slotChoices->setRows(slotsOfDate());
    m_slotChoices->setSelectedId(QString());
    m_pickerDays->setSelected(m_date);
    Q_EMIT dateChanged();
    dropIfPassed(m_dateError, dateRule());
    return true;
}

void DateExceptionEditorState::chooseSlot(const QString &slotId)
{
    if (m_slotChoices->rowOf(slotId) < 0) return;
    m_slotId = slotId;
    m_slotChoices->setSelectedId(slotId);
    dropIfPassed(m_slotError, slotRule());
}

QString DateExceptionEditorState::dateRule() const
{
    return m_date ? QString() : QStringLiteral("Choose a date.");
}

QString DateExceptionEditorState::slotRule() const
{
    return m_block && !chosenSlot() ? QStringLiteral("Choose the time to block.") : QString();
}

QString DateExceptionEditorState::startRule() const
{
    return !m_block && !AvailabilityTexts::timeOptionAt(m_startIndex)
        ? QStringLiteral("Choose a start.")
        : QString();
}

QString DateExceptionEditorState::endRule() const
{
    if (m_block) return {};
    const std::optional<LocalTime> start = AvailabilityTexts::timeOptionAt(m_startIndex);
    const std::optional<LocalTime> end = AvailabilityTexts::timeOptionAt(m_endIndex);
    if (!end) return QStringLiteral("Choose an end.");
    // Equal times fail too. With 18:00 to 17:30 this message appears on saving, and moving the
    // start to 17:00 clears it through setStartIndex.
    if (start && *end <= *start) return QStringLiteral("End after the start time.");
    return {};
}

void DateExceptionEditorState::dropIfPassed(QString &error, const QString &rule)
{
    // Acts only when a message is showing and its rule now holds, so an edit never brings up a new
    // message.
    if (error.isEmpty() || !rule.isEmpty()) return;
    error.clear();
    Q_EMIT errorsChanged();
}

bool DateExceptionEditorState::validate()
{
    // The four rules all run before the result is formed, so one failed save shows every message
    // at once.
    m_dateError = dateRule();
    m_slotError = slotRule();
    m_startError = startRule();
    m_endError = endRule();
    Q_EMIT errorsChanged();
    return m_dateError.isEmpty() && m_slotError.isEmpty() && m_startError.isEmpty()
        && m_endError.isEmpty();
}

ActionRunner::Action DateExceptionEditorState::saveAction() const
{
    const std::optional<AvailabilitySlot> slot = chosenSlot();
    // The fallbacks keep missing choices from throwing here; validate reports those cases as
    // errors.
    OverrideInput exception { .date = m_date.value_or(QDate()),
        .startTime = m_block ? (slot ? slot->startTime : LocalTime())
                             : AvailabilityTexts::timeOptionAt(m_startIndex).value_or(LocalTime()),
        .endTime = m_block ? (slot ? slot->endTime : LocalTime())
                           : AvailabilityTexts::timeOptionAt(m_endIndex).value_or(LocalTime()),
        .isCancelled = m_block };
    // The closure owns a copy of the values, so edits made after this call do not change what is
    // sent.
    return [repo = ScreenContext::current().repoPointer(), exception]() -> QCoro::Task<> {
        co_await repo->addOverride(exception);
    };
}
