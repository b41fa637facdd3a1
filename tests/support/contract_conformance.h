// Behaviour every TandrelRepository must show, written once and run against each
// implementation through a small subject adapter. Each check returns the violations it
// found (empty when the implementation conforms), so a test can print them all.
#pragma once

#include "tandrel_repository.h"

#include <QStringList>
#include <functional>
#include <memory>

enum class Persona {
    mentee, // an active mentee who has given consent
    mentor, // an active mentor
    admin, // a platform administrator
    rejectedApplicant, // a suspended mentor with a rejection reason
    suspendedMentor, // a mentor suspended by an administrator (no rejection reason)
};

class ConformanceSubject
{
public:
    virtual ~ConformanceSubject() = default;
    virtual TandrelRepository &repo() = 0;
    // Makes the persona the signed-in user by whatever means the implementation offers to
    // tests; runs to its end before returning.
    virtual void signInAs(Persona persona) = 0;
    // A confirmed session between the subject's mentee and mentor.
    virtual QString confirmedSessionId() = 0;
    virtual QString cohortId() = 0;
    virtual QString organisationId() = 0;
    // Lets pending event-loop work (deliveries, timers) run.
    virtual void settle() = 0;
};

using SubjectFactory = std::function<std::unique_ptr<ConformanceSubject>()>;

// One contract operation called with plausible arguments, its result dropped.
struct ContractCall
{
    QString name;
    std::function<QCoro::Task<>(TandrelRepository &, ConformanceSubject &)> invoke;
};

class ContractConformance
{
public:
    explicit ContractConformance(SubjectFactory factory)
        : m_factory(std::move(factory))
    {
    }

    // Every asynchronous operation of the contract, in contract order.
    static QList<ContractCall> allCalls();
    // Operations that answer signed-out callers (account entry points and discovery).
    static QStringList signedOutAllowed();
    // Operations a rejected mentor applicant may still use.
    static QStringList rejectedApplicantAllowed();
    // Operations outside the suspension gate (own sign-in flow, never refused for it).
    static QStringList suspensionExempt();

    QStringList signedOutCallersNeedToSignIn();
    QStringList discoveryAnswersSignedOutCallers();
    QStringList suspendedAccountsAreRefused();
    QStringList rejectedApplicantKeepsItsExceptions();
    QStringList suspensionIsCheckedBeforeRole();
    QStringList roleRefusalsCarryTheirTexts();
    QStringList deniedDiffersFromForbidden();
    QStringList authChangesAnnounceOwnProfileChanges();
    QStringList unreadStreamStopsOnCancel();
    QStringList messageStreamStopsOnCancel();

private:
    SubjectFactory m_factory;
};
