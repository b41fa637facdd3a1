// A model of its own for each row of a list model (a mentor's or a user's interest areas),
// known by the row's key: made the first time the key is listed, filled anew with each list,
// and dropped with the row that left, once no delegate shows it any more.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <utility>

template<typename Model> class KeyedSubmodels
{
public:
    // The models are children of `owner`, the list model whose rows they belong to.
    explicit KeyedSubmodels(QObject *owner)
        : m_owner(owner)
    {
    }

    // A new list: keyOf(record) names each row's model and rowsOf(record) fills it. The
    // models are filled before applyRows() changes the owner's rows, so a delegate made for a
    // new row finds its model; those of rows that left go after.
    template<typename Record, typename KeyOf, typename RowsOf, typename ApplyRows>
    void update(const QList<Record> &records, KeyOf keyOf, RowsOf rowsOf, ApplyRows applyRows)
    {
        QSet<QString> listed;
        for (const Record &record : records) {
            const QString key = keyOf(record);
            listed.insert(key);
            Model *&model = m_models[key];
            if (!model) model = new Model(m_owner);
            model->setRows(rowsOf(record));
        }
        std::forward<ApplyRows>(applyRows)();
        for (auto it = m_models.begin(); it != m_models.end();) {
            if (listed.contains(it.key())) {
                ++it;
                continue;
            }
            it.value()->deleteLater();
            it = m_models.erase(it);
        }
    }

    // The model of the key, or null when the key is not listed.
    Model *of(const QString &key) const { return m_models.value(key); }

private:
    QObject *m_owner;
    QHash<QString, Model *> m_models;
};
