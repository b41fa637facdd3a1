// Engagement analytics of the demo backend: platform engagement, mentor analytics, mentee progress.
#include "mock_tandrel_repository.h"

#include "failures.h"

#include <stdexcept>

// Not built yet: each stub below is replaced by the real operation.

QCoro::Task<MentorAnalytics> MockTandrelRepository::myMenteeAnalytics()
{
    throw std::logic_error("not built yet");
}

QCoro::Task<MenteeProgress> MockTandrelRepository::menteeProgress(QString menteeId)
{
    throw std::logic_error("not built yet");
}

QCoro::Task<PlatformEngagement> MockTandrelRepository::platformEngagement()
{
    throw std::logic_error("not built yet");
}
