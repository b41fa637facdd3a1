// Reading a reply outside the guard of its request, with the guard's translation of failures.
#pragma once

#include "supabase/supabase_tandrel_repository.h"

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
