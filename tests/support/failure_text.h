// How a repository call ended, as a test compares it. One classifier serves every form:
// `outcomeOf` gives the kind and message ("RuleViolation", "Mentee not found."),
// `failureKind` the kind alone, and `failureText` one line ("<returned>" when it returned,
// else "RuleViolation: …"; anything that is not one of the contract's failures reads
// "untranslated: …").
#pragma once

#include "failures.h"
#include "support/run_task.h"

#include <QString>
#include <exception>
#include <optional>

// A call's ending: kind "none" (it returned), "AuthFailure", "RuleViolation",
// "ConnectionFailure", "RepositoryException" or "other", with the failure's message.
struct Outcome
{
    QString kind = QStringLiteral("none");
    QString message;
    bool operator==(const Outcome &) const = default;
};

// `kind "message"`, for QCOMPARE.
char *toString(const Outcome &outcome);

Outcome outcomeOfError(const std::exception_ptr &error);

template<typename T> Outcome outcomeOf(QCoro::Task<T> task)
{
    return outcomeOfError(taskError(std::move(task)));
}

// The ending a RuleViolation with this message reads as.
inline Outcome ruleOutcome(const QString &message)
{
    return { QStringLiteral("RuleViolation"), message };
}

// The failure's class as a caller tells them apart: "none" when there is no failure.
inline QString failureKind(const std::exception_ptr &error)
{
    return outcomeOfError(error).kind;
}

QString describeFailure(std::exception_ptr error);

template<typename T> QString failureText(QCoro::Task<T> task)
{
    return describeFailure(taskError(std::move(task)));
}

// The refusal a RuleViolation carries, the code a screen acts on; none for any other ending.
inline std::optional<Refusal> refusalOf(const std::exception_ptr &error)
{
    const std::optional<RuleViolation> refusal = failureOf<RuleViolation>(error);
    if (!refusal) return std::nullopt;
    return refusal->refusal();
}
