// The hosted repository's frame: construction, the getters, the guard with its failure
// translation, procedure calls, table queries and the identity guards.
#include "supabase/supabase_tandrel_repository.h"

#include "failures.h"
#include "refusal_texts.h"
#include "shared_sentences.h"

#include <QRegularExpression>

namespace {

// Turns calls to the hosted backend into either a value or one of the contract's failures, and
// keeps the profile of the signed-in user. Procedure calls go through _rpc, which wraps them in
// _guard; a query from _table comes bare, so whoever awaits it has to pass that coroutine through
// _guard. The guard hands whatever was thrown to translate, which picks a mapping by exception
// type. _setMe and _clearMe change m_me and announce it on authChanges, while m_recoveryPending
// follows the client's authentication events.
const QString kUnexpectedReply
    = QStringLiteral("Tandrel sent something we did not expect. Please try again.");
const QString kServerSide = QStringLiteral("Something went wrong on our side. Please try again.");

bool isGatewayCode(const std::optional<QString> &code)
{
    static const QStringList gateway = { "502", "503", "504", "522", "524" };
    return code && gateway.contains(*code);
}

// A refused function's own words reach the user only when they read as a short plain
// sentence: a gateway's HTML page or a long dump says nothing the user could act on.
std::optional<QString> plainRefusal(const QString &text)
{
    // Counted in code points through toUcs4, so an emoji is one character where QString::size()
    // would say two. A text of exactly 300 passes and one of 301 is dropped.
    static constexpr qsizetype kLongestRefusal = 300;
    // A "<" counts as markup only when a letter, "!", "/" or "?" follows, with or without blanks
    // between: "<html>" and "< /p>" match, "must be < 5" does not.
    static const QRegularExpression markup(QStringLiteral("<\\s*[A-Za-z!/?]"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.toUcs4().size() > kLongestRefusal) return std::nullopt;
    if (markup.match(trimmed).hasMatch()) return std::nullopt;
    return trimmed;
}

} // namespace

SupabaseTandrelRepository::SupabaseTandrelRepository(
    SupabaseClient &client, const Clock &clock, QObject *parent)
    : TandrelRepository(parent)
    , m_client(client)
    , m_clock(clock)
{
    // With this as the context object the connection ends together with the repository, so the
    // lambda cannot run on a destroyed one. The client is held by reference and has to outlive the
    // repository.
    connect(&m_client.auth(), &AuthClient::authStateChanged, this, [this](AuthClient::Event event) {
        if (event == AuthClient::Event::SignedOut) {
            m_recoveryPending = false;
            // Before the sign-out is announced: the sign-in page it leads to says why.
            Q_EMIT sessionEndedTextChanged();
            _clearMe();
        } else if (event == AuthClient::Event::PasswordRecovery) {
            m_recoveryPending = true;
        }
        if (event == AuthClient::Event::SignedIn || event == AuthClient::Event::PasswordRecovery)
            Q_EMIT sessionEndedTextChanged();
    });
}

std::optional<Profile> SupabaseTandrelRepository::currentUser() const
{
    return m_me;
}

// Only a real recovery sign-in counts: an ordinary signed-in session must not be allowed to
// set a new password without the old one.
bool SupabaseTandrelRepository::hasRecoverySession() const
{
    // The flag alone is not enough: without a session there is nobody whose password could be set.
    return m_recoveryPending && m_client.auth().session().has_value();
}

QCoro::Task<> SupabaseTandrelRepository::_guard(QCoro::Task<> action)
{
    try {
        // The awaited task rethrows here what its coroutine threw, so the await has to stand
        // inside the try.
        co_await std::move(action);
    } catch (...) {
        std::rethrow_exception(translate(std::current_exception()));
    }
}

QCoro::Task<QJsonValue> SupabaseTandrelRepository::_rpc(QString name, QJsonObject params)
{
    // Only the call is guarded. The shape of the reply is not checked here, so each caller decodes
    // it on its own.
    co_return co_await _guard(m_client.rest().rpc(name, params));
}

PostgrestQuery SupabaseTandrelRepository::_table(const QString &name) const
{
    return m_client.rest().from(name);
}

QString SupabaseTandrelRepository::_uid() const
{
    // Taken from the client's session and not from m_me, so it also answers while no profile is
    // stored yet.
    const auto &session = m_client.auth().session();
    if (!session) failWith(Refusal::notAuthenticated);
    return session->user.id;
}

QString SupabaseTandrelRepository::sessionEndedText() const
{
    if (!m_client.auth().sessionRefused()) return {};
    return sharedSentence(SharedSentence::sessionExpired);
}

// Returns a copy, so a caller may keep it across a co_await even if a sign-out clears m_me
// meanwhile.
Profile SupabaseTandrelRepository::_requireMe() const
{
    if (!m_me) failWith(Refusal::notAuthenticated);
    return *m_me;
}

// A missing profile is refused as notAuthenticated before the role is looked at. The role must
// match exactly: an administrator does not pass a check for mentor.
Profile SupabaseTandrelRepository::_requireRole(
    UserRole role, const std::optional<QString> &message) const
{
    const Profile me = _requireMe();
    if (me.role != role) failWith(Refusal::forbiddenRole, message);
    return me;
}

void SupabaseTandrelRepository::_setMe(const Profile &profile)
{
    // Stored before the signal, so a listener that calls currentUser() already gets the new
    // profile.
    m_me = profile;
    Q_EMIT authChanges(m_me);
}

void SupabaseTandrelRepository::_clearMe()
{
    // A second sign-out finds no profile and announces nothing.
    if (!m_me) return;
    m_me.reset();
    Q_EMIT authChanges(std::nullopt);
}

Instant SupabaseTandrelRepository::_now() const
{
    return m_clock.now().toUtc();
}

// --- failure translation -------------------------------------------------------------------

std::exception_ptr SupabaseTandrelRepository::translate(std::exception_ptr error)
{
    // Rethrowing is the way to reach the type behind an exception_ptr, which must not be null
    // here. Because Failure is caught first, an error that passes through two guards is translated
    // once.
    try {
        std::rethrow_exception(error);
    } catch (const Failure &) {
        return error; // own failures, of every kind, pass unchanged
    } catch (const PostgrestError &e) {
        return _mapPostgrest(e);
    } catch (const AuthError &e) {
        if (e.isRetryable()) return std::make_exception_ptr(ConnectionFailure());
        return _mapAuth(e);
    } catch (const FunctionError &e) {
        // A Fetch failure is settled here, so _mapFunction can rely on the status for the other
        // kinds.
        if (e.kind() == FunctionError::Kind::Fetch)
            return std::make_exception_ptr(ConnectionFailure());
        return _mapFunction(e);
    } catch (const NetworkError &) {
        return std::make_exception_ptr(ConnectionFailure());
    } catch (const FormatError &) {
        return std::make_exception_ptr(RepositoryException(kUnexpectedReply));
    } catch (...) {
        return error; // programming errors pass untranslated
    }
}

std::exception_ptr SupabaseTandrelRepository::_mapPostgrest(const PostgrestError &error)
{
    // Tested before the database mapping: a "503" is reported as a lost connection, not as a
    // refusal by the database.
    if (isGatewayCode(error.code())) return std::make_exception_ptr(ConnectionFailure());
    return mapDatabaseError(error.message(), error.code(), error.details(), error.hint());
}

// Tries the error's code first, then fragments of its message, then the status when there are no
// usable words, and last shows the service's own message.
std::exception_ptr SupabaseTandrelRepository::_mapAuth(const AuthError &error)
{
    struct CodeRule
    {
        QStringList codes;
        // Only the pointer is kept and fromUtf8 reads up to the terminating zero, so each text has
        // to be zero-terminated and outlive this static table.
        const char *message;
    };
    static const CodeRule codeRules[] = {
        { { "invalid_credentials" },
            sharedSentenceView(SharedSentence::invalidCredentials).data() },
        { { "email_not_confirmed" },
            "Confirm your email address first. Check your inbox for the link." },
        { { "user_already_exists" }, sharedSentenceView(SharedSentence::emailInUse).data() },
        { { "email_exists" }, sharedSentenceView(SharedSentence::emailInUse).data() },
        { { "weak_password" }, "Use a stronger password of at least 8 characters." },
        { { "over_request_rate_limit", "over_email_send_rate_limit" },
            "Too many attempts. Please wait a moment and try again." },
        { { "email_address_invalid", "validation_failed" }, "Enter a valid email address." },
        { { "session_not_found", "refresh_token_not_found", "refresh_token_already_used",
              "bad_jwt" },
            sharedSentenceView(SharedSentence::sessionExpired).data() },
    };
    // Fragments must be written in lower case, because the message is lowered before the search:
    // "User already registered" matches "already registered".
    static const std::pair<const char *, const char *> fragments[] = {
        { "invalid login credentials",
            sharedSentenceView(SharedSentence::invalidCredentials).data() },
        { "already registered", sharedSentenceView(SharedSentence::emailInUse).data() },
        { "email not confirmed",
            "Confirm your email address first. Check your inbox for the link." },
    };
    if (error.code()) {
        for (const CodeRule &rule : codeRules)
            if (rule.codes.contains(*error.code()))
                return std::make_exception_ptr(AuthFailure(QString::fromUtf8(rule.message)));
    }
    const QString lower = error.message().toLower();
    for (const auto &[fragment, message] : fragments)
        if (lower.contains(QLatin1String(fragment)))
            return std::make_exception_ptr(AuthFailure(QString::fromUtf8(message)));
    // No words of the service's own (a gateway's page was never kept): the status says it.
    if (!error.isServiceError() || error.message().trimmed().isEmpty()) {
        // With an empty message, status 503 gives ConnectionFailure, while 400 falls through to
        // the general refusal text.
        if (error.status() == 429 || error.status() >= 500)
            return std::make_exception_ptr(ConnectionFailure());
        return std::make_exception_ptr(AuthFailure(refusalText(Refusal::notDone)));
    }
    return std::make_exception_ptr(AuthFailure(error.message()));
}

std::exception_ptr SupabaseTandrelRepository::_mapFunction(const FunctionError &error)
{
    std::optional<QString> text;
    const QJsonValue body = error.body();
    if (body.isObject()) {
        const QJsonObject object = body.toObject();
        const QJsonValue errorValue = object.value(QStringLiteral("error"));
        const QJsonValue messageValue = object.value(QStringLiteral("message"));
        // "message" is used only when "error" is null or absent; an "error" that is not a string
        // leaves the text unset.
        const QJsonValue chosen
            = errorValue.isNull() || errorValue.isUndefined() ? messageValue : errorValue;
        if (chosen.isString()) text = plainRefusal(chosen.toString());
    } else if (body.isString()) {
        text = plainRefusal(body.toString());
    }
    // The function's own words are used for 400, 403, 409 and 422 only. The other statuses get
    // fixed sentences, so the body of a 500 is not shown.
    switch (error.status()) {
    case 400:
    case 403:
    case 409:
    case 422:
        return exceptionFor(Refusal::notDone, text);
    case 401:
        return std::make_exception_ptr(AuthFailure(QStringLiteral("You need to sign in.")));
    case 404:
        return std::make_exception_ptr(
            RepositoryException(QStringLiteral("This is not available yet.")));
    default:
        return std::make_exception_ptr(RepositoryException(kServerSide));
    }
}
