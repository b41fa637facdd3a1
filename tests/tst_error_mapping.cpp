/*
 * Checks how failure codes, constraint names and raw database errors become the exceptions and
 * sentences a user sees. The data functions feed rows of input and expected outcome to the tests,
 * which call the mapping functions and reduce whatever comes back, or is thrown, to a small
 * comparable record of kind, text and refusal. The tests go from the lookup tables, through the
 * functions that pick a code or sentence out of an error, to the full mapping that combines them.
 * Expected sentences are spelled out here, so a change of wording in the tables has to be made
 * here too.
 */
#include "error_mapping.h"
#include "failures.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTest>

// Makes these types known to Qt's meta-type system so that they can serve as columns in the data
// tables and be fetched back by QFETCH.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(Refusal)
Q_DECLARE_METATYPE(std::optional<Refusal>)

namespace {

// An absent value with the full optional type. Rows need it because a streamed value must have
// exactly the type of its column, which a plain std::nullopt does not have.
const std::optional<QString> none;

// Builds a present value, also for "": some("") is an empty string that was given, while none is
// no string at all. Several rows below depend on that difference.
std::optional<QString> some(const char *text)
{
    return QString::fromUtf8(text);
}

// The failure's kind and message as a caller tells them apart: by catching.
struct Caught
{
    // One of "none", "auth", "rule", "connection", "repository", "other" or "returned". The rows
    // below expect only "auth", "rule" or "repository", so the remaining values make a test fail
    // with a readable reason.
    QString kind;
    // Left empty where there is no message to read: for "none", "other" and "returned".
    QString text;
    // The code a RuleViolation carries.
    std::optional<Refusal> refusal;
};

// Classifies a stored exception by rethrowing it and seeing which handler takes it, since an
// exception_ptr cannot be inspected directly. Handlers are tried from top to bottom, so a derived
// type has to stand above its base; otherwise the base handler would take it and report the wrong
// kind.
Caught caught(std::exception_ptr error)
{
    // Rethrowing a null pointer is undefined behaviour, so a mapping that produced no exception is
    // reported as its own kind before the try block.
    if (!error) return { QStringLiteral("none"), QString(), std::nullopt };
    try {
        std::rethrow_exception(error);
    } catch (const AuthFailure &failure) {
        return { QStringLiteral("auth"), failure.message(), std::nullopt };
    } catch (const RuleViolation &failure) {
        return { QStringLiteral("rule"), failure.message(), failure.refusal() };
    } catch (const ConnectionFailure &failure) {
        return { QStringLiteral("connection"), failure.message(), std::nullopt };
    } catch (const RepositoryException &failure) {
        return { QStringLiteral("repository"), failure.message(), std::nullopt };
    } catch (...) {
        // Catches foreign exceptions as well, so an unexpected type shows up as a failed
        // comparison of kinds instead of escaping from the test.
        return { QStringLiteral("other"), QString(), std::nullopt };
    }
}

// Counterpart of caught() for functions that throw instead of returning an exception_ptr. It runs
// the call, captures what was thrown and lets caught() classify it, so both styles are compared in
// the same way.
template<typename Call> Caught caughtFrom(Call call)
{
    try {
        call();
    } catch (...) {
        // std::current_exception() yields the exception only while it is being handled, so it has
        // to be called inside this block.
        return caught(std::current_exception());
    }
    // Reached only when the call did not throw. The separate kind makes a function that silently
    // returns fail the test.
    return { QStringLiteral("returned"), QString(), std::nullopt };
}

// Passes the length explicitly, so the conversion does not rely on a terminating NUL. The cast
// turns the unsigned size into Qt's signed size type.
QString key(const ConstraintEntry &entry)
{
    return QString::fromLatin1(entry.key.data(), qsizetype(entry.key.size()));
}

// A test that fetches a column called "message" hides this function behind a local variable, so it
// can be called only where no such column is fetched.
QString message(const ConstraintEntry &entry)
{
    return QString::fromLatin1(entry.message.data(), qsizetype(entry.message.size()));
}

// The same hiding applies here: tests with a "text" column see their local string and not this
// function.
QString text(std::string_view view)
{
    return QString::fromLatin1(view.data(), qsizetype(view.size()));
}

// The sentence every "repository" row below expects. It stands in for the database's own wording,
// which is not passed on in those cases.
const QString serverSide = QStringLiteral("Something went wrong on our side. Please try again.");
// Expected for a code that the table lacks, as long as the error brings no sentence of its own.
const QString unknownCode = QStringLiteral("Something went wrong. Please try again.");
const QString slotTaken = QStringLiteral("That time slot was just booked. Please choose another.");
const QString signIn = QStringLiteral("You need to sign in.");

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data is not a test
// itself: it fills the table for the slot of the same name without the suffix, which then runs
// once per row. Renaming one of a pair without the other leaves the test without its rows. The
// only test without a table is the first.
class ErrorMappingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tablesHoldEveryCodeAndConstraintOnce();
    void everyHostedCodeNamesOneRefusalWithItsSentence_data();
    void everyHostedCodeNamesOneRefusalWithItsSentence();
    void refusalsWithoutAHostedCodeSayTheirSentence_data();
    void refusalsWithoutAHostedCodeSayTheirSentence();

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

// Guards the tables as a whole: their sizes, a few fixed positions, and that no code or constraint
// name occurs twice. Adding or removing an entry means changing the counts here as well as the
// rows further down.
void ErrorMappingTest::tablesHoldEveryCodeAndConstraintOnce()
{
    // The 68 entries are the 55 with a hosted code plus the 13 without one; each group has its own
    // data function below, with one row per entry.
    QCOMPARE(refusalTable.size(), std::size_t(68));
    QCOMPARE(constraintMessages.size(), std::size_t(32));

    // Fixed positions catch a reordered table. Index 13 is the fourteenth hosted code and index 54
    // the fifty-fifth, in the same order as the rows of the next data function.
    QCOMPARE(hostedCode(refusalTable.front().refusal), QStringLiteral("not_authenticated"));
    QCOMPARE(hostedCode(refusalTable[13].refusal), QStringLiteral("slot_taken"));
    QCOMPARE(text(refusalTable[13].text), slotTaken);
    QCOMPARE(hostedCode(refusalTable[54].refusal), QStringLiteral("mentee_not_found"));
    QCOMPARE(text(refusalTable[54].text), QStringLiteral("Mentee not found."));
    QCOMPARE(refusalText(Refusal::accountSuspended),
        QStringLiteral("This account is suspended. Contact Quorvane for help."));

    // The first position matters beyond tidiness: when an error mentions several unquoted names,
    // the one that stands earlier in this table wins, as a mapping row below shows.
    QCOMPARE(key(constraintMessages.front()), QStringLiteral("uq_recurring_slot"));
    QCOMPARE(key(constraintMessages.back()),
        QStringLiteral("availability_overrides_mentor_id_date_start_time_key"));
    QCOMPARE(message(constraintMessages.back()),
        QStringLiteral("You already have a change for that date and time."));
    // Looks an entry up by its name instead of its position. The result is an optional, so it is
    // compared with some(...).
    QCOMPARE(constraintMessage(QStringLiteral("chk_orgs_slug")),
        some("The short name must be 2 to 60 characters: lowercase letters, numbers and "
             "hyphens."));

    // Each refusal has a sentence; each hosted code is a bare code the reader finds, named once.
    QSet<QString> codes;
    // Counts entries while the set collects distinct codes. Two entries sharing a code would leave
    // the counter at 55 but shrink the set to 54, so both numbers are compared.
    int withCode = 0;
    for (const auto &entry : refusalTable) {
        QVERIFY(!text(entry.text).isEmpty());
        const QString code = hostedCode(entry.refusal);
        // An empty result marks a refusal without a hosted code. It must be skipped, or it would
        // be counted and added to the set as if it were a code.
        if (code.isEmpty()) continue;
        ++withCode;
        codes.insert(code);
        // The code is given as the hint with an empty message, so only the hint can supply the
        // result. A table code with a capital, a blank or another unaccepted character would come
        // back as no code, and the failure output then names it.
        QVERIFY2(databaseErrorCode(code, QString()) == code, entry.hostedCode.data());
    }
    QCOMPARE(withCode, 55);
    QCOMPARE(codes.size(), 55);
    QSet<QString> names;
    for (const auto &entry : constraintMessages)
        names.insert(key(entry));
    // Together with the size of 32 checked at the top, this proves that no constraint name is
    // listed twice.
    QCOMPARE(names.size(), 32);
}

// One row per hosted code, named after the code so that a failure points to it. String literals
// are stored as QString by Qt Test, which is why they fit the QString columns. Limits quoted in
// the sentences, such as 24 hours or 300 characters, are checked here only as wording. A code
// added to the table without a row here is noticed only through the counts in the first test.
void ErrorMappingTest::everyHostedCodeNamesOneRefusalWithItsSentence_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("sentence");

    // The one hosted code that becomes an authentication failure instead of a rule violation; the
    // test function treats it separately.
    QTest::newRow("not_authenticated")
        << "not_authenticated" << Refusal::notAuthenticated << "You need to sign in.";
    QTest::newRow("profile_not_found") << "profile_not_found" << Refusal::profileNotFound
                                       << "Finish setting up your profile first.";
    QTest::newRow("account_suspended") << "account_suspended" << Refusal::accountSuspended
                                       << "This account is suspended. Contact Quorvane for help.";
    QTest::newRow("forbidden_role")
        << "forbidden_role" << Refusal::forbiddenRole << "You are not allowed to do this.";
    QTest::newRow("self_request") << "self_request" << Refusal::selfRequest
                                  << "Cannot request a session with yourself.";
    QTest::newRow("invalid_note")
        << "invalid_note" << Refusal::invalidNote
        << "Please add a note of at least 10 characters describing what you want to discuss.";
    QTest::newRow("mentor_not_found")
        << "mentor_not_found" << Refusal::mentorNotFound << "Mentor not found or not active.";
    QTest::newRow("duplicate_pending") << "duplicate_pending" << Refusal::duplicatePending
                                       << "You already have a pending request with this mentor.";
    QTest::newRow("slot_not_found")
        << "slot_not_found" << Refusal::slotNotFound << "Slot does not belong to this mentor.";
    QTest::newRow("invalid_slot") << "invalid_slot" << Refusal::invalidSlot
                                  << "Choose either a weekly time or a one-off time, not both.";
    QTest::newRow("slot_date_mismatch") << "slot_date_mismatch" << Refusal::slotDateMismatch
                                        << "That date does not fall on the weekday of this slot.";
    QTest::newRow("slot_unavailable")
        << "slot_unavailable" << Refusal::slotUnavailable << "That time is not available.";
    QTest::newRow("notice_too_short") << "notice_too_short" << Refusal::noticeTooShort
                                      << "Sessions must be requested at least 24 hours in advance.";
    QTest::newRow("slot_taken") << "slot_taken" << Refusal::slotTaken
                                << "That time slot was just booked. Please choose another.";
    QTest::newRow("session_not_found")
        << "session_not_found" << Refusal::sessionNotFound << "Session not found.";
    QTest::newRow("invalid_status") << "invalid_status" << Refusal::invalidStatus
                                    << "That is not possible in the current status.";
    QTest::newRow("invalid_reason") << "invalid_reason" << Refusal::invalidReason
                                    << "The reason must be 300 characters or fewer.";
    QTest::newRow("not_joinable") << "not_joinable" << Refusal::notJoinable
                                  << "This session cannot be joined right now.";
    QTest::newRow("join_too_early")
        << "join_too_early" << Refusal::joinTooEarly
        << "It is too early to join. You can join 10 minutes before the start.";
    QTest::newRow("join_window_closed") << "join_window_closed" << Refusal::joinWindowClosed
                                        << "The join window for this session has passed.";
    QTest::newRow("not_in_progress")
        << "not_in_progress" << Refusal::notInProgress << "Session is not in progress.";
    QTest::newRow("invalid_range") << "invalid_range" << Refusal::invalidRange
                                   << "from and to are required and from must not be after to.";
    QTest::newRow("range_too_large")
        << "range_too_large" << Refusal::rangeTooLarge << "That date range is too large.";
    // A different code from invalid_range above, with its own sentence, so the two must not be
    // mixed up when either is edited.
    QTest::newRow("invalid_time_range") << "invalid_time_range" << Refusal::invalidTimeRange
                                        << "Start time must be before end time.";
    QTest::newRow("session_conflict")
        << "session_conflict" << Refusal::sessionConflict
        << "You have a confirmed session at this time. Cancel the session first.";
    QTest::newRow("not_suspended")
        << "not_suspended" << Refusal::notSuspended << "Only suspended profiles can do that.";
    QTest::newRow("user_not_found")
        << "user_not_found" << Refusal::userNotFound << "User not found.";
    QTest::newRow("not_a_mentor") << "not_a_mentor" << Refusal::notAMentor
                                  << "Only mentor profiles can be reviewed.";
    QTest::newRow("cannot_suspend_admin") << "cannot_suspend_admin" << Refusal::cannotSuspendAdmin
                                          << "Cannot suspend an ADMIN account.";
    QTest::newRow("cohort_not_found")
        << "cohort_not_found" << Refusal::cohortNotFound << "Cohort not found.";
    QTest::newRow("org_not_found")
        << "org_not_found" << Refusal::orgNotFound << "Organisation not found.";
    QTest::newRow("no_account")
        << "no_account" << Refusal::noAccount
        << "No account found for that email. Use CSV import to create new accounts.";
    QTest::newRow("mentor_member_not_found")
        << "mentor_member_not_found" << Refusal::mentorMemberNotFound
        << "Mentor member not found in this cohort.";
    QTest::newRow("mentee_member_not_found")
        << "mentee_member_not_found" << Refusal::menteeMemberNotFound
        << "Mentee member not found in this cohort.";
    QTest::newRow("invalid_role") << "invalid_role" << Refusal::invalidRole
                                  << "Member role must be MENTOR or MENTEE.";
    QTest::newRow("invalid_email")
        << "invalid_email" << Refusal::invalidEmail << "Enter a valid email address.";
    QTest::newRow("same_person") << "same_person" << Refusal::samePerson
                                 << "Cannot assign a person to themselves.";
    QTest::newRow("mentor_at_capacity") << "mentor_at_capacity" << Refusal::mentorAtCapacity
                                        << "That mentor has reached their mentee limit.";
    QTest::newRow("already_member")
        << "already_member" << Refusal::alreadyMember << "User is already a member of this cohort.";
    QTest::newRow("already_assigned") << "already_assigned" << Refusal::alreadyAssigned
                                      << "Mentee is already assigned a mentor in this cohort.";
    QTest::newRow("already_org_admin") << "already_org_admin" << Refusal::alreadyOrgAdmin
                                       << "That person is already an admin of this organisation.";
    QTest::newRow("invalid_query")
        << "invalid_query" << Refusal::invalidQuery << "Type at least 2 characters to search.";
    QTest::newRow("max_domains") << "max_domains" << Refusal::maxDomains
                                 << "A profile can have at most 5 domains.";
    QTest::newRow("invalid_title")
        << "invalid_title" << Refusal::invalidTitle
        << "An outcome title must be 1 to 120 characters and its description 500 or fewer.";
    QTest::newRow("duplicate_outcome") << "duplicate_outcome" << Refusal::duplicateOutcome
                                       << "This cohort already has an outcome with that title.";
    QTest::newRow("outcome_not_found")
        << "outcome_not_found" << Refusal::outcomeNotFound << "Outcome not found.";
    QTest::newRow("invalid_direction") << "invalid_direction" << Refusal::invalidDirection
                                       << "An outcome can only move up or down.";
    QTest::newRow("session_not_completed")
        << "session_not_completed" << Refusal::sessionNotCompleted
        << "A session can be logged once it is completed.";
    QTest::newRow("invalid_summary") << "invalid_summary" << Refusal::invalidSummary
                                     << "The summary must be between 10 and 1000 characters.";
    QTest::newRow("invalid_outcome")
        << "invalid_outcome" << Refusal::invalidOutcome
        << "Choose only active outcomes of the cohort this session belongs to.";
    QTest::newRow("log_confirmed")
        << "log_confirmed" << Refusal::logConfirmed
        << "The mentee has confirmed this record, so it can no longer be changed.";
    QTest::newRow("log_not_found")
        << "log_not_found" << Refusal::logNotFound << "This session has no record yet.";
    QTest::newRow("already_confirmed") << "already_confirmed" << Refusal::alreadyConfirmed
                                       << "You have already confirmed this record.";
    QTest::newRow("mentee_not_in_cohort") << "mentee_not_in_cohort" << Refusal::menteeNotInCohort
                                          << "That person is not a mentee in this cohort.";
    // The last hosted code, at index 54 of the table. It is also distinct from
    // mentee_member_not_found and mentee_not_in_cohort, which have sentences of their own.
    QTest::newRow("mentee_not_found")
        << "mentee_not_found" << Refusal::menteeNotFound << "Mentee not found.";
}

// Checks the table in both directions, code to refusal and refusal to code, and then sends the
// same code through the full mapping in the form of a database message.
void ErrorMappingTest::everyHostedCodeNamesOneRefusalWithItsSentence()
{
    QFETCH(QString, code);
    QFETCH(Refusal, refusal);
    QFETCH(QString, sentence);

    QCOMPARE(refusalForHostedCode(code), std::optional<Refusal>(refusal));
    QCOMPARE(hostedCode(refusal), code);
    QCOMPARE(refusalText(refusal), sentence);
    // As the hosted service refuses: the code alone, then the code with its own sentence.
    const Caught bare = caught(mapDatabaseError(code + QLatin1Char(':'), some("P0001"), {}, none));
    // A sentence after the colon replaces the table's one: "slot_taken: Not now." gives the text
    // "Not now.", while "slot_taken:" falls back to the table sentence.
    const Caught worded
        = caught(mapDatabaseError(code + QStringLiteral(": Not now."), some("P0001"), {}, none));
    // An authentication failure carries no refusal, so the comparisons below cannot hold for it.
    // The return ends only this row; the other rows still run. Its variant with a sentence of its
    // own is covered by a mapping row further down.
    if (refusal == Refusal::notAuthenticated) {
        QCOMPARE(bare.kind, QStringLiteral("auth"));
        QCOMPARE(bare.text, sentence);
        return;
    }
    QCOMPARE(bare.kind, QStringLiteral("rule"));
    QCOMPARE(bare.text, sentence);
    QCOMPARE(bare.refusal, std::optional<Refusal>(refusal));
    QCOMPARE(worded.text, QStringLiteral("Not now."));
    // Replacing the wording must not lose the code: callers can still tell which refusal it was,
    // even when the text came from the message.
    QCOMPARE(worded.refusal, std::optional<Refusal>(refusal));
}

// The 13 refusals that have no hosted code. They are raised by the program itself or chosen for
// errors the database reports under its own codes and names.
void ErrorMappingTest::refusalsWithoutAHostedCodeSayTheirSentence_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("sentence");

    QTest::newRow("permission") << Refusal::permissionDenied
                                << "You do not have permission to do that.";
    QTest::newRow("mentor") << Refusal::mentorUnavailable
                            << "This mentor is not currently available.";
    QTest::newRow("call room") << Refusal::noCallRoom << "This session has no call room yet.";
    QTest::newRow("feedback") << Refusal::feedbackNotOpen
                              << "Feedback opens once the session is completed.";
    QTest::newRow("chat") << Refusal::messagingClosed
                          << "Messages can only be sent while the session is confirmed or in "
                             "progress.";
    QTest::newRow("programme") << Refusal::cohortNotActive << "This cohort is not active.";
    QTest::newRow("file") << Refusal::unreadableFile << "That file cannot be read.";
    QTest::newRow("exists") << Refusal::alreadyExists << "That already exists.";
    QTest::newRow("not allowed") << Refusal::valueNotAllowed << "That value is not allowed.";
    QTest::newRow("missing") << Refusal::recordMissing << "That person or record does not exist.";
    QTest::newRow("not found") << Refusal::notFound << "We could not find that.";
    QTest::newRow("not done") << Refusal::notDone << "That could not be done.";
    QTest::newRow("unknown code") << Refusal::unknownCode << unknownCode;
}

// These refusals turn into rule violations with their table sentence, and hostedCode() has to
// return an empty string for them. That empty string is what the first test uses to skip them when
// it counts codes.
void ErrorMappingTest::refusalsWithoutAHostedCodeSayTheirSentence()
{
    QFETCH(Refusal, refusal);
    QFETCH(QString, sentence);

    QCOMPARE(refusalText(refusal), sentence);
    QCOMPARE(hostedCode(refusal), QString());
    const Caught result = caught(exceptionFor(refusal));
    QCOMPARE(result.kind, QStringLiteral("rule"));
    QCOMPARE(result.text, sentence);
    QCOMPARE(result.refusal, std::optional<Refusal>(refusal));
}

// Here the code is an arbitrary string and the message is optional, which makes three cases: a
// given message is used as it is, a known code without one gets its table sentence, and an unknown
// code without one gets the general sentence.
void ErrorMappingTest::exceptionForCodeChoosesKindAndText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<std::optional<QString>>("message");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    // The refusal it carries: the code's own, or the unknown one for a code the table lacks.
    QTest::addColumn<std::optional<Refusal>>("refusal");

    // Typed like the column, for the same reason as none above; the rows with a known code wrap it
    // in std::optional to get the same type.
    const std::optional<Refusal> noRefusal;
    const std::optional<Refusal> unknown = Refusal::unknownCode;
    QTest::newRow("not signed in") << "not_authenticated" << none << "auth" << signIn << noRefusal;
    QTest::newRow("not signed in, own message")
        << "not_authenticated" << some("Sign in again.") << "auth"
        << "Sign in again." << noRefusal;
    QTest::newRow("table code") << "slot_taken" << none << "rule" << slotTaken
                                << std::optional(Refusal::slotTaken);
    QTest::newRow("own message beats the table")
        << "invalid_status" << some("Already declined.") << "rule"
        << "Already declined." << std::optional(Refusal::invalidStatus);
    // Only an absent message falls back to the table; an empty one is passed through unchanged.
    // This differs from the full mapping, where nothing after the colon counts as no sentence.
    QTest::newRow("an empty message is still the message")
        << "slot_taken" << some("") << "rule"
        << "" << std::optional(Refusal::slotTaken);
    QTest::newRow("well-formed code the table lacks")
        << "no_such_code" << none << "rule" << unknownCode << unknown;
    // The string's shape is not judged here. Whatever the table lacks, be it malformed, in another
    // case or empty, ends as the unknown refusal and not as an error of another kind.
    QTest::newRow("text that is no code at all")
        << "Not A Code" << none << "rule" << unknownCode << unknown;
    QTest::newRow("code differing in case is unknown")
        << "Slot_taken" << none << "rule" << unknownCode << unknown;
    QTest::newRow("empty code is unknown") << "" << none << "rule" << unknownCode << unknown;
    QTest::newRow("last table code")
        << "mentee_not_found" << none << "rule"
        << "Mentee not found." << std::optional(Refusal::menteeNotFound);
}

void ErrorMappingTest::exceptionForCodeChoosesKindAndText()
{
    QFETCH(QString, code);
    QFETCH(std::optional<QString>, message);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(std::optional<Refusal>, refusal);

    const Caught result = caught(exceptionForCode(code, message));
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.text, text);
    QCOMPARE(result.refusal, refusal);
}

// The same choice of kind and text as above, but starting from a Refusal value and ending in a
// throw. There is no column for the refusal, because the test derives the expected one from the
// kind.
void ErrorMappingTest::failWithRaisesTheFailureOfItsCode_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<std::optional<QString>>("message");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");

    QTest::newRow("not signed in") << Refusal::notAuthenticated << none << "auth" << signIn;
    QTest::newRow("not signed in, own message")
        << Refusal::notAuthenticated << some("Sign in again.") << "auth"
        << "Sign in again.";
    QTest::newRow("code's sentence") << Refusal::slotTaken << none << "rule" << slotTaken;
    QTest::newRow("own message beats the sentence")
        << Refusal::invalidStatus << some("Already declined.") << "rule"
        << "Already declined.";
    QTest::newRow("an empty message is still the message")
        << Refusal::slotTaken << some("") << "rule"
        << "";
    // Having no hosted code makes no difference here: the refusal still brings its own sentence.
    QTest::newRow("a refusal the service never names") << Refusal::noCallRoom << none << "rule"
                                                       << "This session has no call room yet.";
}

void ErrorMappingTest::failWithRaisesTheFailureOfItsCode()
{
    QFETCH(Refusal, refusal);
    QFETCH(std::optional<QString>, message);
    QFETCH(QString, kind);
    QFETCH(QString, text);

    // failWith() reports by throwing, so it is wrapped in a lambda that caughtFrom() can run and
    // observe.
    const Caught result = caughtFrom([&] { failWith(refusal, message); });
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.text, text);
    // A rule violation has to carry the refusal that was passed in, an authentication failure
    // none: slotTaken with "rule" expects slotTaken, notAuthenticated with "auth" expects an empty
    // optional.
    QCOMPARE(result.refusal,
        kind == QLatin1String("rule") ? std::optional(refusal) : std::optional<Refusal>());
}

void ErrorMappingTest::failConstraintRaisesTheTableMessage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // A unique key refuses what already exists; a check refuses a value.
    QTest::addColumn<Refusal>("refusal");

    const Refusal exists = Refusal::alreadyExists;
    const Refusal notAllowed = Refusal::valueNotAllowed;
    QTest::newRow("first") << "uq_recurring_slot"
                           << "You already have a slot that starts at that time on that day."
                           << exists;
    QTest::newRow("unique key") << "domains_name_key"
                                << "That domain already exists." << exists;
    // Different constraints may share a sentence. Only the names must be unique, which is why the
    // first test counts names and not messages.
    QTest::newRow("message shared by two names")
        << "chk_overrides_time_order"
        << "The end time must be after the start time." << notAllowed;
    QTest::newRow("rating check") << "feedback_rating_check"
                                  << "Choose between 1 and 5 stars." << notAllowed;
    // With only a name to go by, an unknown constraint is treated as a refused value. The full
    // mapping can do better, because the database code tells it whether a unique key or a check
    // was violated.
    QTest::newRow("unknown name") << "chk_something_else"
                                  << "That value is not allowed." << notAllowed;
    // In lower case this name is a known unique key that gives alreadyExists. In capitals it is
    // not found, so both the sentence and the refusal change to the general ones.
    QTest::newRow("case matters") << "DOMAINS_NAME_KEY"
                                  << "That value is not allowed." << notAllowed;
    QTest::newRow("empty name") << ""
                                << "That value is not allowed." << notAllowed;
}

// A constraint failure is a rule violation whether or not the name is known, so the kind is fixed
// here and not a column.
void ErrorMappingTest::failConstraintRaisesTheTableMessage()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(Refusal, refusal);

    const Caught result = caughtFrom([&] { failConstraint(name); });
    QCOMPARE(result.kind, QStringLiteral("rule"));
    QCOMPARE(result.text, text);
    QCOMPARE(result.refusal, std::optional(refusal));
}

// The rows spell out what counts as a code: a lowercase ASCII letter first, then lowercase
// letters, digits or underscores, and nothing else. The hint has to be such a code as a whole; in
// a message the code has to start at the very beginning and end at the first colon.
void ErrorMappingTest::databaseErrorCodeReadsHintThenMessagePrefix_data()
{
    QTest::addColumn<std::optional<QString>>("hint");
    QTest::addColumn<QString>("message");
    QTest::addColumn<std::optional<QString>>("expected");

    QTest::newRow("bare hint") << some("slot_taken") << "duplicate key" << some("slot_taken");
    QTest::newRow("hint wins over the message")
        << some("slot_taken") << "invalid_status: x" << some("slot_taken");
    QTest::newRow("hint with digits and underscores") << some("a1_b2") << "" << some("a1_b2");
    // A hint that is not a code does not end the search: the message is still read, and its prefix
    // invalid_status is the result.
    QTest::newRow("hint in capitals falls to the message")
        << some("Slot_taken") << "invalid_status: x" << some("invalid_status");
    // In Perl-style patterns "$" also matches just before a final line break, so a check built on
    // it would let this hint through. The row requires the whole string to match.
    QTest::newRow("hint with a trailing line break is no code")
        << some("slot_taken\n") << "" << none;
    QTest::newRow("hint with a blank is no code") << some("slot taken") << "" << none;
    QTest::newRow("empty hint") << some("") << "" << none;
    QTest::newRow("code before the first colon")
        << none << "slot_taken: Booked." << some("slot_taken");
    // Reading stops at the first colon, so "a:b_c: d" gives "a" and not "b_c". It also shows that
    // a single letter is long enough.
    QTest::newRow("only the first colon counts") << none << "a:b_c: d" << some("a");
    QTest::newRow("colon first") << none << ":slot_taken" << none;
    QTest::newRow("blank before the code") << none << " slot_taken: x" << none;
    QTest::newRow("blank before the colon") << none << "slot_taken : x" << none;
    QTest::newRow("capital in the code") << none << "Slot_taken: x" << none;
    QTest::newRow("starts with a digit") << none << "9lives: x" << none;
    QTest::newRow("starts with an underscore") << none << "_code: x" << none;
    // The same word is a code when given as the hint. In a message the colon is what separates a
    // code from ordinary text, so without one there is none.
    QTest::newRow("no colon") << none << "slot_taken" << none;
    QTest::newRow("nothing at all") << none << "" << none;
    // The last letter is lowercase by Unicode rules but not ASCII. A check based on Unicode letter
    // classes would wrongly accept it.
    QTest::newRow("non-ASCII letter") << none << "caf\u00e9: x" << none;
}

void ErrorMappingTest::databaseErrorCodeReadsHintThenMessagePrefix()
{
    QFETCH(std::optional<QString>, hint);
    QFETCH(QString, message);
    QFETCH(std::optional<QString>, expected);

    QCOMPARE(databaseErrorCode(hint, message), expected);
}

// This function sees only the message and not the hint. It returns a sentence only behind a valid
// code; otherwise it returns nothing, and the caller has to find its text elsewhere.
void ErrorMappingTest::databaseErrorTextIsTheTrimmedSentenceAfterTheCode_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<std::optional<QString>>("expected");

    QTest::newRow("sentence") << "slot_taken: Someone was faster." << some("Someone was faster.");
    // Only the ends are trimmed, tabs and line breaks included; the double blank between the words
    // stays.
    QTest::newRow("outer white space removed") << "slot_taken:\t  Two  words \n"
                                               << some("Two  words");
    // The code is "a", so everything after the first colon belongs to the sentence, including the
    // second colon.
    QTest::newRow("later colons kept") << "a:b: c" << some("b: c");
    // Nothing or only blanks after the colon gives none and not an empty string. That lets the
    // full mapping fall back to the table sentence instead of showing an empty message.
    QTest::newRow("nothing after the colon") << "slot_taken:" << none;
    QTest::newRow("only blanks after the colon") << "slot_taken:   " << none;
    // "Error" begins with a capital and so is no code. Its text is therefore not taken for a
    // sentence meant for the user.
    QTest::newRow("no code before the colon") << "Error: broken" << none;
    QTest::newRow("no colon") << "slot_taken" << none;
}

void ErrorMappingTest::databaseErrorTextIsTheTrimmedSentenceAfterTheCode()
{
    QFETCH(QString, message);
    QFETCH(std::optional<QString>, expected);

    QCOMPARE(databaseErrorText(message), expected);
}

// The rows follow the order of decisions: a refusal code in the hint or message, then the database
// code, and for 23505 and 23514 also the constraint name. Many rows offer two competing answers at
// once, so that they fail if the order changes.
void ErrorMappingTest::mapDatabaseErrorFollowsTheRulesInOrder_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addColumn<QJsonValue>("details");
    QTest::addColumn<std::optional<QString>>("hint");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");

    // Stands for an error without any details. A JSON null is a different value and gets its own
    // row below.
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
    // The message has no code prefix and so no sentence, which leaves the table text of the hint's
    // code. 23505 alone would have given "That already exists.".
    QTest::newRow("hint with a plain message gives the table text")
        << "duplicate key value" << some("23505") << absent << some("slot_taken") << "rule"
        << slotTaken;
    // Code and sentence are looked for separately: the hint supplies slot_taken, while the text
    // comes from the message, although a different code stands in front of it there. The next data
    // function checks which refusal is kept.
    QTest::newRow("hint code with the message's sentence")
        << "invalid_status: Already approved." << none << absent << some("slot_taken") << "rule"
        << "Already approved.";
    // Without the hint, this error would give the sentence for domains_name_key. Being signed out
    // is reported first.
    QTest::newRow("not_authenticated hint beats a constraint")
        << "violates unique constraint \"domains_name_key\"" << some("23505") << absent
        << some("not_authenticated") << "auth" << signIn;
    QTest::newRow("not_authenticated in the message")
        << "not_authenticated: Please sign in first." << some("42501") << absent << none << "auth"
        << "Please sign in first.";
    // A well-formed code that the table lacks still counts as a refusal, so the sentence sent with
    // it is shown instead of the general one.
    QTest::newRow("unknown code in the message")
        << "weird_thing: Strange." << none << absent << none << "rule"
        << "Strange.";
    // Even an unknown code keeps 23505 from being looked at. With no sentence in the message, the
    // general text for unknown codes is left.
    QTest::newRow("unknown code as hint")
        << "boom" << some("23505") << absent << some("weird_thing") << "rule" << unknownCode;
    QTest::newRow("capital letter is no code")
        << "Slot_taken: x" << none << absent << none << "repository" << serverSide;
    // The leading blank spoils the code, so the decision passes on to 23505. The previous row has
    // no database code to pass on to and ends as a repository failure.
    QTest::newRow("blank before the code is no code")
        << " slot_taken: x" << some("23505") << absent << none << "rule" << exists;
    // A hint may also be ordinary advice in words. With a capital and blanks it cannot be taken
    // for a code, and 28000 decides.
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
    // 42501 has two meanings here, told apart by the message: refused on a function it asks the
    // user to sign in, refused on anything else it is a plain lack of permission.
    QTest::newRow("42501 on a function") << "permission denied for function request_session"
                                         << some("42501") << absent << none << "auth" << signIn;
    QTest::newRow("42501 on a table")
        << "permission denied for table sessions" << some("42501") << absent << none << "rule"
        << "You do not have permission to do that.";
    // The function wording is compared with case, so a capital "P" leads to the permission
    // sentence.
    QTest::newRow("42501 function text in another case")
        << "Permission denied for function x" << some("42501") << absent << none << "rule"
        << "You do not have permission to do that.";
    // Only the message is examined for the function wording. Constraint names, in contrast, are
    // also looked for in the details.
    QTest::newRow("42501 function text only in details")
        << "denied" << some("42501") << QJsonValue("permission denied for function x") << none
        << "rule"
        << "You do not have permission to do that.";

    // Constraint names.
    QTest::newRow("quoted known constraint")
        << "duplicate key value violates unique constraint \"domains_name_key\"" << some("23505")
        << absent << none << "rule" << domain;
    // The name is found but has no entry, so the sentence follows from the database code: 23505
    // gives the one for something that already exists.
    QTest::newRow("quoted unknown constraint")
        << "duplicate key value violates unique constraint \"profiles_pkey\"" << some("23505")
        << absent << none << "rule" << exists;
    // The quoted other_key is taken as the constraint's name and is not in the table, which
    // settles the result. Searching on would find domains_name_key and blame a constraint that was
    // only mentioned.
    QTest::newRow("quoted unknown name stops the table search")
        << "constraint \"other_key\" near domains_name_key" << some("23505") << absent << none
        << "rule" << exists;
    // Quoted names are looked for in the message and in the details before any unquoted one
    // counts. Otherwise uq_recurring_slot, which stands in the message and is also first in the
    // table, would win.
    QTest::newRow("quoted name in details beats an unquoted one in the message")
        << "uq_recurring_slot was involved" << some("23505")
        << QJsonValue("violates constraint \"domains_name_key\"") << none << "rule" << domain;
    // The sentence belongs to the name and not to the code: 23514 reports a check, yet the text is
    // the one for domains_name_key, because that name is quoted first.
    QTest::newRow("first quoted name wins")
        << "constraint \"domains_name_key\" and constraint \"chk_orgs_slug\"" << some("23514")
        << absent << none << "rule" << domain;
    // Empty quotes do not count as a name, so the search goes on to unquoted names and finds
    // chk_profiles_bio_len.
    QTest::newRow("empty quotes are no name") << "constraint \"\" on chk_profiles_bio_len"
                                              << some("23514") << absent << none << "rule" << bio;
    // A quoted name counts only with exactly one blank after the word "constraint". With two,
    // profiles_pkey is passed over and the table search finds domains_name_key; had it counted,
    // the text would be the general one.
    QTest::newRow("two blanks after the word are no quoted name")
        << "constraint  \"profiles_pkey\" domains_name_key" << some("23505") << absent << none
        << "rule" << domain;
    QTest::newRow("23514 without any name")
        << "new row violates check" << some("23514") << absent << none << "rule" << notAllowed;
    // Details that are a JSON null are treated like missing ones and leave only the code to
    // decide.
    QTest::newRow("23505 without any name")
        << "duplicate key" << some("23505") << QJsonValue(QJsonValue::Null) << none << "rule"
        << exists;
    QTest::newRow("table name in details text")
        << "new row violates check" << some("23514")
        << QJsonValue("Failing row contains chk_profiles_bio_len") << none << "rule" << bio;
    // Details need not be plain text: a name is also found as a value inside an object or, in the
    // next row, inside an array next to a number.
    QTest::newRow("table name inside a details object")
        << "new row violates check" << some("23514")
        << QJsonValue(QJsonObject { { "constraint", "chk_profiles_bio_len" } }) << none << "rule"
        << bio;
    QTest::newRow("table name inside a details array")
        << "check" << some("23514") << QJsonValue(QJsonArray { 1, "domains_name_key" }) << none
        << "rule" << domain;
    // The check's name comes first in the text, but uq_recurring_slot comes first in the table, so
    // the table is what is walked through. Reordering it would change such results.
    QTest::newRow("table order decides between unquoted names")
        << "chk_profiles_name_len or uq_recurring_slot" << some("23505") << absent << none << "rule"
        << "You already have a slot that starts at that time on that day.";
    // A violated reference keeps its own sentence, even though the quoted name is in the table.
    QTest::newRow("name is found only for 23505 and 23514")
        << "constraint \"domains_name_key\"" << some("23503") << absent << none << "rule"
        << "That person or record does not exist.";
    // The lone surrogate makes the text invalid UTF-16, which can cause a regular expression match
    // to fail as a whole. If the quoted name were lost that way, the table search would find
    // domains_name_key and give the wrong sentence.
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
    // With neither a refusal code nor a known database code, the result is a repository failure,
    // and the technical message is replaced by the general sentence.
    QTest::newRow("absent code") << "socket closed" << none << absent << none << "repository"
                                 << serverSide;
    QTest::newRow("unknown code") << "internal" << some("XX000") << absent << none << "repository"
                                  << serverSide;
    // Codes are compared exactly and not trimmed, so "23505 " is as unknown as any other string.
    QTest::newRow("code with a trailing blank")
        << "duplicate" << some("23505 ") << absent << none << "repository" << serverSide;
    QTest::newRow("everything empty")
        << "" << some("") << absent << some("") << "repository" << serverSide;
}

// Compares kind and text only. Which refusal a rule violation carries is checked by the next pair,
// so that these rows need no further column.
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

// Every row here ends in a rule violation, because authentication and repository failures carry no
// refusal to compare.
void ErrorMappingTest::mapDatabaseErrorKeepsTheRefusalCode_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<std::optional<QString>>("code");
    QTest::addColumn<std::optional<QString>>("hint");
    QTest::addColumn<Refusal>("refusal");

    QTest::newRow("code before the sentence")
        << "slot_taken: Someone else booked it." << some("P0001") << none << Refusal::slotTaken;
    QTest::newRow("code alone") << "notice_too_short:" << some("P0001") << none
                                << Refusal::noticeTooShort;
    // Completes the mapping row with the same input: the text came from the message, but the
    // refusal is the hint's slotTaken and not invalidStatus.
    QTest::newRow("hint beats the message's code")
        << "invalid_status: Already approved." << none << some("slot_taken") << Refusal::slotTaken;
    QTest::newRow("hint with a plain message")
        << "duplicate key value" << some("23505") << some("duplicate_pending")
        << Refusal::duplicatePending;
    QTest::newRow("code the table lacks")
        << "weird_thing: Strange." << none << none << Refusal::unknownCode;
    // Refusals the database itself makes carry the refusal of their kind.
    QTest::newRow("known unique constraint") << "violates unique constraint \"domains_name_key\""
                                             << some("23505") << none << Refusal::alreadyExists;
    QTest::newRow("known check constraint") << "violates check constraint \"chk_profiles_bio_len\""
                                            << some("23514") << none << Refusal::valueNotAllowed;
    // The missing table entry changes only the sentence. The refusal still follows from 23505, so
    // a caller can react to alreadyExists without knowing the constraint.
    QTest::newRow("unknown unique constraint") << "violates unique constraint \"profiles_pkey\""
                                               << some("23505") << none << Refusal::alreadyExists;
    QTest::newRow("unnamed check")
        << "new row violates check" << some("23514") << none << Refusal::valueNotAllowed;
    QTest::newRow("no permission") << "permission denied for table sessions" << some("42501")
                                   << none << Refusal::permissionDenied;
    QTest::newRow("missing reference")
        << "violates foreign key" << some("23503") << none << Refusal::recordMissing;
    QTest::newRow("missing row") << "no rows" << some("P0002") << none << Refusal::notFound;
    QTest::newRow("no single row")
        << "JSON object requested" << some("PGRST116") << none << Refusal::notFound;
}

void ErrorMappingTest::mapDatabaseErrorKeepsTheRefusalCode()
{
    QFETCH(QString, message);
    QFETCH(std::optional<QString>, code);
    QFETCH(std::optional<QString>, hint);
    QFETCH(Refusal, refusal);

    // A default QJsonValue is a JSON null, so these errors bring no details.
    const Caught result = caught(mapDatabaseError(message, code, QJsonValue(), hint));
    QCOMPARE(result.kind, QStringLiteral("rule"));
    QCOMPARE(result.refusal, std::optional(refusal));
}

// Inputs that could upset a pattern, a conversion or a search: enormous lengths, embedded NULs,
// broken UTF-16 and nested values that are not text. No exact result is expected, only a usable
// one.
void ErrorMappingTest::mapDatabaseErrorNeverFailsOnOddInput_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QJsonValue>("details");

    // 1 << 20 is 1,048,576 letters. With the colon behind them they have the shape of a code, so
    // the whole length has to be read.
    QTest::newRow("huge message") << QString(1 << 20, QLatin1Char('a')) + QStringLiteral(":")
                                  << QJsonValue(QJsonValue::Undefined);
    // The name's opening quote is not closed within the message, so a search for the closing one
    // runs over a million characters; the details add 65,536 quotes.
    QTest::newRow("huge quoted name")
        << QStringLiteral("constraint \"") + QString(1 << 20, QLatin1Char('x'))
        << QJsonValue(QString(1 << 16, QLatin1Char('"')));
    // The lengths are given explicitly, because a NUL would otherwise end the string early: the
    // message has 6 characters, the last of them a NUL.
    QTest::newRow("NUL characters")
        << QStringView(u"a\0b: \0", 6).toString() << QJsonValue(QStringView(u"\0", 1).toString());
    // A low surrogate followed by a high one is the wrong way round, so neither forms a pair.
    // Another lone one stands where a constraint name would be.
    QTest::newRow("lone surrogates")
        << QStringView(u"\xDC00\xD800: constraint \"\xD800\"").toString()
        << QJsonValue(QStringView(u"\xDFFF").toString());
    QTest::newRow("deep details") << "x"
                                  << QJsonValue(QJsonArray {
                                         QJsonArray { QJsonObject { { "a", 1.5e300 } } }, true });
}

// Sends each input through the mapping once per code, 5 rows times 4 codes. An exception that
// escaped from the mapping itself would also fail the test.
void ErrorMappingTest::mapDatabaseErrorNeverFailsOnOddInput()
{
    QFETCH(QString, message);
    QFETCH(QJsonValue, details);

    // The codes lead to different parts of the mapping: none to the fallback, 23505 and 23514 to
    // the search for constraint names, and 42501 to the check of the message's wording.
    for (const auto &code : { none, some("23505"), some("23514"), some("42501") }) {
        const Caught result = caught(mapDatabaseError(message, code, details, none));
        // A null result would show up as "none" and a foreign exception as "other"; both are
        // refused here, and the kind found is printed.
        QVERIFY2(result.kind == QLatin1String("rule") || result.kind == QLatin1String("auth")
                || result.kind == QLatin1String("repository"),
            qPrintable(result.kind));
        // However odd the input is, the user must be given some sentence to read.
        QVERIFY(!result.text.isEmpty());
    }
}

// Supplies main() with a plain core application, so the tests run without a display. The generated
// moc code is included after it because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_GUILESS_MAIN(ErrorMappingTest)
#include "tst_error_mapping.moc"
