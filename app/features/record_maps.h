// People and domains as the discovery and booking pages read them: QVariantMaps keyed by the records' field
// names. Sessions reach QML as typed values (features/session_item.h).
#pragma once

// "None" becomes an invalid QVariant (undefined in QML), instants their ISO texts.

#include "models_core.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

// Also "firstName" and "initials", which avatars and greetings show.
QVariantMap toVariant(const PersonSummary &person);
QVariantMap toVariant(const Domain &domain);

template<typename T> QVariantList toVariantList(const QList<T> &records)
{
    QVariantList list;
    list.reserve(records.size());
    for (const T &record : records)
        list.append(toVariant(record));
    return list;
}
