#include "error_mapping.h"
#include "failures.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const std::optional<QString> none;

std::optional<QString> some(const char *text)
{
    return QString::fromUtf8(text);
}

// The failure's kind and message as a caller tells them apart: by catching.
struct Caught
{
    QString kind;
    QString text;
    // The code a RuleViolation carries.
    QString refusal;
};

Caught caught(std::exception_ptr error)
{
    if (!error) return { QStringLiteral("none"), QString(), QString() };
    try {
        std::rethrow_exception(error);
    } catch (const AuthFailure &failure) {
        return { QStringLiteral("auth"), failure.message(), QString() };
    } catch (const RuleViolation &failure) {
        return { QStringLiteral("rule"), failure.message(), failure.code() };
    } catch (const ConnectionFailure &failure) {
        return { QStringLiteral("connection"), failure.message(), QString() };
    } catch (const RepositoryException &failure) {
        return { QStringLiteral("repository"), failure.message(), QString() };
    } catch (...) {
        return { QStringLiteral("other"), QString(), QString() };
    }
}

template<typename Call> Caught caughtFrom(Call call)
{
    try {
        call();
    } catch (...) {
        return caught(std::current_exception());
    }
    return { QStringLiteral("returned"), QString(), QString() };
}

QString key(const ErrorMessageEntry &entry)
{
    return QString::fromLatin1(entry.key.data(), qsizetype(entry.key.size()));
}

QString message(const ErrorMessageEntry &entry)
{
    return QString::fromLatin1(entry.message.data(), qsizetype(entry.message.size()));
}

const QString serverSide = QStringLiteral("Something went wrong on our side. Please try again.");
const QString unknownCode = QStringLiteral("Something went wrong. Please try again.");
const QString slotTaken = QStringLiteral("That time slot was just booked. Please choose another.");
const QString signIn = QStringLiteral("You need to sign in.");

} // namespace

class ErrorMappingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tablesHoldEveryCodeAndConstraintOnce();

    void exceptionForCodeChoosesKindAndText_data();
    void exceptionForCodeChoosesKindAndText();
    void failWithRaisesTheFailureOfItsCode_data();
    void failWithRaisesTheFailureOfItsCode();
    void failConstraintRaisesTheTableMessage_data();
    void failConstraintRaisesTheTableMessage();

    void databaseErrorCodeReadsHintThenMessagePrefix_data();
    void databaseErrorCodeReadsHintThenMessagePrefix();
    void databaseErrorTextIsTheTrimmedSentenceAfterTheCode_data();
    void databaseErrorTextIsTheTrimmedSentenceAfterTheCode();

    void mapDatabaseErrorFollowsTheRulesInOrder_data();
    void mapDatabaseErrorFollowsTheRulesInOrder();
    void mapDatabaseErrorKeepsTheRefusalCode_data();
    void mapDatabaseErrorKeepsTheRefusalCode();
    void mapDatabaseErrorNeverFailsOnOddInput_data();
    void mapDatabaseErrorNeverFailsOnOddInput();
};

void ErrorMappingTest::tablesHoldEveryCodeAndConstraintOnce()
{
    QCOMPARE(refusalCodeMessages.size(), std::size_t(55));
    QCOMPARE(constraintMessages.size(), std::size_t(32));

    QCOMPARE(key(refusalCodeMessages.front()), QStringLiteral("not_authenticated"));
    QCOMPARE(key(refusalCodeMessages[13]), QStringLiteral("slot_taken"));
    QCOMPARE(message(refusalCodeMessages[13]), slotTaken);
    QCOMPARE(key(refusalCodeMessages.back()), QStringLiteral("mentee_not_found"));
    QCOMPARE(message(refusalCodeMessages.back()), QStringLiteral("Mentee not found."));
    QCOMPARE(codeMessage(QStringLiteral("account_suspended")),
        QStringLiteral("This account is suspended. Contact Quorvane for help."));

    QCOMPARE(key(constraintMessages.front()), QStringLiteral("uq_recurring_slot"));
    QCOMPARE(key(constraintMessages.back()),
        QStringLiteral("availability_overrides_mentor_id_date_start_time_key"));
    QCOMPARE(message(constraintMessages.back()),
        QStringLiteral("You already have a change for that date and time."));
    QCOMPARE(constraintMessage(QStringLiteral("chk_orgs_slug")),
        some("The short name must be 2 to 60 characters: lowercase letters, numbers and "
             "hyphens."));

    QSet<QString> codes;
    for (const auto &entry : refusalCodeMessages) {
        codes.insert(key(entry));
        QVERIFY2(databaseErrorCode(key(entry), QString()) == key(entry), entry.key.data());
        QVERIFY(!message(entry).isEmpty());
    }
    QCOMPARE(codes.size(), 55);
    QSet<QString> names;
    for (const auto &entry : constraintMessages)
        names.insert(key(entry));
    QCOMPARE(names.size(), 32);
}

void ErrorMappingTest::exceptionForCodeChoosesKindAndText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<std::optional<QString>>("message");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    // The code the refusal carries: the one it was made from, known to the table or not.
    QTest::addColumn<QString>("refusal");

    QTest::newRow("not signed in") << "not_authenticated" << none << "auth" << signIn << "";
    QTest::newRow("not signed in, own message")
        << "not_authenticated" << some("Sign in again.") << "auth"
        << "Sign in again."
        << "";
    QTest::newRow("table code") << "slot_taken" << none << "rule" << slotTaken << "slot_taken";
    QTest::newRow("own message beats the table")
        << "invalid_status" << some("Already declined.") << "rule"
        << "Already declined."
        << "invalid_status";
    QTest::newRow("an empty message is still the message") << "slot_taken" << some("") << "rule"
                                                           << ""
                                                           << "slot_taken";
    QTest::newRow("well-formed code the table lacks")
        << "no_such_code" << none << "rule" << unknownCode << "no_such_code";
    QTest::newRow("text that is no code at all")
        << "Not A Code" << none << "rule" << unknownCode << "Not A Code";
    QTest::newRow("code differing in case is unknown")
        << "Slot_taken" << none << "rule" << unknownCode << "Slot_taken";
    QTest::newRow("last table code") << "mentee_not_found" << none << "rule"
                                     << "Mentee not found."
                                     << "mentee_not_found";
}

void ErrorMappingTest::exceptionForCodeChoosesKindAndText()
{
    QFETCH(QString, code);
    QFETCH(std::optional<QString>, message);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, refusal);

    const Caught result = caught(exceptionForCode(code, message));
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.text, text);
    QCOMPARE(result.refusal, refusal);
}

void ErrorMappingTest::failWithRaisesTheFailureOfItsCode_data()
{
    exceptionForCodeChoosesKindAndText_data();
}

void ErrorMappingTest::failWithRaisesTheFailureOfItsCode()
{
    QFETCH(QString, code);
    QFETCH(std::optional<QString>, message);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, refusal);

    const Caught result = caughtFrom([&] { failWith(code, message); });
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.text, text);
    QCOMPARE(result.refusal, refusal);
}

void ErrorMappingTest::failConstraintRaisesTheTableMessage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("first") << "uq_recurring_slot"
                           << "You already have a slot that starts at that time on that day.";
    QTest::newRow("unique key") << "domains_name_key"
                                << "That domain already exists.";
    QTest::newRow("message shared by two names") << "chk_overrides_time_order"
                                                 << "The end time must be after the start time.";
    QTest::newRow("unknown name") << "chk_something_else"
                                  << "That value is not allowed.";
    QTest::newRow("case matters") << "DOMAINS_NAME_KEY"
                                  << "That value is not allowed.";
    QTest::newRow("empty name") << ""
                                << "That value is not allowed.";
}

void ErrorMappingTest::failConstraintRaisesTheTableMessage()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    const Caught result = caughtFrom([&] { failConstraint(name); });
    QCOMPARE(result.kind, QStringLiteral("rule"));
    QCOMPARE(result.text, text);
    // A constraint is no refusal code.
    QCOMPARE(result.refusal, QString());
}

void ErrorMappingTest::databaseErrorCodeReadsHintThenMessagePrefix_data()
{
    QTest::addColumn<std::optional<QString>>("hint");
    QTest::addColumn<QString>("message");
    QTest::addColumn<std::optional<QString>>("expected");

    QTest::newRow("bare hint") << some("slot_taken") << "duplicate key" << some("slot_taken");
    QTest::newRow("hint wins over the message")
        << some("slot_taken") << "invalid_status: x" << some("slot_taken");
    QTest::newRow("hint with digits and underscores") << some("a1_b2") << "" << some("a1_b2");
    QTest::newRow("hint in capitals falls to the message")
        << some("Slot_taken") << "invalid_status: x" << some("invalid_status");
    QTest::newRow("hint with a trailing line break is no code")
        << some("slot_taken\n") << "" << none;
    QTest::newRow("hint with a blank is no code") << some("slot taken") << "" << none;
    QTest::newRow("empty hint") << some("") << "" << none;
    QTest::newRow("code before the first colon")
        << none << "slot_taken: Booked." << some("slot_taken");
    QTest::newRow("only the first colon counts") << none << "a:b_c: d" << some("a");
    QTest::newRow("colon first") << none << ":slot_taken" << none;
    QTest::newRow("blank before the code") << none << " slot_taken: x" << none;
    QTest::newRow("blank before the colon") << none << "slot_taken : x" << none;
    QTest::newRow("capital in the code") << none << "Slot_taken: x" << none;
    QTest::newRow("starts with a digit") << none << "9lives: x" << none;
    QTest::newRow("starts with an underscore") << none << "_code: x" << none;
    QTest::newRow("no colon") << none << "slot_taken" << none;
    QTest::newRow("nothing at all") << none << "" << none;
    QTest::newRow("non-ASCII letter") << none << "caf\u00e9: x" << none;
}

void ErrorMappingTest::databaseErrorCodeReadsHintThenMessagePrefix()
{
    QFETCH(std::optional<QString>, hint);
    QFETCH(QString, message);
    QFETCH(std::optional<QString>, expected);

    QCOMPARE(databaseErrorCode(hint, message), expected);
}

void ErrorMappingTest::databaseErrorTextIsTheTrimmedSentenceAfterTheCode_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<std::optional<QString>>("expected");

    QTest::newRow("sentence") << "slot_taken: Someone was faster." << some("Someone was faster.");
    QTest::newRow("outer white space removed") << "slot_taken:\t  Two  words \n"
                                               << some("Two  words");
    QTest::newRow("later colons kept") << "a:b: c" << some("b: c");
    QTest::newRow("nothing after the colon") << "slot_taken:" << none;
    QTest::newRow("only blanks after the colon") << "slot_taken:   " << none;
    QTest::newRow("no code before the colon") << "Error: broken" << none;
    QTest::newRow("no colon") << "slot_taken" << none;
}

void ErrorMappingTest::databaseErrorTextIsTheTrimmedSentenceAfterTheCode()
{
    QFETCH(QString, message);
    QFETCH(std::optional<QString>, expected);

    QCOMPARE(databaseErrorText(message), expected);
}

void ErrorMappingTest::mapDatabaseErrorFollowsTheRulesInOrder_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addColumn<QJsonValue>("details");
    QTest::addColumn<std::optional<QString>>("hint");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");

    const QJsonValue absent(QJsonValue::Undefined);
    const QString exists = QStringLiteral("That already exists.");
    const QString notAllowed = QStringLiteral("That value is not allowed.");
    const QString bio = QStringLiteral("Keep your bio to 1000 characters or fewer.");
    const QString domain = QStringLiteral("That domain already exists.");

    // Refusal codes come first, whatever the database code.
    QTest::newRow("code and sentence in the message")
        << "slot_taken: Someone else booked it." << some("P0001") << absent << none << "rule"
        << "Someone else booked it.";
    QTest::newRow("code with nothing after the colon gives the table text")
        << "slot_taken:" << some("P0001") << absent << none << "rule" << slotTaken;
    QTest::newRow("code with blanks after the colon gives the table text")
        << "slot_taken:   " << none << absent << none << "rule" << slotTaken;
    QTest::newRow("hint with a plain message gives the table text")
        << "duplicate key value" << some("23505") << absent << some("slot_taken") << "rule"
        << slotTaken;
    QTest::newRow("hint code with the message's sentence")
        << "invalid_status: Already approved." << none << absent << some("slot_taken") << "rule"
        << "Already approved.";
    QTest::newRow("not_authenticated hint beats a constraint")
        << "violates unique constraint \"domains_name_key\"" << some("23505") << absent
        << some("not_authenticated") << "auth" << signIn;
    QTest::newRow("not_authenticated in the message")
        << "not_authenticated: Please sign in first." << some("42501") << absent << none << "auth"
        << "Please sign in first.";
    QTest::newRow("unknown code in the message")
        << "weird_thing: Strange." << none << absent << none << "rule"
        << "Strange.";
    QTest::newRow("unknown code as hint")
        << "boom" << some("23505") << absent << some("weird_thing") << "rule" << unknownCode;
    QTest::newRow("capital letter is no code")
        << "Slot_taken: x" << none << absent << none << "repository" << serverSide;
    QTest::newRow("blank before the code is no code")
        << " slot_taken: x" << some("23505") << absent << none << "rule" << exists;
    QTest::newRow("hint that is no code is ignored")
        << "boom" << some("28000") << absent << some("Use a valid token") << "auth" << signIn;

    // Database codes.
    QTest::newRow("28000") << "invalid authorization" << some("28000") << absent << none << "auth"
                           << signIn;
    const QString expired = QStringLiteral("Your session has expired. Please sign in again.");
    QTest::newRow("PGRST301") << "JWT expired" << some("PGRST301") << absent << none << "auth"
                              << expired;
    QTest::newRow("PGRST303") << "JWT invalid" << some("PGRST303") << absent << none << "auth"
                              << expired;
    QTest::newRow("codes are case-sensitive")
        << "JWT expired" << some("pgrst301") << absent << none << "repository" << serverSide;
    QTest::newRow("42501 on a function") << "permission denied for function request_session"
                                         << some("42501") << absent << none << "auth" << signIn;
    QTest::newRow("42501 on a table")
        << "permission denied for table sessions" << some("42501") << absent << none << "rule"
        << "You do not have permission to do that.";
    QTest::newRow("42501 function text in another case")
        << "Permission denied for function x" << some("42501") << absent << none << "rule"
        << "You do not have permission to do that.";
    QTest::newRow("42501 function text only in details")
        << "denied" << some("42501") << QJsonValue("permission denied for function x") << none
        << "rule"
        << "You do not have permission to do that.";

    // Constraint names.
    QTest::newRow("quoted known constraint")
        << "duplicate key value violates unique constraint \"domains_name_key\"" << some("23505")
        << absent << none << "rule" << domain;
    QTest::newRow("quoted unknown constraint")
        << "duplicate key value violates unique constraint \"profiles_pkey\"" << some("23505")
        << absent << none << "rule" << exists;
    QTest::newRow("quoted unknown name stops the table search")
        << "constraint \"other_key\" near domains_name_key" << some("23505") << absent << none
        << "rule" << exists;
    QTest::newRow("quoted name in details beats an unquoted one in the message")
        << "uq_recurring_slot was involved" << some("23505")
        << QJsonValue("violates constraint \"domains_name_key\"") << none << "rule" << domain;
    QTest::newRow("first quoted name wins")
        << "constraint \"domains_name_key\" and constraint \"chk_orgs_slug\"" << some("23514")
        << absent << none << "rule" << domain;
    QTest::newRow("empty quotes are no name") << "constraint \"\" on chk_profiles_bio_len"
                                              << some("23514") << absent << none << "rule" << bio;
    QTest::newRow("two blanks after the word are no quoted name")
        << "constraint  \"profiles_pkey\" domains_name_key" << some("23505") << absent << none
        << "rule" << domain;
    QTest::newRow("23514 without any name")
        << "new row violates check" << some("23514") << absent << none << "rule" << notAllowed;
    QTest::newRow("23505 without any name")
        << "duplicate key" << some("23505") << QJsonValue(QJsonValue::Null) << none << "rule"
        << exists;
    QTest::newRow("table name in details text")
        << "new row violates check" << some("23514")
        << QJsonValue("Failing row contains chk_profiles_bio_len") << none << "rule" << bio;
    QTest::newRow("table name inside a details object")
        << "new row violates check" << some("23514")
        << QJsonValue(QJsonObject { { "constraint", "chk_profiles_bio_len" } }) << none << "rule"
        << bio;
    QTest::newRow("table name inside a details array")
        << "check" << some("23514") << QJsonValue(QJsonArray { 1, "domains_name_key" }) << none
        << "rule" << domain;
    QTest::newRow("table order decides between unquoted names")
        << "chk_profiles_name_len or uq_recurring_slot" << some("23505") << absent << none << "rule"
        << "You already have a slot that starts at that time on that day.";
    QTest::newRow("name is found only for 23505 and 23514")
        << "constraint \"domains_name_key\"" << some("23503") << absent << none << "rule"
        << "That person or record does not exist.";
    QTest::newRow("unpaired surrogate does not hide the quoted name")
        << QStringView(u"constraint \"other_key\" \xD800 domains_name_key").toString()
        << some("23505") << absent << none << "rule" << exists;

    QTest::newRow("23503") << "violates foreign key" << some("23503") << absent << none << "rule"
                           << "That person or record does not exist.";
    QTest::newRow("P0002") << "no rows" << some("P0002") << absent << none << "rule"
                           << "We could not find that.";
    QTest::newRow("PGRST116") << "JSON object requested" << some("PGRST116") << absent << none
                              << "rule"
                              << "We could not find that.";
    QTest::newRow("absent code") << "socket closed" << none << absent << none << "repository"
                                 << serverSide;
    QTest::newRow("unknown code") << "internal" << some("XX000") << absent << none << "repository"
                                  << serverSide;
    QTest::newRow("code with a trailing blank")
        << "duplicate" << some("23505 ") << absent << none << "repository" << serverSide;
    QTest::newRow("everything empty")
        << "" << some("") << absent << some("") << "repository" << serverSide;
}

void ErrorMappingTest::mapDatabaseErrorFollowsTheRulesInOrder()
{
    QFETCH(QString, message);
    QFETCH(std::optional<QString>, code);
    QFETCH(QJsonValue, details);
    QFETCH(std::optional<QString>, hint);
    QFETCH(QString, kind);
    QFETCH(QString, text);

    const Caught result = caught(mapDatabaseError(message, code, details, hint));
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.text, text);
}

void ErrorMappingTest::mapDatabaseErrorKeepsTheRefusalCode_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addColumn<std::optional<QString>>("hint");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("code before the sentence")
        << "slot_taken: Someone else booked it." << some("P0001") << none << "slot_taken";
    QTest::newRow("code alone") << "notice_too_short:" << some("P0001") << none
                                << "notice_too_short";
    QTest::newRow("hint beats the message's code")
        << "invalid_status: Already approved." << none << some("slot_taken") << "slot_taken";
    QTest::newRow("hint with a plain message") << "duplicate key value" << some("23505")
                                               << some("duplicate_pending") << "duplicate_pending";
    QTest::newRow("code the table lacks")
        << "weird_thing: Strange." << none << none << "weird_thing";
    // Refusals the database itself makes carry no code.
    QTest::newRow("known constraint")
        << "violates unique constraint \"domains_name_key\"" << some("23505") << none << "";
    QTest::newRow("no permission")
        << "permission denied for table sessions" << some("42501") << none << "";
    QTest::newRow("missing row") << "no rows" << some("P0002") << none << "";
}

void ErrorMappingTest::mapDatabaseErrorKeepsTheRefusalCode()
{
    QFETCH(QString, message);
    QFETCH(std::optional<QString>, code);
    QFETCH(std::optional<QString>, hint);
    QFETCH(QString, refusal);

    const Caught result = caught(mapDatabaseError(message, code, QJsonValue(), hint));
    QCOMPARE(result.kind, QStringLiteral("rule"));
    QCOMPARE(result.refusal, refusal);
}

void ErrorMappingTest::mapDatabaseErrorNeverFailsOnOddInput_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QJsonValue>("details");

    QTest::newRow("huge message") << QString(1 << 20, QLatin1Char('a')) + QStringLiteral(":")
                                  << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("huge quoted name")
        << QStringLiteral("constraint \"") + QString(1 << 20, QLatin1Char('x'))
        << QJsonValue(QString(1 << 16, QLatin1Char('"')));
    QTest::newRow("NUL characters")
        << QStringView(u"a\0b: \0", 6).toString() << QJsonValue(QStringView(u"\0", 1).toString());
    QTest::newRow("lone surrogates")
        << QStringView(u"\xDC00\xD800: constraint \"\xD800\"").toString()
        << QJsonValue(QStringView(u"\xDFFF").toString());
    QTest::newRow("deep details") << "x"
                                  << QJsonValue(QJsonArray {
                                         QJsonArray { QJsonObject { { "a", 1.5e300 } } }, true });
}

void ErrorMappingTest::mapDatabaseErrorNeverFailsOnOddInput()
{
    QFETCH(QString, message);
    QFETCH(QJsonValue, details);

    for (const auto &code : { none, some("23505"), some("23514"), some("42501") }) {
        const Caught result = caught(mapDatabaseError(message, code, details, none));
        QVERIFY2(result.kind == QLatin1String("rule") || result.kind == QLatin1String("auth")
                || result.kind == QLatin1String("repository"),
            qPrintable(result.kind));
        QVERIFY(!result.text.isEmpty());
    }
}

QTEST_GUILESS_MAIN(ErrorMappingTest)
#include "tst_error_mapping.moc"
