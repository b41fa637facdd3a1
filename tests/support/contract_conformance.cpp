/*
 * Runs a repository obtained from a factory against one table of calls and reports each departure
 * from the contract as a line of text; an empty list means the check passed. A check picks calls
 * from the table, runs each to its end through endingOf(), which turns a failure into kind, text
 * and refusal, and judges the result itself or in expect(). The loops that sign a persona in build
 * a new subject for each call, so that one call's effects can't change the next answer. The stream
 * and announcement checks keep one subject and settle it before they count what was delivered.
 */
#include "support/contract_conformance.h"

#include "support/failure_text.h"
#include "support/run_task.h"

#include <QSignalSpy>

namespace {

// These texts are compared character for character in expect(), so a change of wording in a
// repository's refusals has to be made here as well.
const QString kSignIn = QStringLiteral("You need to sign in.");
const QString kSuspended = QStringLiteral("This account is suspended. Contact Quorvane for help.");
const QString kDenied = QStringLiteral("You do not have permission to do that.");
const QString kAdminsOnly = QStringLiteral("Only administrators can do this.");

// Discards a task's result so that calls with different result types fit the one signature a
// ContractCall holds. An exception still passes through the co_await, which is what the checks
// look at. The task is taken by value and so lives in this coroutine's frame until it has
// finished.
template<typename T> QCoro::Task<> drop(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// Lets calls without a result be wrapped in the table like the others. For a Task<> argument both
// overloads match, and the language prefers this one because it is not a template.
inline QCoro::Task<> drop(QCoro::Task<> task)
{
    co_await std::move(task);
}

// A refusal as a report names it: its hosted code, or its place in the vocabulary.
QString hostedCodeOrNumber(Refusal refusal)
{
    // A refusal without a hosted code is shown by its enum value: one with the value 7 reads "#7".
    const QString code = hostedCode(refusal);
    return code.isEmpty() ? QStringLiteral("#%1").arg(int(refusal)) : code;
}

// The kinds are plain strings that must equal what outcomeOfError() puts in Outcome::kind; a
// mismatch would make the checks that expect them report violations.
const QString kAuthFailure = QStringLiteral("AuthFailure");
const QString kRuleViolation = QStringLiteral("RuleViolation");

// How a call ended, with the code a RuleViolation carries.
struct Ending
{
    QString kind;
    QString message;
    // The empty default lets expect() build an Ending from kind and text alone when it describes
    // what it wanted.
    std::optional<Refusal> refusal {};

    // The kind of a default-constructed Outcome stands for a normal return, so the test follows
    // that type and needs no string of its own here.
    bool returned() const { return kind == Outcome().kind; }
    QString describe() const
    {
        return returned() ? QStringLiteral("returned normally")
                          : QStringLiteral("%1 \"%2\"").arg(kind, message);
    }
};

// Runs the task to its end and keeps the failure as a value instead of letting it be thrown into
// the check. Kind, text and refusal are all read from the same error, so they describe one event.
Ending endingOf(QCoro::Task<> task)
{
    const std::exception_ptr error = taskError(std::move(task));
    const Outcome outcome = outcomeOfError(error);
    return { outcome.kind, outcome.message, refusalOf(error) };
}

// The reference points into `calls`, so the list must outlive it; the callers keep the table in a
// local for that reason.
const ContractCall &callNamed(const QList<ContractCall> &calls, const QString &name)
{
    for (const ContractCall &call : calls)
        if (call.name == name) return call;
    // Ends the test process, so a misspelt or renamed call can't pass as a check that found
    // nothing.
    qFatal("no contract call named %s", qPrintable(name));
}

// Expects `expected` kind and text, and the refusal when one is named; records a violation
// otherwise.
void expect(QStringList &violations, const QString &what, const Ending &outcome,
    const QString &kind, const QString &message, std::optional<Refusal> refusal = std::nullopt)
{
    // Kind and text are judged first and the refusal only when both match, so one call adds at
    // most one violation.
    if (outcome.kind != kind || outcome.message != message) {
        violations << QStringLiteral("%1: expected %2, got %3")
                          .arg(what, Ending { kind, message }.describe(), outcome.describe());
    } else if (refusal && outcome.refusal != refusal) {
        // Reached when the text is right but the code is not. An error that carries no refusal
        // also counts as a mismatch here and is reported as "none"; when the caller names no
        // refusal, the code is not looked at.
        violations << QStringLiteral("%1: expected the refusal %2, got %3")
                          .arg(what, hostedCodeOrNumber(*refusal),
                              outcome.refusal ? hostedCodeOrNumber(*outcome.refusal)
                                              : QStringLiteral("none"));
    }
}

OpenSlot someOpenSlot(const QString &mentorId)
{
    OpenSlot slot;
    slot.mentorId = mentorId;
    // The slot runs from 16:00 to 17:00 UTC on 7 January 2030, within the range from 1 to 8
    // January that the openSlots call asks for. The end is derived from the start, so the slot
    // stays one hour long if the start is moved.
    slot.startsAt = Instant::fromUtc(2030, 1, 7, 16);
    slot.endsAt = slot.startsAt.addHours(1);
    slot.slotId = QStringLiteral("b1000000-0000-4000-8000-000000001001");
    return slot;
}

} // namespace

// Pairs each operation's name with a function that starts it on a given repository and subject;
// nothing runs until invoke() is called. The name is the key for the lists of exceptions below and
// for callNamed(), so a rename must be made in all of them. An entry added here is at once
// expected to be refused to signed-out callers, suspended mentors and rejected applicants, unless
// its name is in the matching list.
QList<ContractCall> ContractConformance::allCalls()
{
    using R = TandrelRepository;
    using S = ConformanceSubject;
    // This id must belong to no record. For the refused calls it shows the order of the checks: a
    // repository that looked the record up before checking the account would answer with another
    // error. For signed-out callers, getMentor must refuse it as unavailable while domainsOf and
    // openSlots still return. The functions capture it by copy, because this local is gone once
    // the table has been returned.
    const QString unknownId = QStringLiteral("00000000-0000-4000-8000-0000000000ff");
    return {
        { "signIn",
            [](R &r, S &) { return drop(r.signIn("nobody@example.org", "not-a-password")); } },
        { "signUp",
            [](R &r, S &) {
                SignUpInput in;
                in.email = "conformance-new@example.org";
                in.password = "short";
                in.name = "New Person";
                in.role = UserRole::mentee;
                in.popiaConsent = true;
                return drop(r.signUp(in));
            } },
        { "sendPasswordReset",
            [](R &r, S &) { return drop(r.sendPasswordReset("nobody@example.org")); } },
        { "updatePassword", [](R &r, S &) { return drop(r.updatePassword("new-password-1")); } },
        { "signOut", [](R &r, S &) { return drop(r.signOut()); } },
        { "recordPopiaConsent", [](R &r, S &) { return drop(r.recordPopiaConsent()); } },
        { "updateMyProfile",
            [](R &r, S &) {
                // The update has to be one that the repository accepts, because a rejected
                // applicant's call must return normally.
                ProfileUpdate u;
                u.name = "Updated Name";
                return drop(r.updateMyProfile(u));
            } },
        { "resubmitMentorApplication",
            [](R &r, S &) { return drop(r.resubmitMentorApplication()); } },
        { "listDomains", [](R &r, S &) { return drop(r.listDomains()); } },
        { "domainsOf", [unknownId](R &r, S &) { return drop(r.domainsOf(unknownId)); } },
        { "listMentors",
            [](R &r, S &) { return drop(r.listMentors({}, false, 1, std::nullopt)); } },
        { "getMentor", [unknownId](R &r, S &) { return drop(r.getMentor(unknownId)); } },
        { "openSlots",
            [unknownId](R &r, S &) {
                return drop(r.openSlots(
                    unknownId, Instant::fromUtc(2030, 1, 1), Instant::fromUtc(2030, 1, 8)));
            } },
        { "requestSession",
            [unknownId](R &r, S &) {
                // Mentors and suspended accounts are expected to be refused before the slot or its
                // unknown mentor matters, so the slot need not exist in the subject.
                return drop(
                    r.requestSession("I would like to talk about my CV.", someOpenSlot(unknownId)));
            } },
        { "mySessions", [](R &r, S &) { return drop(r.mySessions(std::nullopt)); } },
        { "getSession", [](R &r, S &s) { return drop(r.getSession(s.confirmedSessionId())); } },
        { "approveSession",
            [](R &r, S &s) { return drop(r.approveSession(s.confirmedSessionId())); } },
        { "declineSession",
            [](R &r, S &s) {
                // The session id is asked for when the call is invoked, because it belongs to the
                // subject under test and not to the table. It names a session that exists, so a
                // mentee's attempt has to be refused for the role and not for an unknown id.
                return drop(r.declineSession(s.confirmedSessionId(), "Not this week."));
            } },
        { "cancelSession", [unknownId](R &r, S &) { return drop(r.cancelSession(unknownId)); } },
        { "endSession", [unknownId](R &r, S &) { return drop(r.endSession(unknownId)); } },
        { "joinInfo", [](R &r, S &s) { return drop(r.joinInfo(s.confirmedSessionId())); } },
        { "joinCall", [unknownId](R &r, S &) { return drop(r.joinCall(unknownId)); } },
        { "sendMessage",
            [unknownId](R &r, S &) { return drop(r.sendMessage(unknownId, "Hello")); } },
        { "markSessionRead",
            [](R &r, S &s) { return drop(r.markSessionRead(s.confirmedSessionId())); } },
        { "myNotifications", [](R &r, S &) { return drop(r.myNotifications()); } },
        { "markAllNotificationsRead",
            [](R &r, S &) { return drop(r.markAllNotificationsRead()); } },
        { "submitFeedback",
            [unknownId](R &r, S &) {
                return drop(r.submitFeedback({ unknownId, 5, std::nullopt }));
            } },
        { "myAvailability", [](R &r, S &) { return drop(r.myAvailability()); } },
        { "addRecurringSlot",
            [](R &r, S &) {
                return drop(r.addRecurringSlot({ 2, LocalTime(6, 0), LocalTime(7, 0) }));
            } },
        { "removeRecurringSlot",
            [unknownId](R &r, S &) { return drop(r.removeRecurringSlot(unknownId)); } },
        { "myOverrides", [](R &r, S &) { return drop(r.myOverrides()); } },
        { "addOverride",
            [](R &r, S &) {
                // The range runs forward, from 06:00 to 07:00, so that its order is not what gets
                // a mentee's call refused; the role check expects a text about the role.
                return drop(
                    r.addOverride({ QDate(2030, 1, 8), LocalTime(6, 0), LocalTime(7, 0), false }));
            } },
        { "removeOverride", [unknownId](R &r, S &) { return drop(r.removeOverride(unknownId)); } },
        { "sessionLog", [](R &r, S &s) { return drop(r.sessionLog(s.confirmedSessionId())); } },
        { "recordSessionLog",
            [](R &r, S &s) {
                return drop(r.recordSessionLog(
                    { s.confirmedSessionId(), "We planned the next steps.", {} }));
            } },
        { "confirmSessionLog",
            [](R &r, S &s) { return drop(r.confirmSessionLog(s.confirmedSessionId())); } },
        { "cohortOutcomes",
            [](R &r, S &s) { return drop(r.cohortOutcomes(s.cohortId(), false)); } },
        { "createCohortOutcome",
            [](R &r, S &s) {
                return drop(
                    r.createCohortOutcome(s.cohortId(), "Conformance outcome", std::nullopt));
            } },
        { "updateCohortOutcome",
            [unknownId](R &r, S &) {
                // Apart from the id, the fields keep their defaults: the sweeps that use this call
                // expect it to be refused for the account, before the content of the update
                // matters.
                CohortOutcomeUpdate u;
                u.outcomeId = unknownId;
                return drop(r.updateCohortOutcome(u));
            } },
        { "moveCohortOutcome",
            [unknownId](R &r, S &) { return drop(r.moveCohortOutcome(unknownId, 1)); } },
        { "myMenteeAnalytics", [](R &r, S &) { return drop(r.myMenteeAnalytics()); } },
        { "menteeProgress", [unknownId](R &r, S &) { return drop(r.menteeProgress(unknownId)); } },
        { "menteeEvidence",
            [unknownId](R &r, S &s) { return drop(r.menteeEvidence(s.cohortId(), unknownId)); } },
        { "platformEngagement", [](R &r, S &) { return drop(r.platformEngagement()); } },
        { "adminStats", [](R &r, S &) { return drop(r.adminStats()); } },
        { "myCohorts", [](R &r, S &) { return drop(r.myCohorts()); } },
        { "myOrganisations", [](R &r, S &) { return drop(r.myOrganisations()); } },
        { "orgOverview", [](R &r, S &s) { return drop(r.orgOverview(s.organisationId())); } },
        { "createOrganisation",
            [](R &r, S &) {
                return drop(r.createOrganisation(
                    { "Conformance Org", "conformance-org", "org@example.org" }));
            } },
        { "addOrgAdmin",
            [](R &r, S &s) {
                return drop(r.addOrgAdmin({ s.organisationId(), "nobody@example.org" }));
            } },
        { "createCohort",
            [](R &r, S &s) {
                return drop(
                    r.createCohort({ s.organisationId(), "Conformance Cohort", std::nullopt }));
            } },
        { "getCohort", [](R &r, S &s) { return drop(r.getCohort(s.cohortId())); } },
        { "cohortStats", [](R &r, S &s) { return drop(r.cohortStats(s.cohortId())); } },
        { "cohortMembers", [](R &r, S &s) { return drop(r.cohortMembers(s.cohortId())); } },
        { "cohortAssignments", [](R &r, S &s) { return drop(r.cohortAssignments(s.cohortId())); } },
        { "cohortAtRisk", [](R &r, S &s) { return drop(r.cohortAtRisk(s.cohortId())); } },
        { "addCohortMemberByEmail",
            [](R &r, S &s) {
                return drop(r.addCohortMemberByEmail(
                    s.cohortId(), "nobody@example.org", CohortRole::mentee));
            } },
        { "removeCohortMember",
            [unknownId](R &r, S &) { return drop(r.removeCohortMember(unknownId)); } },
        { "createAssignment",
            [unknownId](R &r, S &s) {
                return drop(r.createAssignment({ s.cohortId(), unknownId, unknownId }));
            } },
        { "removeAssignment",
            [unknownId](R &r, S &) { return drop(r.removeAssignment(unknownId)); } },
        { "importCohortCsv",
            [](R &r, S &s) { return drop(r.importCohortCsv(s.cohortId(), "name,email,role\n")); } },
        { "adminPendingMentors", [](R &r, S &) { return drop(r.adminPendingMentors()); } },
        { "adminApproveMentor",
            [unknownId](R &r, S &) { return drop(r.adminApproveMentor(unknownId)); } },
        { "adminRejectMentor",
            [unknownId](R &r, S &) {
                return drop(r.adminRejectMentor(unknownId, "Please add a LinkedIn profile."));
            } },
        { "adminListUsers",
            [](R &r, S &) {
                return drop(r.adminListUsers(QString(), std::nullopt, std::nullopt));
            } },
        { "adminGetUser", [unknownId](R &r, S &) { return drop(r.adminGetUser(unknownId)); } },
        { "adminSuspendUser",
            [unknownId](R &r, S &) { return drop(r.adminSuspendUser(unknownId)); } },
        { "adminReactivateUser",
            [unknownId](R &r, S &) { return drop(r.adminReactivateUser(unknownId)); } },
        { "adminAuditLog",
            [unknownId](R &r, S &) { return drop(r.adminAuditLog(unknownId, std::nullopt, 50)); } },
        { "adminListSessions", [](R &r, S &) { return drop(r.adminListSessions()); } },
        { "adminSessionChat",
            [](R &r, S &s) { return drop(r.adminSessionChat(s.confirmedSessionId())); } },
        { "adminAddDomain", [](R &r, S &) { return drop(r.adminAddDomain("Conformance Area")); } },
        { "adminRemoveDomain",
            [unknownId](R &r, S &) { return drop(r.adminRemoveDomain(unknownId)); } },
    };
}

// A name listed here is merely left out of the signed-out sweep. An operation that must also be
// shown to answer without an account needs a place in discoveryAnswersSignedOutCallers() too.
QStringList ContractConformance::signedOutAllowed()
{
    return { "signIn", "signUp", "sendPasswordReset", "updatePassword", "signOut", "listDomains",
        "domainsOf", "listMentors", "getMentor", "openSlots" };
}

// Unlike the other two lists, this one makes a demand: each name in it must return normally for a
// rejected applicant. What is open to signed-out callers is not open here by itself: listMentors
// is in signedOutAllowed() but not in this list, so a rejected applicant must be refused it.
QStringList ContractConformance::rejectedApplicantAllowed()
{
    return { "updateMyProfile", "recordPopiaConsent", "resubmitMentorApplication", "listDomains",
        "domainsOf", "myNotifications" };
}

// Both the suspended and the rejected sweep pass these names by. Discovery calls are not among
// them, so a suspended mentor must be refused listDomains although a signed-out caller gets an
// answer.
QStringList ContractConformance::suspensionExempt()
{
    return { "signIn", "signUp", "sendPasswordReset", "updatePassword", "signOut" };
}

QStringList ContractConformance::signedOutCallersNeedToSignIn()
{
    QStringList violations;
    for (const ContractCall &call : allCalls()) {
        if (signedOutAllowed().contains(call.name)) continue;
        // A new subject on which nobody signs in, so the call meets a repository without a current
        // user.
        auto subject = m_factory();
        const Ending outcome = endingOf(call.invoke(subject->repo(), *subject));
        // The kind matters as much as the text: a RuleViolation with the same words would still be
        // reported.
        expect(
            violations, call.name + QStringLiteral(" signed out"), outcome, kAuthFailure, kSignIn);
    }
    return violations;
}

QStringList ContractConformance::discoveryAnswersSignedOutCallers()
{
    QStringList violations;
    // One subject can serve all these calls, since none of them signs anybody in and the caller
    // stays signed out throughout.
    auto subject = m_factory();
    const auto calls = allCalls();
    // The list leaves getMentor out because the unknown id makes it end in a refusal, which is
    // checked after the loop.
    for (const QString &name :
        QStringList { "listDomains", "domainsOf", "listMentors", "openSlots" }) {
        const Ending outcome = endingOf(callNamed(calls, name).invoke(subject->repo(), *subject));
        if (!outcome.returned())
            violations << QStringLiteral("%1 signed out: %2").arg(name, outcome.describe());
    }
    // An unknown mentor is a rule refusal, never a demand to sign in.
    const Ending mentor = endingOf(callNamed(calls, "getMentor").invoke(subject->repo(), *subject));
    expect(violations, QStringLiteral("getMentor of an unknown id signed out"), mentor,
        kRuleViolation, QStringLiteral("This mentor is not currently available."),
        Refusal::mentorUnavailable);
    return violations;
}

QStringList ContractConformance::suspendedAccountsAreRefused()
{
    QStringList violations;
    for (const ContractCall &call : allCalls()) {
        if (suspensionExempt().contains(call.name)) continue;
        auto subject = m_factory();
        // The sign-in itself must succeed for a suspended account; the refusal is expected from
        // the calls that follow it.
        subject->signInAs(Persona::suspendedMentor);
        const Ending outcome = endingOf(call.invoke(subject->repo(), *subject));
        // No refusal is named, so kind and text decide and the code is not compared.
        expect(violations, call.name + QStringLiteral(" as a suspended mentor"), outcome,
            kRuleViolation, kSuspended);
    }
    // A password reset is never refused for suspension.
    auto subject = m_factory();
    // The loop passes the exempt names by without running them, so this one is run apart and has
    // to return normally.
    subject->signInAs(Persona::suspendedMentor);
    const Ending reset
        = endingOf(subject->repo().sendPasswordReset(QStringLiteral("someone@example.org")));
    if (!reset.returned())
        violations
            << QStringLiteral("sendPasswordReset as a suspended mentor: %1").arg(reset.describe());
    return violations;
}

QStringList ContractConformance::rejectedApplicantKeepsItsExceptions()
{
    QStringList violations;
    for (const ContractCall &call : allCalls()) {
        if (suspensionExempt().contains(call.name)) continue;
        // Some of the allowed calls, such as resubmitMentorApplication, act on the applicant's own
        // account. On a shared subject they could change the answers to the calls after them.
        auto subject = m_factory();
        subject->signInAs(Persona::rejectedApplicant);
        const Ending outcome = endingOf(call.invoke(subject->repo(), *subject));
        if (rejectedApplicantAllowed().contains(call.name)) {
            if (!outcome.returned())
                violations << QStringLiteral("%1 as a rejected applicant should be allowed: %2")
                                  .arg(call.name, outcome.describe());
        } else {
            // A rejected applicant must hear the same text as a suspended account, so there is no
            // separate wording for rejection.
            expect(violations, call.name + QStringLiteral(" as a rejected applicant"), outcome,
                kRuleViolation, kSuspended);
        }
    }
    return violations;
}

QStringList ContractConformance::suspensionIsCheckedBeforeRole()
{
    // A suspended mentor asking for an administrator's or a mentee's operation hears about the
    // suspension, not about the role.
    QStringList violations;
    const auto calls = allCalls();
    // Each of these has another refusal that would show if the order were wrong. For adminStats, a
    // repository that looked at the role first would answer "Only administrators can do this."
    // where the suspension text is expected.
    for (const QString &name : QStringList {
             "adminStats", "requestSession", "createOrganisation", "platformEngagement" }) {
        auto subject = m_factory();
        subject->signInAs(Persona::suspendedMentor);
        expect(violations, name + QStringLiteral(" as a suspended mentor"),
            endingOf(callNamed(calls, name).invoke(subject->repo(), *subject)), kRuleViolation,
            kSuspended);
    }
    return violations;
}

QStringList ContractConformance::roleRefusalsCarryTheirTexts()
{
    // The texts are plain C strings read with fromLatin1(), so a character outside Latin-1 would
    // not survive the conversion.
    struct Case
    {
        Persona persona;
        const char *call;
        const char *message;
    };
    // Each row pairs a persona with a call that its role may not make. The persona must not be
    // suspended, or the suspension text would come first. The last two rows speak of organisation
    // administrators, yet they too must carry the forbiddenRole code.
    const Case cases[] = {
        { Persona::mentor, "requestSession", "Only mentees can request sessions." },
        { Persona::mentee, "approveSession", "Only mentors can approve session requests." },
        { Persona::mentee, "declineSession", "Only mentors can decline session requests." },
        { Persona::mentee, "resubmitMentorApplication",
            "Only mentors can resubmit an application." },
        { Persona::mentee, "addOverride", "Only mentors can change their availability." },
        { Persona::mentee, "myMenteeAnalytics", "Only mentors can see their own analytics." },
        { Persona::mentee, "menteeProgress", "Only mentors and administrators can see this." },
        { Persona::mentor, "adminStats", "Only administrators can do this." },
        { Persona::mentor, "platformEngagement", "Only administrators can do this." },
        { Persona::mentee, "adminListUsers", "Only administrators can do this." },
        { Persona::mentee, "addOrgAdmin", "Only administrators can do this." },
        { Persona::mentee, "orgOverview", "Not an org admin." },
        { Persona::mentee, "cohortStats", "Not an org admin." },
    };
    QStringList violations;
    const auto calls = allCalls();
    for (const Case &c : cases) {
        auto subject = m_factory();
        subject->signInAs(c.persona);
        // Kind, text and code must all agree. In the approveSession row a mentee signs in, the
        // call is made on a confirmed session, and the result has to be a RuleViolation with the
        // mentors' text and forbiddenRole; the right text with permissionDenied would still be a
        // violation.
        expect(violations, QString::fromLatin1(c.call),
            endingOf(
                callNamed(calls, QString::fromLatin1(c.call)).invoke(subject->repo(), *subject)),
            kRuleViolation, QString::fromLatin1(c.message), Refusal::forbiddenRole);
    }
    return violations;
}

// Holds two refusals apart that a user interface could easily merge: permissionDenied with the
// general permission text, and forbiddenRole with a text that names the role. Both the text and
// the code are compared, so swapping either one is noticed.
QStringList ContractConformance::deniedDiffersFromForbidden()
{
    QStringList violations;
    const auto calls = allCalls();
    // "Denied": the permission text, not a role text.
    for (const QString &name : QStringList { "createOrganisation", "createCohort" }) {
        auto subject = m_factory();
        subject->signInAs(Persona::mentee);
        expect(violations, name + QStringLiteral(" as a mentee"),
            endingOf(callNamed(calls, name).invoke(subject->repo(), *subject)), kRuleViolation,
            kDenied, Refusal::permissionDenied);
    }
    // "Forbidden" with the administrators' text for the neighbouring organisation operation.
    auto subject = m_factory();
    // A mentor is used here because the role table already covers addOrgAdmin for a mentee.
    subject->signInAs(Persona::mentor);
    expect(violations, QStringLiteral("addOrgAdmin as a mentor"),
        endingOf(callNamed(calls, "addOrgAdmin").invoke(subject->repo(), *subject)), kRuleViolation,
        kAdminsOnly, Refusal::forbiddenRole);
    return violations;
}

QStringList ContractConformance::authChangesAnnounceOwnProfileChanges()
{
    QStringList violations;
    auto subject = m_factory();
    TandrelRepository &repo = subject->repo();
    QList<std::optional<Profile>> seen;
    // Connected before the sign-in, since a signal is not repeated for listeners that join later.
    QObject::connect(&repo, &TandrelRepository::authChanges, &repo,
        [&seen](const std::optional<Profile> &p) { seen.append(p); });

    subject->signInAs(Persona::mentee);
    subject->settle();
    // The last announcement alone is judged, so a sign-in may announce more than once. If there is
    // no current user, value_or() supplies an empty profile to compare with instead of reading a
    // missing one.
    if (seen.isEmpty() || !seen.last()
        || seen.last()->id != repo.currentUser().value_or(Profile()).id)
        violations << QStringLiteral("signing in did not announce the signed-in profile");

    ProfileUpdate update;
    update.name = QStringLiteral("Renamed Mentee");
    // Taken after settle(), so that late announcements of the sign-in are not counted as the
    // update's. With one announcement so far, the list must hold exactly two after the update; a
    // third would mean that the change was announced twice.
    const qsizetype before = seen.size();
    const Ending updated = endingOf(drop(repo.updateMyProfile(update)));
    subject->settle();
    if (!updated.returned()) {
        // The tests are chained so that a failed update is reported once, without further
        // complaints about the announcement and the profile that could not follow.
        violations << QStringLiteral("updateMyProfile failed: %1").arg(updated.describe());
    } else if (seen.size() != before + 1 || !seen.last() || seen.last()->name != update.name) {
        violations << QStringLiteral("updateMyProfile did not announce the new profile once");
    } else if (!repo.currentUser() || repo.currentUser()->name != update.name) {
        violations << QStringLiteral("currentUser does not hold the updated profile");
    }

    const Ending out = endingOf(repo.signOut());
    subject->settle();
    if (!out.returned()) violations << QStringLiteral("signOut failed: %1").arg(out.describe());
    // An announcement without a profile stands for signed out. How many were sent is not checked,
    // only that the last one is empty.
    if (seen.isEmpty() || seen.last().has_value())
        violations << QStringLiteral("signing out did not announce none");
    if (repo.currentUser()) violations << QStringLiteral("currentUser is not none after signOut");

    // A listener that joins later sees only later events.
    QList<std::optional<Profile>> late;
    // By now a sign-in, an update and a sign-out have been announced. Nothing happens after this
    // connection except settle(), so anything that arrives here is an old event delivered again.
    QObject::connect(&repo, &TandrelRepository::authChanges, &repo,
        [&late](const std::optional<Profile> &p) { late.append(p); });
    subject->settle();
    if (!late.isEmpty()) violations << QStringLiteral("authChanges replayed an earlier event");
    return violations;
}

QStringList ContractConformance::unreadStreamStopsOnCancel()
{
    QStringList violations;
    auto subject = m_factory();
    subject->signInAs(Persona::mentee);
    // Obtaining the subscription must not start delivery. The slot is connected first and the loop
    // is run once without listen(), so an early value would be caught.
    auto stream = subject->repo().watchUnreadCount();
    QList<int> values;
    QObject::connect(stream.get(), &CountSubscription::valueChanged, stream.get(),
        [&values](int v) { values.append(v); });
    subject->settle();
    if (!values.isEmpty())
        violations << QStringLiteral("the unread count was delivered before listen()");
    // The current count must arrive although nothing has changed since; without it a new listener
    // would have nothing to show until the next change.
    stream->listen();
    subject->settle();
    if (values.isEmpty()) violations << QStringLiteral("listening gave no current unread count");

    // Counted once the loop has settled, so that values still on their way before the cancel are
    // not held against it.
    const qsizetype before = values.size();
    stream->cancel();
    // Marking everything read changes the count; a cancelled stream must stay silent.
    (void)endingOf(subject->repo().markAllNotificationsRead());
    // A change of account is a second occasion on which a stream that is still active could
    // deliver a count. The result of marking everything read is ignored, because silence is all
    // that matters from here on.
    subject->signInAs(Persona::mentor);
    subject->settle();
    if (values.size() != before)
        violations << QStringLiteral("the unread stream delivered after cancel()");
    return violations;
}

// Follows one subscription from its first list through a sent message to its cancellation, which
// is judged by counting the lists received.
QStringList ContractConformance::messageStreamStopsOnCancel()
{
    QStringList violations;
    auto subject = m_factory();
    subject->signInAs(Persona::mentee);
    // Asked for after the sign-in; the mentee must be allowed to read and write in this session,
    // since the first message sent has to succeed.
    const QString sessionId = subject->confirmedSessionId();
    auto stream = subject->repo().watchMessages(sessionId);
    QList<QList<Message>> lists;
    QObject::connect(stream.get(), &MessagesSubscription::messagesChanged, stream.get(),
        [&lists](const QList<Message> &l) { lists.append(l); });
    stream->listen();
    subject->settle();
    if (lists.isEmpty()) {
        violations << QStringLiteral("listening gave no first message list");
        // Without a first list the later comparisons have no starting point, so the check ends
        // with this one violation.
        return violations;
    }
    const Ending sent = endingOf(
        drop(subject->repo().sendMessage(sessionId, QStringLiteral("Still on for today?"))));
    subject->settle();
    // At least two lists are needed: the first one and one that came after sending. The new
    // message must stand at the end of the latest list, so messages run from oldest to newest. The
    // emptiness test comes before last().last(), which needs an element to read.
    if (!sent.returned()) {
        violations << QStringLiteral("sendMessage failed: %1").arg(sent.describe());
    } else if (lists.size() < 2 || lists.last().isEmpty()
        || lists.last().last().body != QStringLiteral("Still on for today?")) {
        violations << QStringLiteral("a sent message did not reach the open stream");
    }
    // If two lists have arrived by now, there must still be two after the second message; the
    // message may be stored, but the cancelled stream must not show it.
    const qsizetype before = lists.size();
    stream->cancel();
    (void)endingOf(drop(subject->repo().sendMessage(sessionId, QStringLiteral("After cancel"))));
    // Gives a wrong delivery time to arrive; without this the comparison could pass while a list
    // is still queued.
    subject->settle();
    if (lists.size() != before)
        violations << QStringLiteral("the message stream delivered after cancel()");
    return violations;
}
