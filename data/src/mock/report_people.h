// The parts of a profile by which the demo reports name a person: each report fills only
// the fields its hosted counterpart returns.
#pragma once

#include "models_core.h"

namespace report_people {

inline PersonSummary idAndName(const Profile &profile)
{
    PersonSummary person;
    person.id = profile.id;
    person.name = profile.name;
    return person;
}

inline PersonSummary idNamePhoto(const Profile &profile)
{
    PersonSummary person = idAndName(profile);
    person.photoUrl = profile.photoUrl;
    return person;
}

inline PersonSummary idNamePhotoInstitution(const Profile &profile)
{
    PersonSummary person = idNamePhoto(profile);
    person.institution = profile.institution;
    return person;
}

} // namespace report_people
