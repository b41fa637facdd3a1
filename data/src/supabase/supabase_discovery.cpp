// Hosted discovery and availability.
#include "supabase_tandrel_repository.h"

#include <stdexcept>

// Not built yet: each stub below is replaced by the real operation.

QCoro::Task<QList<Domain>> SupabaseTandrelRepository::listDomains()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<Page<MentorSummary>> SupabaseTandrelRepository::listMentors(QStringList domainIds, bool onlyOpen, int page, std::optional<QString> search)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<MentorDetail> SupabaseTandrelRepository::getMentor(QString mentorId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<OpenSlot>> SupabaseTandrelRepository::openSlots(QString mentorId, Instant from, Instant to)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<AvailabilitySlot>> SupabaseTandrelRepository::myAvailability()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<AvailabilitySlot> SupabaseTandrelRepository::addRecurringSlot(RecurringSlotInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> SupabaseTandrelRepository::removeRecurringSlot(QString slotId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<AvailabilityOverride>> SupabaseTandrelRepository::myOverrides()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<AvailabilityOverride> SupabaseTandrelRepository::addOverride(OverrideInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> SupabaseTandrelRepository::removeOverride(QString overrideId)
{
    throw std::logic_error("not built yet");
}
