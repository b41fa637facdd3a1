// Example sessions and a chat for the component gallery (the screenshot tool and its test), which
// shows the session components without a repository behind them. Built into the gallery's own
// module, `TandrelGallery`: the application holds none of it.
#pragma once

#include "features/message_model.h"
#include "features/session_item.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class SessionSamples : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A session between the mentor "m1" and the mentee "e1": its id, its status by declared
    // name, its start (none when invalid), an hour long, with unread messages and a note.
    Q_INVOKABLE SessionItem session(const QString &id, const QString &status,
        const QDateTime &start, int unread = 0, const QString &note = {}) const;
    // Gives the model three messages between the mentee "mentee" and the mentor "mentor",
    // over two days of March 2025.
    Q_INVOKABLE void fillChat(MessageModel *model) const;
};
