/*
 * Takes typed values out of a JSON object by key and throws a FormatError naming the key when the
 * kind is wrong. Optional readers test for absent or null first; required ones go straight to the
 * kind test, which a missing key fails because it reads as undefined. Whole results share one
 * range check and cut. Times and dates pass on to the ISO readers, whose own error, without the
 * key, reports a malformed text.
 */
#include "json_read.h"

#include "failures.h"

#include <cmath>

namespace json {

void fail(const QString &key, const char *expected)
{
    // Both places are filled in one pass, so a %2 inside the key is left as it is.
    throw FormatError(
        QStringLiteral("Key \"%1\": expected %2").arg(key.left(64), QLatin1String(expected)));
}

namespace {

bool isWhole(double value)
{
    // Infinity equals its own truncation, so it has to be ruled out separately.
    return std::isfinite(value) && std::trunc(value) == value;
}

qint64 truncated(double value, const QString &key)
{
    // Converting a double outside the range of qint64 is undefined behaviour, so the limit sits
    // just below 2^63, about 9.22e18.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) fail(key, "a number in range");
    return static_cast<qint64>(std::trunc(value));
}

} // namespace

QString text(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (!value.isString()) fail(key, "a text");
    return value.toString();
}

std::optional<QString> optText(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    // Only absent or null is none; an empty text is returned as a value.
    if (isNone(value)) return std::nullopt;
    if (!value.isString()) fail(key, "a text or null");
    return value.toString();
}

qint64 integer(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    // Wholeness is tested before the cut, which would hide a fraction: 2.0 passes and 2.5 fails.
    if (!value.isDouble() || !isWhole(value.toDouble())) fail(key, "an integer");
    return truncated(value.toDouble(), key);
}

std::optional<qint64> optInteger(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (isNone(value)) return std::nullopt;
    if (!value.isDouble() || !isWhole(value.toDouble())) fail(key, "an integer or null");
    return truncated(value.toDouble(), key);
}

qint64 number(const QJsonObject &row, const QString &key, qint64 fallback)
{
    const QJsonValue value = row.value(key);
    // The fallback covers absent or null only; a text such as "5" still throws.
    if (isNone(value)) return fallback;
    if (!value.isDouble()) fail(key, "a number");
    return truncated(value.toDouble(), key);
}

qint64 requiredNumber(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    // Unlike integer, this accepts a fraction: 2.7 gives 2 and -2.7 gives -2.
    if (!value.isDouble()) fail(key, "a number");
    return truncated(value.toDouble(), key);
}

std::optional<qint64> optNumber(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (isNone(value)) return std::nullopt;
    if (!value.isDouble()) fail(key, "a number or null");
    return truncated(value.toDouble(), key);
}

std::optional<double> optReal(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (isNone(value)) return std::nullopt;
    if (!value.isDouble()) fail(key, "a number or null");
    // Returned as read, with neither the cut nor the range check of the whole-number readers.
    return value.toDouble();
}

bool boolean(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    // The numbers 0 and 1 and the text "true" are refused.
    if (!value.isBool()) fail(key, "a boolean");
    return value.toBool();
}

bool optBoolean(const QJsonObject &row, const QString &key, bool fallback)
{
    const QJsonValue value = row.value(key);
    if (isNone(value)) return fallback;
    if (!value.isBool()) fail(key, "a boolean or null");
    return value.toBool();
}

std::optional<Instant> optInstant(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (isNone(value)) return std::nullopt;
    if (!value.isString()) fail(key, "a time text or null");
    return Instant::parse(value.toString());
}

Instant instant(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (!value.isString()) fail(key, "a time text");
    return Instant::parse(value.toString());
}

std::optional<QDate> optDate(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (isNone(value)) return std::nullopt;
    // iso::dateUtc would refuse a non-text as well, but its error could not name the key.
    if (!value.isString()) fail(key, "a date text or null");
    return iso::dateUtc(value);
}

QDate date(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (!value.isString()) fail(key, "a date text");
    // The dereference relies on the check above: dateUtc gives none only for null or undefined,
    // and a malformed text throws.
    return *iso::dateUtc(value);
}

QJsonObject object(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (!value.isObject()) fail(key, "an object");
    return value.toObject();
}

std::optional<QJsonObject> optObject(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    if (isNone(value)) return std::nullopt;
    if (!value.isObject()) fail(key, "an object or null");
    return value.toObject();
}

QList<QJsonObject> objects(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    QList<QJsonObject> out;
    if (isNone(value)) return out;
    if (!value.isArray()) fail(key, "a list of objects");
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue &element : array) {
        // One wrong element, null included, fails the whole list, so the result has as many
        // entries as the array.
        if (!element.isObject()) fail(key, "a list of objects");
        out.append(element.toObject());
    }
    return out;
}

QStringList texts(const QJsonObject &row, const QString &key)
{
    const QJsonValue value = row.value(key);
    QStringList out;
    if (isNone(value)) return out;
    if (!value.isArray()) fail(key, "a list of texts");
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array) {
        // Null elements are refused here too; an empty text is kept.
        if (!element.isString()) fail(key, "a list of texts");
        out.append(element.toString());
    }
    return out;
}

} // namespace json
