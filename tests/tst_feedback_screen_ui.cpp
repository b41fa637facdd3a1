// The feedback page as a participant meets it on the offscreen platform, over a scripted
// repository: the form and its side panels on expanded and compact windows, choosing stars by
// pointer and keyboard, the check before sending, the thanks view and the way back, a refusal
// in the form's banner, and a session that cannot be rated yet.
#include "failures.h"
#include "support/feedback_fixture.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Exercises the QML component FeedbackScreen against a scripted repository, checking both what is
// drawn and what is sent. One fixture and one harness live for the whole run: init() brings the
// fixture back to a known state before a test, and cleanup() takes the loaded component down and
// then looks for QML warnings. A test scripts the session's answer and loads the page through
// show(), waits for a text that proves the answer has been drawn, and then clicks or presses keys.
// The answer to submitFeedback has to be scripted before the press that sends.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

using F = SessionPageFixture;
using FF = FeedbackFixture;

} // namespace

class FeedbackScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    std::unique_ptr<FeedbackFixture> m_fixture;
    // Declared after the fixture and so destroyed before it: the QML side goes first, while the
    // scope it works on still exists.
    QmlHarness m_qml;

    // The answer is scripted before the component is loaded, so it is in place whenever the page
    // asks for its session. Callers check the returned item, as a component that fails to load
    // would otherwise show up as a puzzling failure further on.
    QQuickItem *show(const SessionView &view, QSize size = QSize(1280, 800))
    {
        m_fixture->repository.scripts.getSession.answer(view);
        m_qml.resizeWindow(size);
        return m_qml.loadComponent(
            QStringLiteral("FeedbackScreen"), { { QStringLiteral("sessionId"), F::sessionId() } });
    }
    // Stars are numbered from 1, like the rating they stand for, so star(4) looks for
    // "starButton4".
    QQuickItem *star(int n) { return m_qml.findByName(QStringLiteral("starButton%1").arg(n)); }

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<FeedbackFixture>();
        QVERIFY(m_qml.start());
        // Set once for the run. init() does not touch it, so a test that changed it would change
        // it for those after it too.
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        // The fixture outlives each test, so what the last one scripted and sent has to go first:
        // later checks expect exactly 0 calls or exactly 1 sent feedback.
        m_fixture->reset();
        m_fixture->repository.announce(F::mentee());
    }
    void cleanup()
    {
        // The component is cleared before the warnings are read, so that a warning raised while it
        // is torn down fails the test as well.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void formShowsTheSessionAndWhoSeesIt_data();
    void formShowsTheSessionAndWhoSeesIt();
    void ratingAndCommentAreSentAndThanked();
    void keyboardChoosesAStarAndSends();
    void refusalShowsInTheFormsBanner();
    void sessionNotCompletedLeadsBack();
    void alreadyRatedShowsTheRating();
};

void FeedbackScreenUiTest::formShowsTheSessionAndWhoSeesIt_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sessionCard");
    // sessionCard tells whether the session's time is also found with "SAST" behind it. On the
    // widest window that text is absent and the time stands under the heading "When (SAST)" alone.
    QTest::newRow("expanded") << QSize(1280, 800) << false;
    QTest::newRow("medium") << QSize(800, 900) << true;
    QTest::newRow("compact") << QSize(390, 844) << true;
}

void FeedbackScreenUiTest::formShowsTheSessionAndWhoSeesIt()
{
    QFETCH(QSize, size);
    QFETCH(bool, sessionCard);
    QVERIFY(show(FF::completed(), size));
    QVERIFY(m_qml.waitForText(QStringLiteral("How was your session with Thandi?")));
    // These texts, those of the side panels among them, are expected at all three sizes: a narrow
    // window may move them but not drop them.
    QVERIFY(m_qml.shown({ QStringLiteral("Feedback"),
        QStringLiteral("Your rating helps other students choose mentors. You can only rate a "
                       "session once."),
        QStringLiteral("Tap a star"), QStringLiteral("Comment (optional)"),
        QStringLiteral("Submit feedback"), QStringLiteral("About this session"),
        QStringLiteral("When (SAST)"), QStringLiteral("Tue 6 Jan, 09:30–10:30"),
        QStringLiteral("Request note"), QStringLiteral("Help with my CV"),
        QStringLiteral("Who sees this"),
        QStringLiteral("Your star rating counts towards the mentor's average. Comments may appear "
                       "on their profile with your first name.") }));
    // Comparing with the row's flag checks both directions: the line must be there at 800 and 390
    // and must be missing at 1280.
    QCOMPARE(
        m_qml.findByText(QStringLiteral("Tue 6 Jan, 09:30–10:30 SAST")) != nullptr, sessionCard);
    // The two ends of the scale, which also cover the singular "1 star" and the plural.
    QCOMPARE(star(1)->property("tooltip").toString(), QStringLiteral("1 star, Poor"));
    QCOMPARE(star(5)->property("tooltip").toString(), QStringLiteral("5 stars, Excellent"));
    // The comment's hint, shown once the field has the keyboard, is read whole: on a narrow
    // field it takes a second of the box's lines instead of being cut short.
    QQuickItem *comment = m_qml.findByName(QStringLiteral("commentField"));
    // The inner text area is looked up inside the comment field and given focus as Tab would give
    // it, since the hint appears only once the field has the keyboard.
    m_qml.findByName(QStringLiteral("formTextArea"), comment)->forceActiveFocus(Qt::TabFocusReason);
    m_qml.settle();
    QQuickItem *hint = m_qml.findByName(QStringLiteral("formTextAreaHint"), comment);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->property("text").toString(),
        QStringLiteral("What was most helpful? What could be better?"));
    QVERIFY(!hint->property("truncated").toBool());
    // The hint's bottom edge, in the comment field's own coordinates, must not lie below the
    // field's implicit height. A hint that wraps to a second line therefore has to be counted in
    // that height.
    QVERIFY(hint->mapToItem(comment, QPointF(0, hint->height())).y()
        <= comment->property("implicitHeight").toDouble());
}

void FeedbackScreenUiTest::ratingAndCommentAreSentAndThanked()
{
    // The feedback page is pushed on top of the session's page, so that the way back at the end of
    // the test has a page to return to.
    m_fixture->router->go(QStringLiteral("/sessions/") + F::sessionId());
    m_fixture->router->push(
        QStringLiteral("/sessions/") + F::sessionId() + QStringLiteral("/feedback"));
    QVERIFY(show(FF::completed()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Submit feedback")));

    // Without stars nothing is sent.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Submit feedback"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Choose between 1 and 5 stars.")));
    QCOMPARE(m_fixture->repository.scripts.submitFeedback.calls(), 0);

    // A star fills itself and those before it: after 4, star 4 is filled and 5 is not. Choosing 2
    // afterwards must empty star 3 again, so a rating can be lowered.
    QVERIFY(m_qml.click(star(4)));
    QVERIFY(m_qml.waitForText(QStringLiteral("Very good")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Choose between 1 and 5 stars.")));
    QVERIFY(star(4)->property("filled").toBool());
    QVERIFY(!star(5)->property("filled").toBool());
    QVERIFY(m_qml.click(star(2)));
    QVERIFY(m_qml.waitForText(QStringLiteral("Fair")));
    QVERIFY(!star(3)->property("filled").toBool());

    m_qml.typeText(
        QStringLiteral("Practical tips"), m_qml.findByName(QStringLiteral("formTextArea")));
    // The scripted answer repeats the values chosen in the form, 2 stars and the typed comment,
    // which are the ones the thanks view is expected to show.
    m_fixture->repository.scripts.submitFeedback.answer(
        FF::rating(2, QStringLiteral("Practical tips")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Submit feedback"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Thank you for your feedback")));
    // Exactly one entry: the earlier press without stars must not have left one behind.
    QCOMPARE(m_fixture->repository.sentFeedback.size(), 1);
    QCOMPARE(m_fixture->repository.sentFeedback.first().rating, 2);
    QCOMPARE(m_fixture->repository.sentFeedback.first().comment,
        std::optional<QString>(QStringLiteral("Practical tips")));
    QVERIFY(
        m_qml.shown({ QStringLiteral("\"Practical tips\""), QStringLiteral("Back to session") }));
    QCOMPARE(m_qml.findByName(QStringLiteral("doneStars"))->property("rating").toInt(), 2);

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Back to session"))));
    QCOMPARE(m_fixture->router->location(), QStringLiteral("/sessions/") + F::sessionId());
}

void FeedbackScreenUiTest::keyboardChoosesAStarAndSends()
{
    QVERIFY(show(FF::completed()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Submit feedback")));
    // Starts on the last star, from which a single Tab is expected to reach the comment field and
    // a second one the button.
    star(5)->forceActiveFocus(Qt::TabFocusReason);
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(m_qml.waitForText(QStringLiteral("Excellent")));
    // Tab leads on through the form to the button, which Enter presses.
    QQuickItem *field = m_qml.findByName(QStringLiteral("formTextArea"));
    m_qml.pressKey(Qt::Key_Tab);
    QVERIFY(field->hasActiveFocus());
    m_qml.pressKey(Qt::Key_Tab);
    QQuickItem *submit = m_qml.findByName(QStringLiteral("submitButton"));
    QVERIFY(submit->hasActiveFocus());
    // Scripted before Return is pressed, because that key press sends the feedback.
    m_fixture->repository.scripts.submitFeedback.answer(FF::rating(5));
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(m_qml.waitForText(QStringLiteral("Thank you for your feedback")));
    QVERIFY(m_qml.shown({ QStringLiteral("Feedback can be given once per session.") }));
    QCOMPARE(m_fixture->repository.sentFeedback.size(), 1);
}

void FeedbackScreenUiTest::refusalShowsInTheFormsBanner()
{
    QVERIFY(show(FF::completed()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Submit feedback")));
    // The refusal is scripted as an exception that carries its own text, and the banner is then
    // expected to show that same text.
    m_fixture->repository.scripts.submitFeedback.failWith(
        NeedsConnection(NeedsConnection::actionMessage()));
    QVERIFY(m_qml.click(star(3)));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Submit feedback"))));
    QVERIFY(m_qml.waitForText(NeedsConnection::actionMessage()));
    // The form stays with its values and can be sent again.
    QVERIFY(m_qml.shown({ QStringLiteral("Good"), QStringLiteral("Submit feedback") }));
    // A refused send must release the button again, or the participant could not retry.
    QVERIFY(m_qml.findByName(QStringLiteral("submitButton"))->isEnabled());
}

void FeedbackScreenUiTest::sessionNotCompletedLeadsBack()
{
    SessionView view = FF::completed();
    // Only the status differs from a session that can be rated, so the changed page can have no
    // other cause.
    view.session.status = SessionStatus::confirmed;
    QVERIFY(show(view));
    QVERIFY(m_qml.waitForText(QStringLiteral("Feedback opens after the session")));
    QVERIFY(m_qml.shown({ QStringLiteral("You can rate this session once it is completed.") }));
    QVERIFY(!m_qml.findByText(QStringLiteral("Submit feedback")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Back to session"))));
    QCOMPARE(m_fixture->router->location(), QStringLiteral("/sessions/") + F::sessionId());
}

void FeedbackScreenUiTest::alreadyRatedShowsTheRating()
{
    QVERIFY(show(FF::completed(FF::rating(4, QStringLiteral("Kind and <i>clear</i>")))));
    QVERIFY(m_qml.waitForText(QStringLiteral("You have already rated this session")));
    // The tags must appear as typed. A view that read the comment as rich text would show "clear"
    // in italics and lose them.
    QVERIFY(m_qml.shown({ QStringLiteral("\"Kind and <i>clear</i>\"") }));
    QCOMPARE(m_qml.findByName(QStringLiteral("doneStars"))->property("rating").toInt(), 4);
    QVERIFY(!m_qml.findByText(QStringLiteral("Submit feedback")));
}

QTEST_MAIN(FeedbackScreenUiTest)
#include "tst_feedback_screen_ui.moc"
