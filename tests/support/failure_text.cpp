#include "support/failure_text.h"

#include "failures.h"

QString describeFailure(std::exception_ptr error)
{
    if (!error) return QStringLiteral("<returned>");
    try {
        std::rethrow_exception(error);
    } catch (const ConnectionFailure &f) {
        return QStringLiteral("ConnectionFailure: ") + f.message();
    } catch (const AuthFailure &f) {
        return QStringLiteral("AuthFailure: ") + f.message();
    } catch (const RuleViolation &f) {
        return QStringLiteral("RuleViolation: ") + f.message();
    } catch (const RepositoryException &f) {
        return QStringLiteral("RepositoryException: ") + f.message();
    } catch (const std::exception &e) {
        return QStringLiteral("untranslated: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("untranslated: unknown");
    }
}
