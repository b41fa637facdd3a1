// The demo data set generator.
#include "fixture_set.h"

#include <stdexcept>

FixtureSet FixtureSet::build(Instant now)
{
    FixtureSet set;
    set.m_now = now.toUtc();
    return set;
}

std::optional<QString> FixtureSet::sharedCohortId(const QString &, const QString &,
                                                  std::optional<Instant>) const
{
    return std::nullopt;
}

QString FixtureSet::demoAdminEmail() { return QStringLiteral("admin@quorvane.org"); }
QString FixtureSet::demoMentorEmail() { return QStringLiteral("mentor@demo.example"); }
QString FixtureSet::demoMenteeEmail() { return QStringLiteral("mentee@demo.example"); }
