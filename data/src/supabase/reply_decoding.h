// Reading a reply outside the guard of its request, with the guard's translation of failures.
#pragma once

#include "supabase/supabase_tandrel_repository.h"

#include <exception>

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
