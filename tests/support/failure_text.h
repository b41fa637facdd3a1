// How a repository call ended, as one line a test can compare: "<returned>" when it
// returned, else the failure's kind and message ("RuleViolation: …"); anything that is not
// one of the contract's failures reads "untranslated: …".
#pragma once

#include "failures.h"
#include "support/run_task.h"

#include <QString>
#include <exception>
#include <optional>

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
