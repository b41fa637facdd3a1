// The base of the list models QML shows: typed rows, each known by a key, changed row by row.
// A new list keeps the rows that stay (and so their delegates), removes the ones that went,
// inserts the new ones and moves the ones that changed place; nothing resets the model.
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

template<typename T> class RecordModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    const QList<T> &rows() const { return m_rows; }
    const T &at(int row) const { return m_rows.at(row); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // Makes the rows `next`, change by change. Rows are matched by keyOf(); every kept row
    // is announced as changed, since its record may have new values.
    void setRows(const QList<T> &next)
    {
        QHash<QString, qsizetype> wanted;
        for (qsizetype i = 0; i < next.size(); ++i)
            wanted.insert(keyOf(next.at(i)), i);

        // Rows that went, from the end so that the indexes before stay valid.
        for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
            if (wanted.contains(keyOf(m_rows.at(i)))) continue;
            beginRemoveRows({}, int(i), int(i));
            m_rows.removeAt(i);
            endRemoveRows();
        }
        // Then each place in turn: the row already there, one moved up from further down,
        // or a new one.
        for (qsizetype i = 0; i < next.size(); ++i) {
            const QString key = keyOf(next.at(i));
            if (i < m_rows.size() && keyOf(m_rows.at(i)) == key) {
                m_rows[i] = next.at(i);
                continue;
            }
            qsizetype from = -1;
            for (qsizetype j = i + 1; j < m_rows.size(); ++j)
                if (keyOf(m_rows.at(j)) == key) {
                    from = j;
                    break;
                }
            if (from >= 0) {
                beginMoveRows({}, int(from), int(from), {}, int(i));
                m_rows.move(from, i);
                endMoveRows();
                m_rows[i] = next.at(i);
            } else {
                beginInsertRows({}, int(i), int(i));
                m_rows.insert(i, next.at(i));
                endInsertRows();
            }
        }
        if (!m_rows.isEmpty()) Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    }

    // One row changed in place (a message sent, a session approved): its delegate stays.
    void replaceAt(int row, const T &record)
    {
        m_rows[row] = record;
        Q_EMIT dataChanged(index(row), index(row));
    }
    void insertAt(int row, const T &record)
    {
        beginInsertRows({}, row, row);
        m_rows.insert(row, record);
        endInsertRows();
    }
    void removeAt(int row)
    {
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
    // The row of the key, or -1.
    int rowOf(const QString &key) const
    {
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            if (keyOf(m_rows.at(i)) == key) return int(i);
        return -1;
    }

protected:
    // What tells two rows apart (the record's id).
    virtual QString keyOf(const T &record) const = 0;

    QList<T> m_rows;
};
