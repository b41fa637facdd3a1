// Who may resubmit a mentor application: a suspended mentor who was given a reason. An
// account an administrator suspended without a reason is not an application to resubmit.
#pragma once

#include "models_core.h"

#include <optional>

inline bool isRejectedApplicant(const std::optional<Profile> &profile)
{
    return profile && profile->role == UserRole::mentor
        && profile->status == ProfileStatus::suspended && profile->rejectionReason
        && !profile->rejectionReason->isEmpty();
}
