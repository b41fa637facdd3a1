/*
 * Stores a JSON object as a list of entries in insertion order and writes it as compact text in
 * that order. An entry holds a plain value, a nested ordered object or a list of them; writeTo and
 * Entry::write call each other to go down through the nesting. QJsonDocument writes the keys and
 * plain values. toObject gives up the order, as QJsonObject sorts its keys.
 */
#include "ordered_json.h"

#include <QJsonDocument>

namespace {

void writeString(QByteArray &out, const QString &text)
{
    // QJsonDocument escapes a lone string correctly when wrapped in an array.
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    // For the text hi the array is ["hi"], 6 bytes; taking 4 bytes from index 1 drops the brackets
    // and keeps the quotes.
    out += array.mid(1, array.size() - 2);
}

void writePlain(QByteArray &out, const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    out += array.mid(1, array.size() - 2);
}

} // namespace

// Appends without looking for the key. After a repeat, value() finds the first entry, toObject()
// keeps the last and toJson() writes both.
OrderedJsonObject &OrderedJsonObject::insert(const QString &key, const QJsonValue &value)
{
    m_entries.push_back(Entry { key, value, nullptr, nullptr });
    return *this;
}

OrderedJsonObject &OrderedJsonObject::insert(const QString &key, const OrderedJsonObject &value)
{
    // The nested object is copied, so later changes to the caller's object do not show up here.
    m_entries.push_back(
        Entry { key, QJsonValue(), std::make_shared<const OrderedJsonObject>(value), nullptr });
    return *this;
}

OrderedJsonObject &OrderedJsonObject::insert(const QString &key, const OrderedJsonList &value)
{
    m_entries.push_back(
        Entry { key, QJsonValue(), nullptr, std::make_shared<const OrderedJsonList>(value) });
    return *this;
}

QStringList OrderedJsonObject::keys() const
{
    QStringList out;
    for (const auto &entry : m_entries)
        out.append(entry.key);
    return out;
}

bool OrderedJsonObject::contains(const QString &key) const
{
    for (const auto &entry : m_entries)
        if (entry.key == key) return true;
    return false;
}

QJsonValue OrderedJsonObject::Entry::toValue() const
{
    if (object) return object->toObject();
    // The pointer decides the kind, so an empty list still gives an empty array, not the unused
    // plain value.
    if (list) {
        QJsonArray array;
        for (const auto &element : *list)
            array.append(element.toObject());
        return array;
    }
    return plain;
}

QJsonValue OrderedJsonObject::value(const QString &key) const
{
    for (const auto &entry : m_entries)
        if (entry.key == key) return entry.toValue();
    // Undefined marks a missing key, which keeps it apart from a stored null.
    return QJsonValue(QJsonValue::Undefined);
}

QJsonObject OrderedJsonObject::toObject() const
{
    QJsonObject out;
    for (const auto &entry : m_entries)
        out.insert(entry.key, entry.toValue());
    return out;
}

void OrderedJsonObject::Entry::write(QByteArray &out) const
{
    writeString(out, key);
    out += ':';
    if (object) {
        object->writeTo(out);
    } else if (list) {
        out += '[';
        bool first = true;
        for (const auto &element : *list) {
            if (!first) out += ',';
            first = false;
            element.writeTo(out);
        }
        out += ']';
    } else {
        writePlain(out, plain);
    }
}

void OrderedJsonObject::writeTo(QByteArray &out) const
{
    out += '{';
    bool first = true;
    for (const auto &entry : m_entries) {
        if (!first) out += ',';
        first = false;
        entry.write(out);
    }
    out += '}';
}

QByteArray OrderedJsonObject::toJson() const
{
    QByteArray out;
    writeTo(out);
    return out;
}
