/*
 * Turns an exception into a kind and message that tests can compare, by rethrowing it and seeing
 * which handler takes it. The text forms below are built from that same result.
 */
#include "support/failure_text.h"

#include "failures.h"

#include <QTest>

Outcome outcomeOfError(const std::exception_ptr &error)
{
    // Rethrowing a null pointer is undefined, so a call that returned leaves here with the default
    // kind "none".
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const AuthFailure &f) {
        return { QStringLiteral("AuthFailure"), f.message() };
    } catch (const RuleViolation &f) {
        return { QStringLiteral("RuleViolation"), f.message() };
    } catch (const ConnectionFailure &f) {
        // Handlers are tried from the top, so the general RepositoryException must stay below the
        // named kinds.
        return { QStringLiteral("ConnectionFailure"), f.message() };
    } catch (const RepositoryException &f) {
        return { QStringLiteral("RepositoryException"), f.message() };
    } catch (const std::exception &e) {
        return { QStringLiteral("other"), QString::fromUtf8(e.what()) };
    } catch (...) {
        return { QStringLiteral("other"), QStringLiteral("unknown") };
    }
}

char *toString(const Outcome &outcome)
{
    return QTest::toString(QStringLiteral("%1 \"%2\"").arg(outcome.kind, outcome.message));
}

QString describeFailure(std::exception_ptr error)
{
    if (!error) return QStringLiteral("<returned>");
    const Outcome outcome = outcomeOfError(error);
    // A std::runtime_error("x") reads "untranslated: x".
    if (outcome.kind == QLatin1String("other"))
        return QStringLiteral("untranslated: ") + outcome.message;
    return outcome.kind + QStringLiteral(": ") + outcome.message;
}
