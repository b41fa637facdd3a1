// Mentor discovery, open slots and mentors' availability in the demo backend.
#include "mock_tandrel_repository.h"

#include "failures.h"

#include <stdexcept>

// Not built yet: each stub below is replaced by the real operation.

QCoro::Task<Page<MentorSummary>> MockTandrelRepository::listMentors(QStringList domainIds, bool onlyOpen, int page, std::optional<QString> search)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<MentorDetail> MockTandrelRepository::getMentor(QString mentorId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<OpenSlot>> MockTandrelRepository::openSlots(QString mentorId, Instant from, Instant to)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<AvailabilitySlot>> MockTandrelRepository::myAvailability()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<AvailabilitySlot> MockTandrelRepository::addRecurringSlot(RecurringSlotInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> MockTandrelRepository::removeRecurringSlot(QString slotId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<QList<AvailabilityOverride>> MockTandrelRepository::myOverrides()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<AvailabilityOverride> MockTandrelRepository::addOverride(OverrideInput input)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<> MockTandrelRepository::removeOverride(QString overrideId)
{
    throw std::logic_error("not built yet");
}

QList<OpenSlot> MockTandrelRepository::_openSlots(const QString &mentorId, const Instant &from, const Instant &to) const
{
    throw std::logic_error("not built yet");
}

MentorSummary MockTandrelRepository::_summary(const Profile &profile) const
{
    throw std::logic_error("not built yet");
}

QList<Feedback> MockTandrelRepository::_menteeFeedbackFor(const QString &mentorId) const
{
    throw std::logic_error("not built yet");
}

std::optional<double> MockTandrelRepository::_averageRating(const QString &mentorId) const
{
    throw std::logic_error("not built yet");
}

std::optional<double> MockTandrelRepository::_averageOf(const QList<qint64> &ratings)
{
    throw std::logic_error("not built yet");
}

AvailabilityOverride MockTandrelRepository::_upsertOverride(const QString &mentorId, const QDate &day, const LocalTime &start, const LocalTime &end, bool cancelled)
{
    throw std::logic_error("not built yet");
}
