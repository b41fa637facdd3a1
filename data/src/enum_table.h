// One constexpr table per enumeration: declared name and stored text (dbValue) of each value.
#pragma once

#include "failures.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <string_view>

template<typename E> struct EnumEntry
{
    E value;
    std::string_view name; // declared name, "inProgress"
    std::string_view dbValue; // stored text, "in_progress"
};

// Specialised next to each enumeration with `typeName` and `entries` (declaration order).
template<typename E> struct EnumTable;

template<typename E> constexpr const EnumEntry<E> &enumEntry(E value)
{
    for (const auto &entry : EnumTable<E>::entries)
        if (entry.value == value) return entry;
    return EnumTable<E>::entries[0]; // unreachable for declared values
}

template<typename E> QString dbValue(E value)
{
    const auto text = enumEntry(value).dbValue;
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

template<typename E> QString enumName(E value)
{
    const auto text = enumEntry(value).name;
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The text form: the enumeration's name, a point and the value's name ("SessionStatus.inProgress").
template<typename E> QString enumText(E value)
{
    const auto type = EnumTable<E>::typeName;
    return QString::fromLatin1(type.data(), qsizetype(type.size())) + QLatin1Char('.')
        + enumName(value);
}

template<typename E> constexpr int enumPosition(E value)
{
    int i = 0;
    for (const auto &entry : EnumTable<E>::entries) {
        if (entry.value == value) return i;
        ++i;
    }
    return -1;
}

template<typename E> QList<E> enumValues()
{
    QList<E> values;
    for (const auto &entry : EnumTable<E>::entries)
        values.append(entry.value);
    return values;
}

// The value whose stored text equals `text` exactly (case matters, no trimming).
template<typename E> std::optional<E> tryParseEnum(const QString &text)
{
    for (const auto &entry : EnumTable<E>::entries)
        if (text == QLatin1String(entry.dbValue.data(), qsizetype(entry.dbValue.size())))
            return entry.value;
    return std::nullopt;
}

template<typename E> E parseEnum(const QString &text)
{
    if (auto value = tryParseEnum<E>(text)) return *value;
    const auto type = EnumTable<E>::typeName;
    throw FormatError(
        QStringLiteral("Unknown %1 value: \"%2\"")
            .arg(QString::fromLatin1(type.data(), qsizetype(type.size())), text.left(64)));
}
