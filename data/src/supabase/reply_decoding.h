// Reading a reply outside the guard of its request, with the guard's translation of failures,
// and rows read as records.
#pragma once

#include "supabase/mappers.h"
#include "supabase/supabase_tandrel_repository.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <exception>

// The database's access-rule refusal (insufficient privilege): a row the caller may not
// write, such as a message in a closed chat or feedback on a session not open for it.
inline const QString kAccessRefused = QStringLiteral("42501");

// Reads a reply that arrived after its guarded request: a reply that cannot be read is the
// contract's "unexpected reply" failure, like one read inside the guard.
template<typename F> auto decoded(F &&read)
{
    try {
        return read();
    } catch (...) {
        std::rethrow_exception(SupabaseTandrelRepository::translate(std::current_exception()));
    }
}

// Each row as a Record, read outside the guard of its request.
template<typename Record> QList<Record> decodedRecords(const QList<QJsonObject> &rows)
{
    return decoded([&] { return mappers::records<Record>(rows); });
}

// The rows of a read, each as a Record; for a read inside the guard.
template<typename Record>
QCoro::Task<QList<Record>> readRecords(QCoro::Task<QList<QJsonObject>> read)
{
    co_return mappers::records<Record>(co_await std::move(read));
}
