// The chat page as a user meets it on the offscreen platform, over a scripted repository: the
// closed view's texts and way back, the conversation's states, typing and sending (blank text
// refused, a failure keeps the text, typed and pasted text kept to the limit), the stream's Retry,
// the compact and expanded layouts, bubbles that keep their widths as the window is resized, and
// bubbles that keep their sides and widths after a long thread is scrolled fast by the wheel.
#include "features/message_list.h"
#include "support/item_tree.h"
#include "support/limited_field_cases.h"
#include "support/qml_harness.h"
#include "support/session_page_fixture.h"
#include "support/wheel_scroll.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Refers to the statically linked QML module, so that the linker keeps its plugin and the types it
// registers can be found when ChatScreen is loaded.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

using F = SessionPageFixture;

// 09:35 UTC is 11:35 in local time, and the layout tests expect 11:35–12:35 SAST written out from
// it.
const Instant kStart = Instant::fromUtc(2026, 1, 6, 9, 35); // 11:35 in South Africa

} // namespace

// Makes the enum known to Qt's meta-type system, through which the data tables store and fetch
// their status columns.
Q_DECLARE_METATYPE(SessionStatus)

class ChatScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    std::unique_ptr<F> m_fixture;
    // Declared after the fixture and therefore destroyed before it, so the QML side goes while the
    // scope its singleton holds still exists.
    QmlHarness m_qml;

    // Shows a session of that status with the fixture's plain view, which has no chat preview. A
    // test that needs a closed chat with messages passes its own view to the other overload.
    QQuickItem *show(SessionStatus status, QSize size = QSize(1280, 800))
    {
        return show(F::view(status, kStart), size);
    }
    // The answer and the window size are set before the component is loaded, so the page asks for
    // a scripted session and is first laid out at the size under test. Callers verify the result,
    // which ends the test when loading failed.
    QQuickItem *show(const SessionView &view, QSize size = QSize(1280, 800))
    {
        m_fixture->repository.scripts.getSession.answer(view);
        m_qml.resizeWindow(size);
        return m_qml.loadComponent(
            QStringLiteral("ChatScreen"), { { QStringLiteral("sessionId"), F::sessionId() } });
    }
    // Null until the page has followed a chat, so streamStarted has to succeed before a test
    // delivers anything through it.
    MessagesSubscription *stream(int index = 0)
    {
        return m_fixture->repository.watchedChats.value(index).subscription.data();
    }
    // The page loads and places its conversation in its own time, so this waits instead of
    // checking once. The count is the total since the last reset: 1 for the first subscription, 2
    // after one retry.
    bool streamStarted(int count = 1)
    {
        return QmlHarness::waitUntil(
            [&] { return m_fixture->repository.watchedChats.size() >= count; });
    }
    // Looked up again on each call, so a test does not hold on to an item the page may have
    // replaced. Null while the page has no composer.
    QQuickItem *field() { return m_qml.findByName(QStringLiteral("chatField")); }
    QQuickItem *sendButton() { return m_qml.findByName(QStringLiteral("chatSend")); }

private Q_SLOTS:
    void initTestCase()
    {
        // The fixture has to exist before the first page is loaded, because the QML singleton
        // keeps the scope it meets then. For the same reason init resets this object and does not
        // make a new one.
        m_fixture = std::make_unique<F>();
        QVERIFY(m_qml.start());
        // With reduced motion the tests need not wait for animations before they look at positions
        // and visibility.
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        m_fixture->reset();
        m_fixture->signInAs(F::mentor());
        // A chat that can be read marks itself read as soon as it is placed, so nearly all the
        // tests need this answer; the ones that count the calls start from zero after the reset.
        m_fixture->repository.scripts.markSessionRead.answer();
    }
    void cleanup()
    {
        // The page is taken down before the warnings are checked, so that warnings raised while it
        // is destroyed count as well.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void closedChatSaysWhyAndLeadsBack_data();
    void closedChatSaysWhyAndLeadsBack();
    void conversationShowsItsMessagesOrAnInvitation();
    void chatClosedWithItsSessionIsReadWithoutAComposer_data();
    void chatClosedWithItsSessionIsReadWithoutAComposer();
    void typedMessageIsSentTrimmedAndTheFieldEmpties();
    void blankTextLeavesTheSendButtonDisabled();
    void failedSendKeepsTheTypedText();
    void composerKeepsTypedAndPastedTextToItsLimit_data();
    void composerKeepsTypedAndPastedTextToItsLimit();
    void streamFailureOffersRetry();
    void compactLayoutHasTheTappableSessionCard();
    void expandedLayoutHasTheSessionPanel();
    void bubblesFitTheirTextAndTheWindowAsItResizes_data();
    void bubblesFitTheirTextAndTheWindowAsItResizes();
    void reusedBubblesTakeTheirSideFromTheirMessage();
};

void ChatScreenUiTest::closedChatSaysWhyAndLeadsBack_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<bool>("asMentee");
    QTest::addColumn<QString>("message");
    // QTest turns a plain string literal into a QString for a column of that type, so the rows
    // need no QStringLiteral.
    QTest::newRow("pending, its mentor")
        << SessionStatus::pending << false << "Chat opens once you approve the request.";
    QTest::newRow("pending, its mentee")
        << SessionStatus::pending << true
        << "Chat opens once Thandi approves the request. You will be notified.";
    QTest::newRow("cancelled, never confirmed")
        << SessionStatus::cancelled << true
        << "This session was not confirmed, so chat was never opened.";
    // Missed, so once confirmed; nothing was written in its chat, so there is nothing to read.
    QTest::newRow("no-show, nothing written")
        << SessionStatus::noShow << true << "This session was missed, so its chat is closed.";
}

void ChatScreenUiTest::closedChatSaysWhyAndLeadsBack()
{
    QFETCH(SessionStatus, status);
    QFETCH(bool, asMentee);
    QFETCH(QString, message);
    if (asMentee) m_fixture->signInAs(F::mentee());
    QVERIFY(show(status));
    // The title is the same for each closed case, pending, cancelled or missed; the reason under
    // it is what differs between the rows.
    QVERIFY(m_qml.waitForText(QStringLiteral("Chat is not open yet")));
    QVERIFY(m_qml.findByText(message));
    // The composer is not just hidden here, it does not exist, and the messages are not followed
    // either.
    QVERIFY(!field());
    QVERIFY(m_fixture->repository.watchedChats.isEmpty());
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Back to the session"))));
    QCOMPARE(m_fixture->router->location(), QStringLiteral("/sessions/s-1"));
}

void ChatScreenUiTest::conversationShowsItsMessagesOrAnInvitation()
{
    QVERIFY(show(SessionStatus::confirmed));
    QVERIFY(streamStarted());
    // Nothing has been delivered yet, so the waiting state must be showing. The read mark of the
    // set-up has already been made by now.
    QVERIFY(m_qml.findByName(QStringLiteral("chatWaiting")));
    QCOMPARE(m_fixture->repository.scripts.markSessionRead.calls(), 1);

    stream()->deliver({});
    QVERIFY(m_qml.waitForText(QStringLiteral("Start the conversation")));
    QVERIFY(m_qml.findByText(QStringLiteral(
        "Say hello to Lerato and share what you would like to cover in the session.")));
    QVERIFY(m_qml.findByText(QStringLiteral("Message Lerato")));

    // The body contains markup on purpose. It must appear with its tags as typed, since a message
    // is a user's text and not formatting for the page.
    stream()->deliver({ F::message(QStringLiteral("m1"), F::mentee().id,
        QStringLiteral("<b>Hi</b> Thandi"), Instant::fromUtc(2026, 1, 6, 8, 0)) });
    QVERIFY(m_qml.waitForText(QStringLiteral("<b>Hi</b> Thandi")));
    // The text property holds the same characters whether or not they are drawn as markup, so the
    // format is checked separately.
    QCOMPARE(m_qml.findByText(QStringLiteral("<b>Hi</b> Thandi"))->property("textFormat").toInt(),
        int(Qt::PlainText));
    QVERIFY(!m_qml.findByText(QStringLiteral("Start the conversation")));
    // One mark for the set-up and one for the filled list; the empty list between them adds none.
    QCOMPARE(m_fixture->repository.scripts.markSessionRead.calls(), 2);
}

void ChatScreenUiTest::chatClosedWithItsSessionIsReadWithoutAComposer_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<QString>("closed");
    QTest::newRow("cancelled") << SessionStatus::cancelled
                               << "This session was cancelled, so its chat is closed.";
    QTest::newRow("missed") << SessionStatus::noShow
                            << "This session was missed, so its chat is closed.";
}

void ChatScreenUiTest::chatClosedWithItsSessionIsReadWithoutAComposer()
{
    QFETCH(SessionStatus, status);
    QFETCH(QString, closed);
    SessionView view = F::view(status, kStart);
    // The preview tells the page that this chat was written in. Without it the same status would
    // lead to the closed view that the test before this one checks.
    view.lastMessage = ChatPreview { QStringLiteral("See you then"), F::mentee().id,
        Instant::fromUtc(2026, 1, 5, 8, 0) };
    QVERIFY(show(view));
    QVERIFY(streamStarted());
    stream()->deliver({ F::message(QStringLiteral("m1"), F::mentee().id,
        QStringLiteral("See you then"), Instant::fromUtc(2026, 1, 5, 8, 0)) });
    QVERIFY(m_qml.waitForText(QStringLiteral("See you then")));
    // The reason stands beside the messages here, and the title of the closed view must not appear
    // with it.
    QVERIFY(m_qml.shown({ closed }));
    QVERIFY(m_qml.hidden({ QStringLiteral("Chat is not open yet") }));
    // The composer may be missing or only hidden, and both count as gone; the null check comes
    // first so that a missing item is not asked for its visibility.
    QVERIFY(!field() || !field()->isVisible());
    QVERIFY(!sendButton() || !sendButton()->isVisible());

    // The session had messages: an empty answer is no empty chat to start.
    stream()->deliver({});
    // The preview and the empty list contradict each other, so the page reports messages it could
    // not read and does not invite the user to write the first one.
    QVERIFY(m_qml.waitForText(QStringLiteral("The messages are not available")));
    QVERIFY(m_qml.shown({ QStringLiteral("Tandrel could not read this chat's messages.") }));
    QVERIFY(m_qml.hidden({ QStringLiteral("Start the conversation") }));
}

void ChatScreenUiTest::typedMessageIsSentTrimmedAndTheFieldEmpties()
{
    m_fixture->repository.scripts.sendMessage.answer(Message {});
    QVERIFY(show(SessionStatus::inProgress));
    QVERIFY(streamStarted());
    stream()->deliver({});
    QVERIFY(field());
    // The button starts disabled because the field is empty; the wait after typing shows that the
    // text is what enables it.
    QVERIFY(!sendButton()->isEnabled());

    m_qml.typeText(QStringLiteral("  Shall we start?  "), field());
    QVERIFY(QmlHarness::waitUntil([&] { return sendButton()->isEnabled(); }));
    QVERIFY(m_qml.click(sendButton()));
    QVERIFY(QmlHarness::waitUntil([&] { return !m_fixture->repository.sentBodies.isEmpty(); }));
    // The whole list is compared, so this also proves that the click sent once and that the outer
    // blanks were removed on the way.
    QCOMPARE(m_fixture->repository.sentBodies, QStringList { QStringLiteral("Shall we start?") });
    QVERIFY(QmlHarness::waitUntil([&] { return field()->property("text").toString().isEmpty(); }));
    // The click went to the button, yet the field has the focus again, so the user can go on
    // typing. The next message depends on that.
    QVERIFY(field()->hasActiveFocus());

    // Return sends too.
    m_qml.typeText(QStringLiteral("See you"), field());
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(QmlHarness::waitUntil([&] { return m_fixture->repository.sentBodies.size() == 2; }));
    QCOMPARE(m_fixture->repository.sentBodies.last(), QStringLiteral("See you"));
}

void ChatScreenUiTest::blankTextLeavesTheSendButtonDisabled()
{
    m_fixture->repository.scripts.sendMessage.answer(Message {});
    QVERIFY(show(SessionStatus::confirmed));
    QVERIFY(streamStarted());
    stream()->deliver({});
    m_qml.typeText(QStringLiteral("   "), field());
    // The blanks do arrive in the field. Only sending them is refused, not typing them.
    QCOMPARE(field()->property("text").toString(), QStringLiteral("   "));
    QVERIFY(!sendButton()->isEnabled());
    // Return does not go through the button, so its disabled state does not cover this way of
    // sending.
    m_qml.pressKey(Qt::Key_Return);
    // Gives a wrongly started send the time to reach the repository; without it the count could be
    // read too early and pass for nothing.
    m_qml.settle();
    QCOMPARE(m_fixture->repository.scripts.sendMessage.calls(), 0);
}

void ChatScreenUiTest::failedSendKeepsTheTypedText()
{
    // The typed text is well within the limit, so the refusal can come only from the scripted
    // repository. Its wording is shown as it arrives.
    m_fixture->repository.scripts.sendMessage.failWith(RuleViolation(Refusal::valueNotAllowed,
        QStringLiteral("A message must be between 1 and 2000 characters.")));
    QVERIFY(show(SessionStatus::confirmed));
    QVERIFY(streamStarted());
    stream()->deliver({});
    m_qml.typeText(QStringLiteral("Are you free?"), field());
    QVERIFY(m_qml.click(sendButton()));
    QVERIFY(QmlHarness::waitUntil([&] { return !m_fixture->messages.shown.isEmpty(); }));
    QCOMPARE(m_fixture->messages.shown,
        QStringList { QStringLiteral("A message must be between 1 and 2000 characters.") });
    QCOMPARE(field()->property("text").toString(), QStringLiteral("Are you free?"));
    // The button is enabled again with the text still in place, so the same message can be sent
    // once more without retyping.
    QVERIFY(sendButton()->isEnabled());
}

void ChatScreenUiTest::streamFailureOffersRetry()
{
    QVERIFY(show(SessionStatus::confirmed));
    QVERIFY(streamStarted());
    stream()->deliverError(std::make_exception_ptr(ConnectionFailure()));
    QVERIFY(m_qml.waitForText(QStringLiteral("We could not load this")));
    QVERIFY(m_qml.findByText(ConnectionFailure::defaultMessage()));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Retry"))));
    // Waits for a second subscription, as the one that failed delivers nothing more. The message
    // below has to go through index 1.
    QVERIFY(streamStarted(2));
    stream(1)->deliver({ F::message(QStringLiteral("m1"), F::mentor().id,
        QStringLiteral("Back again"), Instant::fromUtc(2026, 1, 6, 8, 0)) });
    QVERIFY(m_qml.waitForText(QStringLiteral("Back again")));
    // One mark at the set-up and one for the list after the retry; neither the failure nor the
    // retry itself adds any.
    QCOMPARE(m_fixture->repository.scripts.markSessionRead.calls(), 2);
}

void ChatScreenUiTest::compactLayoutHasTheTappableSessionCard()
{
    // A phone-sized window gives the compact layout, where a card above the messages stands in for
    // the panel at the side.
    QVERIFY(show(SessionStatus::confirmed, QSize(390, 844)));
    QVERIFY(m_qml.waitForText(QStringLiteral("Lerato Nkosi")));
    QVERIFY(m_qml.findByText(QStringLiteral("Tue 6 Jan, 11:35–12:35 SAST")));
    QVERIFY(m_qml.findByText(QStringLiteral("Confirmed")));
    QVERIFY(!m_qml.findByText(QStringLiteral("About this session")));
    QQuickItem *card = m_qml.findByName(QStringLiteral("chatHeaderCard"));
    QVERIFY(card);
    // A screen reader announces the card as a single control, so its label has to name the
    // counterpart and say what a tap does.
    QCOMPARE(card->property("accessibleLabel").toString(),
        QStringLiteral("Session with Lerato Nkosi. Open session details"));
    QVERIFY(m_qml.click(card));
    QCOMPARE(m_fixture->router->location(), QStringLiteral("/sessions/s-1"));
}

void ChatScreenUiTest::expandedLayoutHasTheSessionPanel()
{
    QVERIFY(show(SessionStatus::confirmed, QSize(1440, 900)));
    QVERIFY(m_qml.waitForText(QStringLiteral("About this session")));
    // The card of the compact layout is still found by name here, so its visibility is checked and
    // not its absence.
    QVERIFY(!m_qml.findByName(QStringLiteral("chatHeaderCard"))->isVisible());
    QVERIFY(m_qml.findByText(QStringLiteral("Wits University")));
    QQuickItem *date = m_qml.findByText(QStringLiteral("Tuesday 6 January"));
    QQuickItem *time = m_qml.findByText(QStringLiteral("11:35–12:35 SAST"));
    // Both items are checked before their positions are read, as a missing one would crash the
    // test instead of failing it.
    QVERIFY(date && time);
    // The time reads as part of the date above it, close under it as on the session page.
    const double gap
        = time->mapToScene(QPointF(0, 0)).y() - date->mapToScene(QPointF(0, date->height())).y();
    // Measured in scene coordinates from the bottom of the date to the top of the time, as the two
    // may have different parents. A bottom at 100 and a top at 102 give 2 and pass; a negative gap
    // would mean that the lines overlap.
    QVERIFY2(gap >= 0 && gap <= 4, qPrintable(QString::number(gap)));
    QVERIFY(m_qml.findByText(QStringLiteral("Join call")));
    QVERIFY(m_qml.findByText(
        QStringLiteral("Text messages only. Keep contact details and payments out of chat.")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("View session details"))));
    QCOMPARE(m_fixture->router->location(), QStringLiteral("/sessions/s-1"));
}

void ChatScreenUiTest::composerKeepsTypedAndPastedTextToItsLimit_data()
{
    // The rows are shared with other limited fields and are built from the limit, here the same
    // 1000 units at which the page state stops a draft.
    addLimitedFieldRows(1000);
}

void ChatScreenUiTest::composerKeepsTypedAndPastedTextToItsLimit()
{
    QFETCH(QString, kept);
    m_fixture->repository.scripts.sendMessage.answer(Message {});
    QVERIFY(show(SessionStatus::inProgress));
    QVERIFY(streamStarted());
    stream()->deliver({});
    checkLimitedFieldRow(m_qml, field());
    // A failed check inside the helper returns only from the helper, so the test has to ask for
    // the failure and stop before it sends anything.
    if (QTest::currentTestFailed()) return;
    // What the field shows is what is sent.
    QVERIFY(QmlHarness::waitUntil([&] { return sendButton()->isEnabled(); }));
    QVERIFY(m_qml.click(sendButton()));
    QVERIFY(QmlHarness::waitUntil([&] { return !m_fixture->repository.sentBodies.isEmpty(); }));
    QCOMPARE(m_fixture->repository.sentBodies, QStringList { kept });
}

void ChatScreenUiTest::bubblesFitTheirTextAndTheWindowAsItResizes_data()
{
    QTest::addColumn<QList<int>>("widths");
    // The first width is the one the bubbles are created at; the others are resizes. The rows go
    // up, down and both ways, the last ending at the width it began with, so a bubble that kept an
    // earlier width is caught.
    QTest::newRow("compact, then wider") << QList<int> { 390, 1024, 1440 };
    QTest::newRow("expanded, then narrower") << QList<int> { 1440, 1024, 390 };
    QTest::newRow("medium, both ways") << QList<int> { 1024, 390, 1440, 1024 };
}

void ChatScreenUiTest::bubblesFitTheirTextAndTheWindowAsItResizes()
{
    QFETCH(QList<int>, widths);
    const QString shortBody = QStringLiteral("Ok");
    const QString longBody = QStringLiteral(
        "Could we spend the first half on the interview questions and keep the rest for "
        "the portfolio review? I have three projects I would like your view on before Friday.");
    // 20 characters of address and 120 letters make 140 with no blank between them, so the text
    // can only fit if it is broken inside the word.
    const QString unbroken = QStringLiteral("https://example.org/") + QString(120, u'x');
    QVERIFY(show(SessionStatus::confirmed, QSize(widths.first(), 844)));
    QVERIFY(streamStarted());
    const Instant at = Instant::fromUtc(2026, 1, 6, 8, 0);
    stream()->deliver({ F::message(QStringLiteral("m1"), F::mentee().id, longBody, at),
        F::message(QStringLiteral("m2"), F::mentor().id, shortBody, at),
        F::message(QStringLiteral("m3"), F::mentor().id, longBody, at),
        F::message(QStringLiteral("m4"), F::mentee().id, unbroken, at) });
    QVERIFY(m_qml.waitForText(shortBody));

    for (const int width : widths) {
        // In the first pass the window already has this size, so that pass checks the bubbles as
        // created and the later ones check them as resized.
        m_qml.resizeWindow(QSize(width, 844));
        m_qml.settle();
        QQuickItem *list = m_qml.findByName(QStringLiteral("chatMessages"));
        QVERIFY(list);
        // The list keeps 16 free on each side, 32 in all. A list 390 wide leaves 358 for a bubble,
        // and the cap is the smaller of that and the maximum for the window's width.
        const qreal room = list->width() - 32;
        const qreal cap = std::min(bubbleMaxWidth(width), room);
        QQuickItem *shortText = m_qml.findByText(shortBody);
        QVERIFY(shortText);
        // A short message's bubble hugs its text, on one line.
        QCOMPARE(shortText->property("lineCount").toInt(), 1);
        // The parent of the text is the bubble's box, which adds 28 to the natural width of the
        // text.
        QCOMPARE(shortText->parentItem()->width(), shortText->implicitWidth() + 28);
        // An absolute bound beside the relative one: if the natural width itself were far too
        // large, the comparison above would still hold.
        QVERIFY(shortText->parentItem()->width() < 80);
        const QList<QQuickItem *> wide
            = m_qml.findAllByText(longBody) + m_qml.findAllByText(unbroken);
        // The long body appears twice, once from each side, and the unbroken one once. The exact
        // count keeps the loop below from passing with a bubble missing.
        QCOMPARE(wide.size(), 3);
        for (QQuickItem *text : wide) {
            QQuickItem *box = text->parentItem();
            // Long ones take the cap and wrap inside it.
            QCOMPARE(box->width(), cap);
            QVERIFY(text->property("lineCount").toInt() > 1);
            // The content width is what the lines really take up and can exceed the item's width
            // when a word does not break. Half a unit is allowed for rounding.
            QVERIFY2(text->property("contentWidth").toReal() <= text->width() + 0.5,
                qPrintable(QStringLiteral("%1 wide text in a %2 wide bubble at %3")
                               .arg(text->property("contentWidth").toReal())
                               .arg(box->width())
                               .arg(width)));
        }
        // Checked within the loop, so a warning from a binding is tied to the width that raised
        // it.
        QML_VERIFY_NO_WARNINGS(m_qml);
    }
}

void ChatScreenUiTest::reusedBubblesTakeTheirSideFromTheirMessage()
{
    // Senders in runs of one to four, bodies short and long, so that rows scrolled out of view
    // come back holding a message of the other side and of another length.
    const QString tail = QStringLiteral(" and a longer note about the portfolio review, the "
                                        "interview questions and the projects before Friday");
    QList<Message> thread;
    // A bubble on the screen is known only by its text, so this leads from the text back to the
    // side it belongs on. The number in each body keeps the keys distinct.
    QHash<QString, bool> ownBody;
    const Instant first = Instant::fromUtc(2026, 1, 1, 6, 0);
    for (int i = 0; i < 2500; ++i) {
        // Whole-number arithmetic: message 0 gives 0 and is own, 1 to 4 give 2, 4, 2, 4 and are
        // the other side's, 5 gives 1 and is own again.
        const bool own = (i * 7 / 3) % 5 < 2;
        // Each third body is long. Messages 0 and 5 are a long and a short own one, 3 and 1 a long
        // and a short one of the other side, so both sides have both lengths.
        const QString body = QStringLiteral("Message %1").arg(i) + (i % 3 == 0 ? tail : QString());
        ownBody.insert(body, own);
        thread.append(F::message(QStringLiteral("m%1").arg(i),
            own ? F::mentor().id : F::mentee().id, body, first.addSecs(qint64(i) * 97)));
    }
    QVERIFY(show(SessionStatus::confirmed, QSize(1024, 844)));
    QVERIFY(streamStarted());
    stream()->deliver(thread);
    // The last message showing means that the list has opened at its newest end with the whole
    // thread in place.
    QVERIFY(m_qml.waitForText(thread.constLast().body));
    QQuickItem *list = m_qml.findByName(QStringLiteral("chatMessages"));
    QVERIFY(list);
    m_qml.settle();

    QQuickWindow *window = &m_qml.window();
    const QPointF over = wheel_scroll::middleOf(list);
    // The page settles only once in ten notches, so nine of them follow each other without a pause
    // and rows are reused in quick succession.
    for (int i = 0; i < 1500; ++i) {
        wheel_scroll::notch(window, over, 1);
        if (i % 10 == 0) m_qml.settle();
    }
    // The checks need a list at rest, so it is first brought to its end and then settled.
    QVERIFY(wheel_scroll::toEnd(list, [&] { m_qml.settle(); }));
    m_qml.settle();

    // The list's width without the 16 on each side, in scene coordinates, so that it can be
    // compared with boxes deep inside the rows.
    const QRectF room = list->mapRectToScene(QRectF(16, 0, list->width() - 32, list->height()));
    int checked = 0;
    QList<QQuickItem *> boxes;
    collectItems(
        list, [](QQuickItem *i) { return i->objectName() == QLatin1String("bubble"); }, boxes);
    for (QQuickItem *box : std::as_const(boxes)) {
        // Rows that are hidden or outside the view may still be in the item tree. Nobody sees
        // them, so their positions are not judged.
        if (!box->isVisible()) continue;
        const QRectF shown = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        if (!shown.intersects(room)) continue;
        // Relies on the text being the last child of the bubble; a child added after it in the QML
        // would break this lookup.
        QQuickItem *text = box->childItems().constLast();
        const QString body = text->property("text").toString();
        QVERIFY2(ownBody.contains(body), qPrintable(body));
        const bool own = ownBody.value(body);
        const QString where
            = QStringLiteral("\"%1\" (%2) is drawn at %3..%4 in %5..%6")
                  .arg(body.left(24), own ? QStringLiteral("own") : QStringLiteral("other"))
                  .arg(shown.left())
                  .arg(shown.right())
                  .arg(room.left())
                  .arg(room.right());
        // An own bubble must touch the right edge of the room and another's the left one. In a
        // room of 16 to 1000, an own bubble has to end within half a unit of 1000, wherever it
        // begins.
        QVERIFY2(
            qAbs((own ? shown.right() : shown.left()) - (own ? room.right() : room.left())) < 0.5,
            qPrintable(where));
        // Touching the proper edge is not enough: a bubble that kept too large a width would stick
        // out on the opposite side.
        QVERIFY2(shown.right() <= room.right() + 0.5 && shown.left() >= room.left() - 0.5,
            qPrintable(where));
        QVERIFY2(text->property("contentWidth").toReal() <= text->width() + 0.5, qPrintable(where));
        ++checked;
    }
    // The loop skips whatever is not in view, so without this bound it could pass without having
    // checked a single bubble.
    QVERIFY(checked > 3);
}

// This test opens a window, so it needs the full application object and not the one without a GUI.
QTEST_MAIN(ChatScreenUiTest)
#include "tst_chat_screen_ui.moc"
