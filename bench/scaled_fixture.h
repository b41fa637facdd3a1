// Synthetic demo data sets of a multiple of the demo set's size, for the growth benchmark
// only: every record is copied with fresh ids, while the demo users, the interest areas, the
// organisation, the cohorts and the outcomes are shared, so the demo users' own reports grow
// with the copies too.
#pragma once

#include "mock/fixture_set.h"

FixtureSet scaledFixture(Instant now, int factor);
