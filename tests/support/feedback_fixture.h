// The scope the feedback page runs in under test: a scripted repository that also keeps the
// ratings it was asked to store, a fixed clock and fake services, signed in as the session's
// mentee unless told otherwise; and the completed session such tests load.
#pragma once

#include "support/fake_repository.h"
#include "support/session_page_fixture.h"

#include <QList>

class FeedbackRepository : public FakeRepository
{
public:
    QList<FeedbackInput> sentFeedback;

    QCoro::Task<Feedback> submitFeedback(FeedbackInput input) override
    {
        sentFeedback.append(input);
        return scripts.submitFeedback.call();
    }
};

struct FeedbackFixture : ScreenScope
{
    using F = SessionPageFixture;

    // The pair's session, completed an hour before the fixture's time, with the signed-in
    // user's rating when given.
    static SessionView completed(std::optional<Feedback> mine = std::nullopt)
    {
        SessionView view = F::view(SessionStatus::completed, F::now().addSecs(-2 * 3600), true,
            QStringLiteral("Help with my CV"));
        view.myFeedback = std::move(mine);
        return view;
    }
    static Feedback rating(int stars, std::optional<QString> comment = std::nullopt)
    {
        Feedback feedback;
        feedback.id = QStringLiteral("f-1");
        feedback.sessionId = F::sessionId();
        feedback.reviewerId = F::mentee().id;
        feedback.rating = stars;
        feedback.comment = std::move(comment);
        return feedback;
    }

    FeedbackFixture()
    {
        at(F::now())
            .fakes(Fake::messages | Fake::urlOpener | Fake::clock)
            .signedIn(F::mentee())
            .start();
    }
    void reset()
    {
        repository.scripts = FakeRepository::Scripts {};
        repository.scripts.myOrganisations.answer({});
        repository.sentFeedback.clear();
        messages.shown.clear();
        clock.set(F::now());
    }

    FeedbackRepository &repository = own<FeedbackRepository>();
};
