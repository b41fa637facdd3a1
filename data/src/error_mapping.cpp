/*
 * Turns refusals, constraint names and database error replies into exception objects that callers
 * can hold or throw. mapDatabaseError first looks for a refusal code in the hint or message, then
 * decides by the reply's state code, using the constraint name for two of those states, and ends
 * in a general RepositoryException. Sentences come from the refusal texts, the constraint table or
 * the reply itself. The two compiled patterns are the only state shared between calls, and they do
 * not change once built.
 */
#include "error_mapping.h"

#include "shared_sentences.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The tables hold plain ASCII.
QString tableText(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Linear search by exact, case-sensitive name. The pointer refers into the constexpr table, so it
// stays valid for the whole run; null means the table lacks the name.
const ConstraintEntry *constraintEntry(const QString &name)
{
    for (const auto &entry : constraintMessages) {
        if (name == QLatin1String(entry.key.data(), qsizetype(entry.key.size()))) return &entry;
    }
    return nullptr;
}

// Built once and optimised up front, so that threads sharing it never compile it lazily.
const QRegularExpression &bareCodePattern()
{
    // A function-local static is initialised once even when several threads arrive together, so
    // optimize() has finished before any caller sees the pattern.
    static const QRegularExpression pattern = [] {
        QRegularExpression re(
            QRegularExpression::anchoredPattern(QStringLiteral("[a-z][a-z0-9_]*")));
        re.optimize();
        return re;
    }();
    return pattern;
}

const QRegularExpression &constraintNamePattern()
{
    static const QRegularExpression pattern = [] {
        QRegularExpression re(QStringLiteral("constraint \"([^\"]+)\""));
        re.optimize();
        return re;
    }();
    return pattern;
}

// Accepts a lower case letter followed by lower case letters, digits or underscores: "slot_taken"
// passes, "Slot taken" and "2_slots" do not.
bool isBareCode(const QString &text)
{
    // The pattern anchors at both ends of the whole text, so a trailing line break does not
    // slip through as it would with "$".
    return !text.isEmpty() && bareCodePattern().match(text).hasMatch();
}

// The text before the message's first colon, when it is a bare code.
std::optional<qsizetype> codeColon(const QString &message)
{
    const qsizetype colon = message.indexOf(QLatin1Char(':'));
    // Covers both no colon (-1) and a colon in first place (0), where no code can stand before it.
    if (colon <= 0) return std::nullopt;
    if (!isBareCode(message.left(colon))) return std::nullopt;
    return colon;
}

QString detailsAsText(const QJsonValue &details)
{
    switch (details.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::String:
        return details.toString();
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(details.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(details.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Bool:
    case QJsonValue::Double: {
        // QJsonDocument writes only containers: write a one-element array and drop the brackets.
        const QByteArray wrapped
            = QJsonDocument(QJsonArray { details }).toJson(QJsonDocument::Compact);
        // The array [5] is written as "[5]"; dropping the first and last byte leaves "5".
        return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
    }
    }
    return QStringLiteral("null");
}

// PCRE matches nothing at all in text with an unpaired surrogate; standing each one in by
// U+FFFD keeps every other character, and the positions, as they were.
QString withPairedSurrogates(const QString &text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        // A proper pair is stepped over whole, so its low half is not then taken for an unpaired
        // one.
        if (c.isHighSurrogate() && i + 1 < result.size() && result.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            result[i] = QChar::ReplacementCharacter;
        }
    }
    return result;
}

// The constraint a reply names: the quoted one after the word constraint, else the first
// table name that occurs anywhere in the text.
std::optional<QString> constraintNameIn(const QString &searchText)
{
    // The first quoted name wins, even one the table lacks. Quotes inside an object or array of
    // details are escaped as \" when written out, so the pattern misses those names and the table
    // search below has to find them.
    const QRegularExpressionMatch match
        = constraintNamePattern().match(withPairedSurrogates(searchText));
    if (match.hasMatch()) return match.captured(1);
    for (const auto &entry : constraintMessages) {
        const QString name = tableText(entry.key);
        if (searchText.contains(name)) return name;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> constraintMessage(const QString &name)
{
    const ConstraintEntry *entry = constraintEntry(name);
    if (!entry) return std::nullopt;
    return tableText(entry->message);
}

// Only an absent message selects the refusal's own sentence; an empty string counts as given and
// is kept.
std::exception_ptr exceptionFor(Refusal refusal, const std::optional<QString> &message)
{
    const QString text = message ? *message : refusalText(refusal);
    if (refusal == Refusal::notAuthenticated) return std::make_exception_ptr(AuthFailure(text));
    return std::make_exception_ptr(RuleViolation(refusal, text));
}

void failWith(Refusal refusal, const std::optional<QString> &message)
{
    std::rethrow_exception(exceptionFor(refusal, message));
}

std::exception_ptr exceptionForCode(const QString &code, const std::optional<QString> &message)
{
    // An unlisted code still yields a failure, and a given message is kept with it.
    return exceptionFor(refusalForHostedCode(code).value_or(Refusal::unknownCode), message);
}

void failConstraint(const QString &name)
{
    if (const ConstraintEntry *entry = constraintEntry(name))
        throw RuleViolation(entry->refusal, tableText(entry->message));
    throw RuleViolation(Refusal::valueNotAllowed);
}

std::optional<QString> databaseErrorCode(const std::optional<QString> &hint, const QString &message)
{
    // The hint outranks the message. A hint that is not a bare code, such as a full sentence, is
    // passed over rather than treated as an error.
    if (hint && isBareCode(*hint)) return *hint;
    if (const auto colon = codeColon(message)) return message.left(*colon);
    return std::nullopt;
}

std::optional<QString> databaseErrorText(const QString &message)
{
    const auto colon = codeColon(message);
    if (!colon) return std::nullopt;
    const QString text = message.mid(*colon + 1).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::exception_ptr mapDatabaseError(const QString &message, const std::optional<QString> &code,
    const QJsonValue &details, const std::optional<QString> &hint)
{
    // Must come before the state checks, since a refusal code is more specific than the state.
    // With the code only in the hint and no "code:" in the message, databaseErrorText gives none
    // and the refusal's own sentence is used.
    if (const auto refusal = databaseErrorCode(hint, message))
        return exceptionForCode(*refusal, databaseErrorText(message));

    // The space keeps the end of the message from running into the details and forming a false
    // name.
    const std::optional<QString> constraint
        = constraintNameIn(message + QLatin1Char(' ') + detailsAsText(details));

    const auto rule
        = [](Refusal refusal) { return std::make_exception_ptr(RuleViolation(refusal)); };
    const auto auth
        = [](const QString &text) { return std::make_exception_ptr(AuthFailure(text)); };
    // Compared exactly; an absent code matches none of them.
    const QString state = code.value_or(QString());

    if (state == QLatin1String("28000")) return auth(refusalText(Refusal::notAuthenticated));
    if (state == QLatin1String("PGRST301") || state == QLatin1String("PGRST303"))
        return auth(sharedSentence(SharedSentence::sessionExpired));
    if (state == QLatin1String("42501")) {
        // This one denial is reported as not signed in, an AuthFailure; other denials under the
        // same state become permissionDenied.
        if (message.contains(QLatin1String("permission denied for function")))
            return auth(refusalText(Refusal::notAuthenticated));
        return rule(Refusal::permissionDenied);
    }
    if (state == QLatin1String("23505") || state == QLatin1String("23514")) {
        // A name that was found but is not in the table falls through to the general refusal
        // below, so the raw constraint name does not reach the failure.
        if (constraint) {
            if (const ConstraintEntry *known = constraintEntry(*constraint))
                return std::make_exception_ptr(
                    RuleViolation(known->refusal, tableText(known->message)));
        }
        return rule(
            state == QLatin1String("23505") ? Refusal::alreadyExists : Refusal::valueNotAllowed);
    }
    if (state == QLatin1String("23503")) return rule(Refusal::recordMissing);
    if (state == QLatin1String("P0002") || state == QLatin1String("PGRST116"))
        return rule(Refusal::notFound);
    // Reached for an absent or unlisted state; the reply's own message is not passed on.
    return std::make_exception_ptr(
        RepositoryException(QStringLiteral("Something went wrong on our side. Please try again.")));
}
