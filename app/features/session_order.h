// The order of the homes' session lists: by the scheduled start, else the creation time, else
// now, keeping the given order among equals.
#pragma once

#include "instant.h"
#include "models_core.h"

#include <QList>

void sortByTime(QList<SessionView> &views, const Instant &now);
