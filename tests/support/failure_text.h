// How a repository call ended, as one line a test can compare: "<returned>" when it
// returned, else the failure's kind and message ("RuleViolation: …"); anything that is not
// one of the contract's failures reads "untranslated: …".
#pragma once

#include "support/run_task.h"

#include <QString>
#include <exception>

QString describeFailure(std::exception_ptr error);

template<typename T> QString failureText(QCoro::Task<T> task)
{
    return describeFailure(taskError(std::move(task)));
}
