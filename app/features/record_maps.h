// Records as QML reads them: QVariantMaps keyed by the records' field names.
#pragma once

// "None" becomes an invalid QVariant (undefined in QML), instants their ISO texts,
// enumerations their declared names ("inProgress").

#include "models_core.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

// Also "firstName" and "initials", which avatars and greetings show.
QVariantMap toVariant(const PersonSummary &person);
// Also "endsAt" (the start plus the duration, or none).
QVariantMap toVariant(const Session &session);
QVariantMap toVariant(const Feedback &feedback);
QVariantMap toVariant(const ChatPreview &preview);
// "session", "mentor" and "mentee" as maps; "myFeedback" and "lastMessage" maps or none.
QVariantMap toVariant(const SessionView &view);
QVariantMap toVariant(const Domain &domain);

template<typename T> QVariantList toVariantList(const QList<T> &records)
{
    QVariantList list;
    list.reserve(records.size());
    for (const T &record : records)
        list.append(toVariant(record));
    return list;
}
