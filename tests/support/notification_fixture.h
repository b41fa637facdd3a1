// The scope the notifications page runs in under test: the demo backend over a small data set
// of notifications at a fixed time, which can be told to refuse loading them or marking them
// read, with fake messages; signed in as the main mentee unless told otherwise.
#pragma once

#include "failures.h"
#include "mock/mock_tandrel_repository.h"
#include "support/mock_fixtures.h"
#include "support/screen_scope.h"

#include <exception>

class MarkingRepository : public MockTandrelRepository
{
public:
    using MockTandrelRepository::MockTandrelRepository;

    std::exception_ptr markFailure;
    std::exception_ptr loadFailure;
    int marks = 0;

    QCoro::Task<QList<AppNotification>> myNotifications() override
    {
        if (loadFailure) std::rethrow_exception(loadFailure);
        auto task = MockTandrelRepository::myNotifications();
        co_return co_await std::move(task);
    }

    QCoro::Task<> markAllNotificationsRead() override
    {
        ++marks;
        if (markFailure) std::rethrow_exception(markFailure);
        auto task = MockTandrelRepository::markAllNotificationsRead();
        co_await std::move(task);
    }
};

struct NotificationFixture : ScreenScope
{
    // 6 Jan 2026 09:30 UTC, 11:30 in South Africa.
    static Instant now() { return Instant::fromUtc(2026, 1, 6, 9, 30); }

    // The people, and for the main mentee, newest first: a confirmation 30 seconds ago
    // (unread), a decline 3 hours ago (unread), a session request (a type mentees do not hear
    // about) 2 days ago (read) and a cancellation 10 days ago (read); one for the mentor.
    static FixtureSet data(bool withNotifications = true)
    {
        FixtureSet set = MockFixtures::people();
        if (!withNotifications) return set;
        using T = NotificationType;
        const QString mentee = MockFixtures::menteeId();
        set.notifications = {
            MockFixtures::notification(QStringLiteral("n-1"), mentee, T::sessionConfirmed,
                QStringLiteral("Thandi confirmed your session on Fri 9 Jan."), now().addSecs(-30)),
            MockFixtures::notification(QStringLiteral("n-2"), mentee, T::sessionDeclined,
                QStringLiteral("Sipho declined: <b>away</b> that week."), now().addSecs(-3 * 3600)),
            MockFixtures::notification(QStringLiteral("n-3"), mentee, T::sessionRequest,
                QStringLiteral("An odd one."), now().addSecs(-2 * 86400), true),
            MockFixtures::notification(QStringLiteral("n-4"), mentee, T::sessionCancelled,
                QStringLiteral("Your session was cancelled."), now().addSecs(-10 * 86400), true),
            MockFixtures::notification(QStringLiteral("n-5"), MockFixtures::mentorId(),
                T::sessionRequest, QStringLiteral("Lerato asked for a session."),
                now().addSecs(-60)),
        };
        return set;
    }

    NotificationFixture()
    {
        at(now()).fakes(Fake::messages | Fake::clock);
        repository = &own<MarkingRepository>(MockScenario::normal, data(), mockOptions());
        signedIn(MockFixtures::menteeId()).start();
    }
    // The data set afresh, signed in as that person, no failures, no messages.
    void reset(const QString &personId = MockFixtures::menteeId(), bool withNotifications = true)
    {
        repository->data() = data(withNotifications);
        repository->markFailure = nullptr;
        repository->loadFailure = nullptr;
        repository->marks = 0;
        repository->signInAs(personId);
        messages.shown.clear();
    }

    MarkingRepository *repository = nullptr;
};
