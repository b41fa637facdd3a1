/*
 * Rethrows a captured exception to learn its type and picks the sentence to show.
 */
#include "failures.h"

QString friendlyError(std::exception_ptr error)
{
    if (!error) return unexpectedErrorText();
    try {
        std::rethrow_exception(error);
    } catch (const Failure &failure) {
        return failure.message();
    } catch (...) {
        return unexpectedErrorText();
    }
}
