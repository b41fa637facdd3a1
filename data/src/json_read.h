// Strict readers of JSON rows and replies: a missing or mistyped required key is a
// FormatError, an optional key of the wrong kind too. Readers never repair data.
#pragma once

#include "enum_table.h"
#include "instant.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <optional>

namespace json {

[[noreturn]] void fail(const QString &key, const char *expected);

// A value that is absent or null counts as no value.
inline bool isNone(const QJsonValue &value)
{
    return value.isNull() || value.isUndefined();
}

QString text(const QJsonObject &row, const QString &key);
std::optional<QString> optText(const QJsonObject &row, const QString &key);
// An integer: a JSON number without a fraction.
qint64 integer(const QJsonObject &row, const QString &key);
std::optional<qint64> optInteger(const QJsonObject &row, const QString &key);
// Any JSON number, cut toward zero; absent or null gives `fallback` (the reports' `_n`).
qint64 number(const QJsonObject &row, const QString &key, qint64 fallback = 0);
// Any JSON number, cut toward zero; required.
qint64 requiredNumber(const QJsonObject &row, const QString &key);
std::optional<qint64> optNumber(const QJsonObject &row, const QString &key);
std::optional<double> optReal(const QJsonObject &row, const QString &key);
bool boolean(const QJsonObject &row, const QString &key);
bool optBoolean(const QJsonObject &row, const QString &key, bool fallback);
// Instants: optional (`_ts`) or required (absent fails).
std::optional<Instant> optInstant(const QJsonObject &row, const QString &key);
Instant instant(const QJsonObject &row, const QString &key);
std::optional<QDate> optDate(const QJsonObject &row, const QString &key);
QDate date(const QJsonObject &row, const QString &key);
QJsonObject object(const QJsonObject &row, const QString &key);
std::optional<QJsonObject> optObject(const QJsonObject &row, const QString &key);
// A list whose elements are all objects; absent or null gives an empty list.
QList<QJsonObject> objects(const QJsonObject &row, const QString &key);
// A list whose elements are all texts; absent or null gives an empty list.
QStringList texts(const QJsonObject &row, const QString &key);

// Checks a key whose value is not kept.
inline void checkOptText(const QJsonObject &row, const QString &key)
{
    (void)optText(row, key);
}
inline void checkOptInstant(const QJsonObject &row, const QString &key)
{
    (void)optInstant(row, key);
}

template<typename E> E enumValue(const QJsonObject &row, const QString &key)
{
    return parseEnum<E>(text(row, key));
}

// Null for none, otherwise the value.
inline QJsonValue orNull(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
inline QJsonValue orNull(const std::optional<qint64> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}
inline QJsonValue orNull(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace json
