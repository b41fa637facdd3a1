// The feedback page's state without a window, over a scripted repository: which view each
// session shows, the stars and their labels, the checks before sending, one submission however
// often it is pressed, the refusals kept in the form, the thanks view's texts, the wording for
// mentees and mentors, and the way back to the session.
#include "failures.h"
#include "screens/shared/feedback_screen.h"
#include "support/feedback_fixture.h"
#include "support/run_task.h"

#include <QTest>
#include <memory>

// Lets the status travel through a test data column. The macro has to stand at global scope,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(SessionStatus)

namespace {

using F = SessionPageFixture;
using FF = FeedbackFixture;

} // namespace

// The fixture is a member shared by the tests, and init() resets it before each one with the
// mentee signed in. Most tests then follow one path: script the session, load a state, act on it,
// and look at both the state and what reached the repository.
class FeedbackScreenTest : public QObject
{
    Q_OBJECT
    FeedbackFixture m_fixture;

    // Scripts the session, then runs a full load. It can be called more than once in a test, and
    // each call gives a separate state over the same fixture.
    std::unique_ptr<FeedbackScreenState> loaded(const SessionView &view)
    {
        m_fixture.repository.scripts.getSession.answer(view);
        auto state = std::make_unique<FeedbackScreenState>();
        state->setSessionId(F::sessionId());
        runTask(state->view()->doReload());
        return state;
    }

private Q_SLOTS:
    void init()
    {
        // The reset comes first, because the mentee has to be announced to the fresh repository. A
        // test that needs a mentor announces one itself afterwards.
        m_fixture.reset();
        m_fixture.repository.announce(F::mentee());
    }

    void viewFollowsTheSessionAndTheOwnRating_data();
    void viewFollowsTheSessionAndTheOwnRating();
    void starsSetTheRatingAndItsLabel();
    void starTooltipsNameTheNumberAndTheLabel_data();
    void starTooltipsNameTheNumberAndTheLabel();
    void submittingWithoutStarsSaysSoAndSendsNothing();
    void submissionSendsTheRatingAndCommentAsTypedAndThanks();
    void pressingSubmitTwiceSendsOnce();
    void refusalStaysInTheFormWithTheValues_data();
    void refusalStaysInTheFormWithTheValues();
    void doneViewShowsTheStoredComment_data();
    void doneViewShowsTheStoredComment();
    void wordingFollowsTheRole();
    void sessionTextsNameTheCounterpartAndTime();
    void backToSessionReturnsToTheSessionPage();
    void failedLoadShowsTheError();
};

// Only a completed session opens the form, or the done view if a rating exists. The other statuses
// lead to "notCompleted".
void FeedbackScreenTest::viewFollowsTheSessionAndTheOwnRating_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<bool>("rated");
    QTest::addColumn<QString>("mode");
    QTest::newRow("completed, not rated") << SessionStatus::completed << false << "form";
    QTest::newRow("completed, rated") << SessionStatus::completed << true << "done";
    QTest::newRow("confirmed") << SessionStatus::confirmed << false << "notCompleted";
    QTest::newRow("in progress") << SessionStatus::inProgress << false << "notCompleted";
    QTest::newRow("pending") << SessionStatus::pending << false << "notCompleted";
    QTest::newRow("cancelled") << SessionStatus::cancelled << false << "notCompleted";
    QTest::newRow("no-show") << SessionStatus::noShow << false << "notCompleted";
}

void FeedbackScreenTest::viewFollowsTheSessionAndTheOwnRating()
{
    QFETCH(SessionStatus, status);
    QFETCH(bool, rated);
    SessionView view = FF::completed(rated ? std::optional(FF::rating(4)) : std::nullopt);
    // The fixture builds a completed session, so the row's status is written over it before
    // loading.
    view.session.status = status;
    const auto state = loaded(view);
    QTEST(state->mode(), "mode");
    if (rated) {
        // This title belongs to a rating found on loading. One sent just now gets the thanks
        // instead.
        QCOMPARE(state->doneTitle(), QStringLiteral("You have already rated this session"));
        QCOMPARE(state->doneIcon(), QStringLiteral("task_alt"));
        QCOMPARE(state->doneRating(), 4);
    }
    // A session that is not completed cannot be rated from here.
    runTask(state->doSubmit());
    // The tag is compared as a QByteArray, so the text counts and not the pointer. The excluded
    // row does show the form; there it is the missing star that stops the submission, which has a
    // test of its own.
    if (QTest::currentDataTag() != QByteArray("completed, not rated"))
        QCOMPARE(m_fixture.repository.scripts.submitFeedback.calls(), 0);
}

void FeedbackScreenTest::starsSetTheRatingAndItsLabel()
{
    const auto state = loaded(FF::completed());
    // Zero means that no star has been chosen yet, and the label then holds the prompt.
    QCOMPARE(state->rating(), 0);
    QCOMPARE(state->ratingLabel(), QStringLiteral("Tap a star"));
    state->chooseRating(4);
    QCOMPARE(state->rating(), 4);
    QCOMPARE(state->ratingLabel(), QStringLiteral("Very good"));
    state->chooseRating(2);
    QCOMPARE(state->ratingLabel(), QStringLiteral("Fair"));
    // Out-of-range taps change nothing.
    state->chooseRating(0);
    // Valid ratings run from 1 to 5, so 0 and 6 lie just outside on either side. The 2 chosen
    // before them must survive both.
    state->chooseRating(6);
    QCOMPARE(state->rating(), 2);
}

// One star takes the singular, the rest the plural. The words are the ones ratingLabel uses, such
// as "Fair" for 2 and "Very good" for 4.
void FeedbackScreenTest::starTooltipsNameTheNumberAndTheLabel_data()
{
    QTest::addColumn<int>("stars");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("1") << 1 << "1 star, Poor";
    QTest::newRow("2") << 2 << "2 stars, Fair";
    QTest::newRow("3") << 3 << "3 stars, Good";
    QTest::newRow("4") << 4 << "4 stars, Very good";
    QTest::newRow("5") << 5 << "5 stars, Excellent";
}

void FeedbackScreenTest::starTooltipsNameTheNumberAndTheLabel()
{
    QFETCH(int, stars);
    QTEST(FeedbackScreenState::starTooltip(stars), "tooltip");
}

void FeedbackScreenTest::submittingWithoutStarsSaysSoAndSendsNothing()
{
    const auto state = loaded(FF::completed());
    // A comment is filled in so that the missing rating is the one thing holding the form back.
    state->setComment(QStringLiteral("Very useful"));
    runTask(state->doSubmit());
    QCOMPARE(state->ratingError(), QStringLiteral("Choose between 1 and 5 stars."));
    QCOMPARE(m_fixture.repository.scripts.submitFeedback.calls(), 0);
    QCOMPARE(state->mode(), QStringLiteral("form"));
    // Choosing a star answers the rule.
    state->chooseRating(3);
    // The error goes as soon as a star is chosen, without another press of submit.
    QCOMPARE(state->ratingError(), QString());
}

void FeedbackScreenTest::submissionSendsTheRatingAndCommentAsTypedAndThanks()
{
    const auto state = loaded(FF::completed());
    // The scripted answer has no blanks around the comment, unlike the text typed below. That
    // difference shows which of the two the thanks view displays.
    m_fixture.repository.scripts.submitFeedback.answer(
        FF::rating(5, QStringLiteral("Clear and kind")));
    state->chooseRating(5);
    state->setComment(QStringLiteral("  Clear and kind "));
    runTask(state->doSubmit());

    QCOMPARE(m_fixture.repository.sentFeedback.size(), 1);
    const FeedbackInput sent = m_fixture.repository.sentFeedback.first();
    QCOMPARE(sent.sessionId, F::sessionId());
    QCOMPARE(sent.rating, 5);
    // The blanks at both ends are sent as typed; the page does not trim them.
    QCOMPARE(sent.comment, std::optional<QString>(QStringLiteral("  Clear and kind ")));
    QCOMPARE(state->mode(), QStringLiteral("done"));
    QVERIFY(state->justSubmitted());
    QCOMPARE(state->doneTitle(), QStringLiteral("Thank you for your feedback"));
    // The quoted text is the stored comment from the repository's answer, not the one in the
    // field.
    QCOMPARE(state->doneMessage(), QStringLiteral("\"Clear and kind\""));
    QCOMPARE(state->doneRating(), 5);
    QVERIFY(!state->actions()->busy());
    // The thanks view does not load the session again.
    QCOMPARE(m_fixture.repository.scripts.getSession.calls(), 1);
    // Nothing more is sent from the thanks view.
    runTask(state->doSubmit());
    // Once the view is "done", a further submit ends without a call, so the count stays at one.
    QCOMPARE(m_fixture.repository.sentFeedback.size(), 1);
}

void FeedbackScreenTest::pressingSubmitTwiceSendsOnce()
{
    const auto state = loaded(FF::completed());
    // This must be a reference: hold() and release() have to act on the repository's own script,
    // not on a copy.
    auto &script = m_fixture.repository.scripts.submitFeedback;
    // Holding the answer keeps the submission open, which gives the test time to press again in
    // between.
    script.hold();
    state->chooseRating(4);
    auto first = state->doSubmit();
    // The state is busy as soon as doSubmit() returns, before anything waits for the task. That is
    // what turns the second press away.
    QVERIFY(state->actions()->busy());
    // While it is under way another press, and a star, change nothing.
    runTask(state->doSubmit());
    state->chooseRating(1);
    // The rating is frozen while sending, so the form cannot drift from what was sent.
    QCOMPARE(state->rating(), 4);
    QCOMPARE(script.calls(), 1);
    // Index 0 is the first held call, the only one there should be.
    script.release(0, FF::rating(4));
    // The task is moved into runTask(), which sees the first submission through to its end.
    runTask(std::move(first));
    QCOMPARE(script.calls(), 1);
    QCOMPARE(state->mode(), QStringLiteral("done"));
}

// An exception_ptr column can hold different exception types in one table. A rule violation shows
// its own text, a lost connection shows the general or the action wording, and an unknown error
// such as "boom" gets a neutral sentence that hides its text.
void FeedbackScreenTest::refusalStaysInTheFormWithTheValues_data()
{
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("rated meanwhile") << std::make_exception_ptr(RuleViolation(
        Refusal::alreadyExists, QStringLiteral("You have already left feedback for this session.")))
                                     << "You have already left feedback for this session.";
    QTest::newRow("offline") << std::make_exception_ptr(NeedsConnection())
                             << "We could not reach Tandrel. Check your connection and try again.";
    QTest::newRow("needs a connection")
        << std::make_exception_ptr(NeedsConnection(NeedsConnection::actionMessage()))
        << "This needs a connection. Connect to the internet and try again.";
    QTest::newRow("unexpected") << std::make_exception_ptr(std::runtime_error("boom"))
                                << "Something unexpected happened. Please try again.";
}

void FeedbackScreenTest::refusalStaysInTheFormWithTheValues()
{
    QFETCH(std::exception_ptr, failure);
    const auto state = loaded(FF::completed());
    m_fixture.repository.scripts.submitFeedback.fail(failure);
    state->chooseRating(2);
    state->setComment(QStringLiteral("Ran late"));
    runTask(state->doSubmit());
    QTEST(state->errorText(), "text");
    QCOMPARE(state->mode(), QStringLiteral("form"));
    // The stars and the comment must outlive the refusal, so the user does not have to enter them
    // again.
    QCOMPARE(state->rating(), 2);
    QCOMPARE(state->comment(), QStringLiteral("Ran late"));
    QVERIFY(!state->actions()->busy());
    // The refusal appears in the form and is not repeated as a message.
    QVERIFY(m_fixture.messages.shown.isEmpty());

    // The same values can be sent again; the banner goes with the next try.
    m_fixture.repository.scripts.submitFeedback.answer(FF::rating(2));
    runTask(state->doSubmit());
    // Two, because the refused attempt was recorded as well.
    QCOMPARE(m_fixture.repository.sentFeedback.size(), 2);
    QCOMPARE(m_fixture.repository.sentFeedback.last().rating, 2);
    QCOMPARE(state->errorText(), QString());
    QCOMPARE(state->mode(), QStringLiteral("done"));
}

// No comment and an empty one both give the standard sentence, not a pair of empty quotes. The row
// with tags expects them back unchanged, neither stripped nor escaped.
void FeedbackScreenTest::doneViewShowsTheStoredComment_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QString>("message");
    const QString once = QStringLiteral("Feedback can be given once per session.");
    QTest::newRow("no comment") << std::optional<QString>() << once;
    QTest::newRow("empty comment") << std::optional<QString>(QString()) << once;
    QTest::newRow("comment") << std::optional<QString>(QStringLiteral("Great <b>tips</b>"))
                             << "\"Great <b>tips</b>\"";
}

void FeedbackScreenTest::doneViewShowsTheStoredComment()
{
    QFETCH(std::optional<QString>, stored);
    // A comment of blanks is sent; the repository stored none.
    const auto state = loaded(FF::completed());
    m_fixture.repository.scripts.submitFeedback.answer(FF::rating(3, stored));
    state->chooseRating(3);
    // The typed blanks stay the same in each row while the stored comment varies, so the message
    // can only follow what the repository returned.
    state->setComment(QStringLiteral("   "));
    runTask(state->doSubmit());
    QCOMPARE(state->commentError(), QString());
    QTEST(state->doneMessage(), "message");
    QCOMPARE(state->doneRating(), 3);

    // Opening the page again shows the same rating as already given.
    const auto again = loaded(FF::completed(FF::rating(3, stored)));
    QCOMPARE(again->mode(), QStringLiteral("done"));
    // The message is the same in both cases; this flag tells a rating sent just now from an older
    // one.
    QVERIFY(!again->justSubmitted());
    QTEST(again->doneMessage(), "message");
}

void FeedbackScreenTest::wordingFollowsTheRole()
{
    const auto mentee = loaded(FF::completed());
    QCOMPARE(mentee->introLine(),
        QStringLiteral("Your rating helps other students choose mentors. You can only rate a "
                       "session once."));
    QCOMPARE(mentee->whoSeesText(),
        QStringLiteral("Your star rating counts towards the mentor's average. Comments may appear "
                       "on their profile with your first name."));
    QCOMPARE(mentee->headline(), QStringLiteral("How was your session with Thandi?"));

    // The role is switched before the second state is loaded, so that one is built and loaded with
    // the mentor signed in.
    m_fixture.repository.announce(F::mentor());
    const auto mentor = loaded(FF::completed());
    QCOMPARE(mentor->introLine(),
        QStringLiteral("Your rating helps Quorvane support mentees. You can only rate a session "
                       "once."));
    QCOMPARE(mentor->whoSeesText(),
        QStringLiteral("Your rating is shared with Quorvane to support the mentee. It is not "
                       "shown publicly."));
    // The headline names the other person by first name: the mentor for a mentee, and the mentee
    // for a mentor.
    QCOMPARE(mentor->headline(), QStringLiteral("How was your session with Lerato?"));
    QCOMPARE(mentor->counterpartLine(), QStringLiteral("Wits University"));
}

void FeedbackScreenTest::sessionTextsNameTheCounterpartAndTime()
{
    const auto state = loaded(FF::completed());
    QCOMPARE(state->counterpartItem().name(), QStringLiteral("Thandi Mokoena"));
    QCOMPARE(state->counterpartLine(), QStringLiteral("Engineer at Karoo Labs"));
    // 07:30 UTC is 09:30 in South Africa.
    QCOMPARE(state->whenValue(), QStringLiteral("Tue 6 Jan, 09:30–10:30"));
    // The line is the value with the time zone added.
    QCOMPARE(state->whenLine(), QStringLiteral("Tue 6 Jan, 09:30–10:30 SAST"));
    QCOMPARE(state->requestNote(), QStringLiteral("Help with my CV"));

    SessionView unscheduled = FF::completed();
    // Without a time both texts must be empty; a zone on its own would make no sense.
    unscheduled.session.scheduledAt.reset();
    const auto without = loaded(unscheduled);
    QCOMPARE(without->whenLine(), QString());
    QCOMPARE(without->whenValue(), QString());
}

void FeedbackScreenTest::backToSessionReturnsToTheSessionPage()
{
    const QString session = QStringLiteral("/sessions/") + F::sessionId();
    // Not yet open: to the session page.
    SessionView confirmed = FF::completed();
    confirmed.session.status = SessionStatus::confirmed;
    // Here the feedback page is entered directly, with no session page opened before it in this
    // test.
    m_fixture.router->go(session + QStringLiteral("/feedback"));
    const auto early = loaded(confirmed);
    early->backToSession();
    QCOMPARE(m_fixture.router->location(), session);

    // After the thanks: back to the page it was opened from.
    m_fixture.router->go(session);
    // push() puts the feedback page on top of the session page, so there is a page to return to.
    // Both ways must end at the same location.
    m_fixture.router->push(session + QStringLiteral("/feedback"));
    const auto rated = loaded(FF::completed(FF::rating(5)));
    rated->backToSession();
    QCOMPARE(m_fixture.router->location(), session);
}

void FeedbackScreenTest::failedLoadShowsTheError()
{
    // loaded() always scripts a good answer, so this test builds its state by hand.
    m_fixture.repository.scripts.getSession.failWith(RuleViolation(
        Refusal::sessionNotFound, QStringLiteral("That session could not be found.")));
    auto state = std::make_unique<FeedbackScreenState>();
    state->setSessionId(F::sessionId());
    runTask(state->view()->doReload());
    QCOMPARE(state->view()->status(), QStringLiteral("error"));
    QCOMPARE(state->view()->errorText(), QStringLiteral("That session could not be found."));
    // With no session there is no mode, so neither the form nor the done view is chosen beside the
    // error.
    QCOMPARE(state->mode(), QString());
}

// Only the state is tested, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(FeedbackScreenTest)
#include "tst_feedback_screen.moc"
