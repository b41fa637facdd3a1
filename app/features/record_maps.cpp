// Records as QML reads them.
#include "features/record_maps.h"

namespace {

// A text that is present but empty stays a valid QVariant, so QML can tell "" from undefined.
QVariant optional(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

QVariant optional(const std::optional<Instant> &instant)
{
    return instant ? QVariant(instant->toIso()) : QVariant();
}

} // namespace

// The keys are there for every person, with undefined as the value of a missing detail. The map is
// a snapshot and does not follow later changes to the record.
QVariantMap toVariant(const PersonSummary &person)
{
    return {
        { QStringLiteral("id"), person.id },
        { QStringLiteral("name"), person.name },
        { QStringLiteral("photoUrl"), optional(person.photoUrl) },
        { QStringLiteral("jobTitle"), optional(person.jobTitle) },
        { QStringLiteral("company"), optional(person.company) },
        { QStringLiteral("institution"), optional(person.institution) },
        { QStringLiteral("firstName"), person.firstName() },
        { QStringLiteral("initials"), person.initials() },
    };
}

// toVariantList picks the overload by record type, so listing another type needs its own
// toVariant.
QVariantMap toVariant(const Domain &domain)
{
    return {
        { QStringLiteral("id"), domain.id },
        { QStringLiteral("name"), domain.name },
        { QStringLiteral("createdAt"), optional(domain.createdAt) },
    };
}
