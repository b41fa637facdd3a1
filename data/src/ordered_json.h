// A JSON object that keeps its keys in the order they were inserted, for writers whose
// key order is part of the format (row and reply writers, the cache's records).
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

class OrderedJsonObject;
using OrderedJsonList = QList<OrderedJsonObject>;

class OrderedJsonObject
{
public:
    OrderedJsonObject &insert(const QString &key, const QJsonValue &value);
    OrderedJsonObject &insert(const QString &key, const OrderedJsonObject &value);
    OrderedJsonObject &insert(const QString &key, const OrderedJsonList &value);

    QStringList keys() const;
    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool contains(const QString &key) const;
    // The plain value under a key (nested ordered objects become plain objects).
    QJsonValue value(const QString &key) const;

    QJsonObject toObject() const;
    // Compact JSON text with the keys in insertion order.
    QByteArray toJson() const;

private:
    struct Entry
    {
        QString key;
        QJsonValue plain;
        std::shared_ptr<const OrderedJsonObject> object;
        std::shared_ptr<const OrderedJsonList> list;
        QJsonValue toValue() const;
        void write(QByteArray &out) const;
    };
    void writeTo(QByteArray &out) const;
    std::vector<Entry> m_entries;
};
