/*
 * Adapts loosely typed QML values to the typed text helpers. Arguments are first narrowed to an
 * optional instant, number or date, and whatever does not fit ends as an empty text, an invalid
 * QVariant or the helper's own wording for "none". Texts relative to now take their time from
 * clock(), while the others depend on their arguments alone. Free functions that share a method's
 * name are called with a leading ::, since the member would hide them.
 */
#include "format/format_bindings.h"

#include "core/app_scope.h"
#include "core/csv_saver.h"
#include "format/display_texts.h"
#include "format/formatters.h"
#include "format/labels.h"
#include "format/meeting_embed.h"
#include "format/record_dates.h"
#include "format/safe_link.h"

namespace {

// The text of an instant argument, or empty when it is not one.
template<typename Fn> QString withInstant(const QVariant &value, Fn &&format)
{
    // The callback gets the unwrapped instant, so the lambdas below need no check of their own.
    const std::optional<Instant> instant = Format::instantOf(value);
    return instant ? format(*instant) : QString();
}

} // namespace

Format::Format(const Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

const Clock &Format::clock() const
{
    // An injected clock wins over the scope's. It is held as a plain pointer and not owned, so it
    // must outlive this object.
    if (m_clock) return *m_clock;
    // The scope is looked up on every call rather than stored, so a Format made before the scope
    // exists picks up the scope's clock later.
    if (AppScope *scope = AppScope::current()) return scope->clock();
    return Clock::system();
}

std::optional<Instant> Format::instantOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return std::nullopt;
    // The type is compared exactly instead of asking for a conversion, so a number or a QDate is
    // refused rather than silently turned into some instant.
    if (value.metaType() == QMetaType::fromType<QDateTime>()) {
        const QDateTime dateTime = value.toDateTime();
        // A QML Date can itself be invalid, such as one made from unreadable text, so holding a
        // QDateTime is not enough.
        if (!dateTime.isValid()) return std::nullopt;
        return Instant::fromDateTime(dateTime);
    }
    if (value.metaType() == QMetaType::fromType<QString>())
        return Instant::tryParse(value.toString());
    return std::nullopt;
}

QString Format::time(const QVariant &instant) const
{
    return withInstant(instant, [](const Instant &i) { return Sast::time(i); });
}

QString Format::date(const QVariant &instant) const
{
    return withInstant(instant, [](const Instant &i) { return Sast::date(i); });
}

QString Format::dateLong(const QVariant &instant) const
{
    return withInstant(instant, [](const Instant &i) { return Sast::dateLong(i); });
}

QString Format::dateWithYear(const QVariant &instant) const
{
    return withInstant(instant, [](const Instant &i) { return Sast::dateWithYear(i); });
}

QString Format::dateTime(const QVariant &instant) const
{
    return withInstant(instant, [](const Instant &i) { return Sast::dateTime(i); });
}

QString Format::range(const QVariant &start, const QVariant &end) const
{
    const auto from = instantOf(start);
    const auto to = instantOf(end);
    // Both ends are required; with one missing the result is empty, not half a range.
    return from && to ? Sast::range(*from, *to) : QString();
}

QString Format::calendarDate(const QVariant &date) const
{
    // A Date from QML would be read in the machine's zone, so only texts and dates made in
    // C++ are taken.
    if (date.metaType() == QMetaType::fromType<QDate>()) return Sast::calendarDate(date.toDate());
    // Text that does not parse becomes an invalid QDate, for which Sast::calendarDate() gives an
    // empty text. "2026-01-06" gives "Tue 6 Jan".
    if (date.metaType() == QMetaType::fromType<QString>())
        return Sast::calendarDate(QDate::fromString(date.toString(), Qt::ISODate));
    return QString();
}

QString Format::dayLabel(const QVariant &instant) const
{
    // The lambda captures this only to reach clock(), so "today" follows the same clock as the
    // other relative texts.
    return withInstant(instant, [this](const Instant &i) { return Sast::dayLabel(i, clock()); });
}

QString Format::ago(const QVariant &instant) const
{
    return withInstant(instant, [this](const Instant &i) { return Sast::ago(i, clock()); });
}

QString Format::until(const QVariant &instant) const
{
    return withInstant(instant, [this](const Instant &i) { return Sast::until(i, clock()); });
}

QString Format::sastDate(const QVariant &instant) const
{
    return withInstant(instant, [](const Instant &i) { return Sast::recordDate(i); });
}

QString Format::sastStamp(const QVariant &instant) const
{
    return withInstant(instant, [](const Instant &i) { return Sast::recordStamp(i); });
}

QString Format::sastRange(const QVariant &start, const QVariant &end) const
{
    const auto from = instantOf(start);
    const auto to = instantOf(end);
    return from && to ? Sast::recordRange(*from, *to) : QString();
}

QString Format::plural(qint64 count, const QString &noun, const QVariant &pluralForm) const
{
    // Without a plural form the argument is left out, so that the noun + "s" default applies;
    // passing an empty string would drop the noun.
    if (!pluralForm.isValid() || pluralForm.isNull()) return ::plural(count, noun);
    return ::plural(count, noun, pluralForm.toString());
}

QString Format::auditActionLabel(const QString &actionCode) const
{
    return ::auditActionLabel(actionCode);
}

QVariant Format::safeWebLink(const QVariant &text) const
{
    // Only real strings are checked. A value of another type, even a QUrl, gives an invalid
    // QVariant.
    if (text.metaType() != QMetaType::fromType<QString>()) return QVariant();
    const std::optional<QUrl> url = ::safeWebLink(text.toString());
    return url ? QVariant(*url) : QVariant();
}

QString Format::greeting(const QString &firstName) const
{
    return ::greeting(firstName, clock());
}

QString Format::hoursText(qint64 minutes) const
{
    return ::hoursText(minutes);
}

QString Format::rateText(const QVariant &percent) const
{
    if (!percent.isValid() || percent.isNull()) return ::rateText(std::nullopt);
    bool ok = false;
    const qint64 value = percent.toLongLong(&ok);
    // A value that cannot be read as a number falls back to the "None yet" wording instead of
    // showing 0%.
    return ::rateText(ok ? std::optional<qint64>(value) : std::nullopt);
}

namespace {

std::optional<double> numberOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

} // namespace

QString Format::ratingAverage(const QVariant &average, qint64 count) const
{
    return ::ratingAverageText(numberOf(average), count);
}

QString Format::ratingDescription(const QVariant &average, qint64 count) const
{
    return ::ratingDescription(numberOf(average), count);
}

QString Format::agoText(const QVariant &instant, const QString &fallback) const
{
    // The fallback covers an unreadable instant as well as a missing one, because instantOf()
    // gives nullopt for both.
    return ::agoText(instantOf(instant), fallback, clock());
}

QString Format::csvSaverNote() const
{
    return FileCsvSaver::note();
}

QString Format::meetingNote() const
{
    return meetingEmbed().note();
}
