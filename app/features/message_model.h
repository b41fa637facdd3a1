// A chat transcript as a list model for the MessageList: one row per bubble and per day
// marker, newest first (the list is drawn from the bottom up). Rows change one by one as the
// messages do: a new message inserts its bubble and at most its day's marker, a changed one
// updates its own row, and the model is never reset, so the view keeps its delegates.
#pragma once

#include "clock.h"
#include "features/message_list.h"
#include "models_core.h"

#include <QAbstractListModel>
#include <QJSValue>
#include <QList>
#include <QtQml/qqmlregistration.h>

class MessageModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString ownUserId READ ownUserId WRITE setOwnUserId NOTIFY ownUserIdChanged)
    Q_PROPERTY(bool showNames READ showNames WRITE setShowNames NOTIFY showNamesChanged)
    // A function of a user id giving the name on that user's bubbles; only called with
    // showNames, once per bubble as it is placed.
    Q_PROPERTY(QJSValue senderName READ senderName WRITE setSenderName NOTIFY senderNameChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "bubble" or "day"
        KeyRole, // "message:<id>" or "day:<id of the day's first message>"
        OwnRole,
        NameRole, // text, or undefined without one
        BodyRole,
        TimeRole, // HH:mm of the SAST wall clock
        DayTextRole, // the marker's text; empty on bubbles
    };

    // Without a clock, the clock of the run's AppScope (or the system clock before one exists).
    explicit MessageModel(QObject *parent = nullptr);
    explicit MessageModel(const Clock *clock, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    // The messages oldest first. Only the rows that differ from the shown ones change.
    void setMessages(const QList<Message> &messages);
    const QList<Message> &messages() const { return m_messages; }

    QString ownUserId() const { return m_ownUserId; }
    void setOwnUserId(const QString &id);
    bool showNames() const { return m_showNames; }
    void setShowNames(bool show);
    QJSValue senderName() const { return m_senderName; }
    void setSenderName(const QJSValue &lookup);

Q_SIGNALS:
    void ownUserIdChanged();
    void showNamesChanged();
    void senderNameChanged();
    void countChanged();

private:
    struct Row
    {
        MessageListItem item;
        Message message;
        QString key;

        // What a delegate shows; the message's place in the list is not part of it.
        bool showsAs(const Row &other) const;
    };

    const Clock &clock() const;
    SenderNameLookup lookup() const;
    // The rows of messages[from..], newest first, as they stand after messages[from - 1].
    QList<Row> rowsFrom(const QList<Message> &messages, qsizetype from) const;
    // Turns the shown rows into `wanted` by removals, insertions and updates in place.
    void apply(const QList<Row> &wanted);
    void refresh();

    const Clock *m_clock = nullptr;
    QList<Message> m_messages;
    QList<Row> m_rows;
    QString m_ownUserId;
    bool m_showNames = false;
    QJSValue m_senderName;
};
