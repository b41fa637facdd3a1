// The session request screen without a window, over the demo backend: what it loads and says,
// the time named by the page's `at`, the choice across reloads, the note rule and its counter,
// the order of a sent request (busy, message, the new session's page), the refusals shown in
// the form, the pending-request block and a load the rules refuse.
#include "error_mapping.h"
#include "failures.h"
#include "features/slot_picker.h"
#include "mock/mock_tandrel_repository.h"
#include "navigation/app_router.h"
#include "screens/mentee/request_session_screen.h"
#include "support/mock_fixtures.h"
#include "support/run_task.h"
#include "support/screen_scope.h"

#include <QTest>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// Tue 6 Jan 2026 09:30 UTC (11:30 in South Africa). The main mentor's weekly time, Tuesdays
// 10:00 to 12:00 SAST, is then open on 13, 20 and 27 January.
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);
// South Africa is two hours ahead of UTC, so 10:00 there is 08:00 here. From kNow the first of
// these starts is almost seven days away, well beyond the 24 hours' notice a request needs.
const Instant kJan13 = Instant::fromUtc(2026, 1, 13, 8, 0);
const Instant kJan20 = Instant::fromUtc(2026, 1, 20, 8, 0);
const Instant kJan27 = Instant::fromUtc(2026, 1, 27, 8, 0);
// 37 characters long, so it meets both the minimum of 10 and the maximum of 300, and tests that
// use it can fail for other reasons only.
const QString kGoodNote = QStringLiteral("I want advice on my first internship.");

QString requestLocation()
{
    return QStringLiteral("/mentors/") + MockFixtures::mentorId() + QStringLiteral("/request");
}

// The main pair's sessions in each status (so the main mentee has a pending request with the
// mentor, the other mentee none), the mentor with a job title.
FixtureSet dataSet()
{
    FixtureSet data = MockFixtures::withSessionsInEachStatus(kNow);
    for (Profile &profile : data.profiles) {
        if (profile.id != MockFixtures::mentorId()) continue;
        profile.jobTitle = QStringLiteral("Software engineer");
        profile.company = QStringLiteral("Quorvane Labs");
    }
    return data;
}

// The demo backend, noting each request (and the journal's "request" entry) and answering
// with a given failure instead when one is set.
class ScriptedRepository : public MockTandrelRepository
{
public:
    using MockTandrelRepository::MockTandrelRepository;

    // Filled before the answer is decided, so refused requests are listed too. An empty list
    // therefore proves that the screen stopped the submission itself.
    QStringList sentNotes;
    QList<OpenSlot> sentSlots;
    // Null means that the demo backend answers. Once set, it answers every later request until it
    // is reset to null.
    std::exception_ptr failure;
    std::function<void()> onRequest;

    // Not a coroutine itself: recording and the journal entry happen during the call, before a
    // task is returned. The note and slot are copied into the lists first because the last line
    // moves them away.
    QCoro::Task<SessionView> requestSession(QString note, OpenSlot slot) override
    {
        sentNotes.append(note);
        sentSlots.append(slot);
        if (onRequest) onRequest();
        if (failure) return failed(failure);
        return MockTandrelRepository::requestSession(std::move(note), std::move(slot));
    }

private:
    static QCoro::Task<SessionView> failed(std::exception_ptr error)
    {
        // Thrown inside a coroutine, the exception is kept in the task and comes out when the
        // caller awaits it, as a backend's failure would. The co_return below is never reached,
        // but it is what makes this function a coroutine; without it the throw would escape from
        // the call itself.
        std::rethrow_exception(error);
        co_return SessionView {};
    }
};

// Short messages into the shared journal.
class JournalMessages : public MessageService
{
public:
    // Keeps a reference, so the journal must outlive this object.
    explicit JournalMessages(QStringList &journal)
        : m_journal(journal)
    {
    }
    void showMessage(const QString &text) override
    {
        // Kept twice: the plain text for tests that look at messages alone, and a prefixed entry
        // that places the message among the other events.
        shown.append(text);
        m_journal.append(QStringLiteral("message ") + text);
    }
    QStringList shown;

private:
    QStringList &m_journal;
};

// The demo backend at a fixed time, signed in as the given mentee, on the request page.
struct RequestScope : ScreenScope
{
    // Builds everything a screen needs before one is created: the time, the backend with its data,
    // the signed-in user and the current location. A latency above zero leaves a request
    // unanswered long enough to act in between.
    explicit RequestScope(const QString &signedInId, FixtureSet data = dataSet(),
        std::chrono::milliseconds latency = std::chrono::milliseconds(0))
    {
        at(kNow);
        repository
            = &own<ScriptedRepository>(MockScenario::normal, std::move(data), mockOptions(latency));
        // The callback captures this scope, so the scope has to stay where it was built and must
        // not be copied or moved.
        repository->onRequest = [this] { journal.append(QStringLiteral("request")); };
        fakes(Fake::dialogs | Fake::clock)
            .messagesTo(messages)
            .signedIn(signedInId)
            .on(requestLocation())
            .start();
        // Connected after start(), so arriving at the request page is not recorded. Tests compare
        // the whole journal and expect it to begin with "busy".
        QObject::connect(router.get(), &Router::locationChanged, router.get(),
            [this] { journal.append(QStringLiteral("go ") + router->location()); });
    }

    // The screen for the main mentor, with the time the location's `at` text names as the
    // route hands it to the page, loaded once.
    std::unique_ptr<RequestSessionScreenState> screen(const QString &at = QString())
    {
        // The mentor and the time are set before the load, since the load needs the mentor and the
        // named time is matched against the open times it brings.
        auto state = std::make_unique<RequestSessionScreenState>();
        state->setMentorId(MockFixtures::mentorId());
        // Passing the text through the route's own conversion tests that step as well. When it
        // yields no usable value, toDateTime() gives an invalid time and the screen starts without
        // a choice.
        const QVariantMap given = pageProperties(
            routeNamed(RouteName::requestSession), { { QStringLiteral("at"), at } });
        state->setAtTime(given.value(QStringLiteral("at")).toDateTime());
        // The screen is the context object, so the connection ends with it and the captured
        // pointer is not used after the screen is gone.
        QObject::connect(
            state->actions(), &ActionRunner::busyChanged, state.get(), [this, s = state.get()] {
                const bool busy = s->actions()->busy();
                // Records changes of state only; a signal that repeats the same value adds no
                // entry.
                if (busy != lastBusy)
                    journal.append(busy ? QStringLiteral("busy") : QStringLiteral("idle"));
                lastBusy = busy;
            });
        runTask(state->view()->doReload());
        return state;
    }

    // Lists the page stack from the bottom up, so a test can tell a page that was pushed from one
    // that replaced the pages beneath it.
    QStringList shellLocations() const
    {
        QStringList locations;
        for (const PageEntry &page : router->shellPageEntries())
            locations.append(page.location);
        return locations;
    }

    // Declared before messages, whose initialiser takes a reference to it.
    QStringList journal;
    JournalMessages messages { journal };
    bool lastBusy = false;
    ScriptedRepository *repository = nullptr;
};

// Call after a successful load, because the data is dereferenced without a check. When no open
// time starts then, a default slot comes back, so callers pass a start they know is offered.
OpenSlot openSlotAt(const RequestSessionScreenState &screen, const Instant &start)
{
    const auto loaded = screen.data();
    for (const OpenSlot &slot : loaded->openSlots)
        if (slot.startsAt == start) return slot;
    return {};
}

// The starts the picker lists, day by day.
QList<Instant> openStarts(const RequestSessionScreenState &screen)
{
    // Reads through the models' roles, as a view would, so it checks what the picker offers and
    // not the loaded list behind it. Each day row carries a model of its own with that day's
    // times.
    QList<Instant> starts;
    const SlotDayModel *days = screen.slotDays();
    for (int day = 0; day < days->rowCount(); ++day) {
        const auto *chips
            = days->data(days->index(day), SlotDayModel::ChipsRole).value<OpenSlotModel *>();
        for (int chip = 0; chip < chips->rowCount(); ++chip)
            starts.append(Instant::parse(
                chips->data(chips->index(chip), OpenSlotModel::StartsAtRole).toString()));
    }
    return starts;
}

// An empty result means that no time is chosen, which lets a test compare both outcomes in one
// expression.
std::optional<Instant> chosenStart(const RequestSessionScreenState &screen)
{
    const auto chosen = screen.chosenSlot();
    return chosen ? std::optional(chosen->startsAt) : std::nullopt;
}

// A confirmed session of another mentee with the main mentor at that start: the time is taken.
void bookElsewhere(MockTandrelRepository &repository, const Instant &start)
{
    // Written straight into the backend's data, so a screen already loaded goes on offering the
    // time until it reloads. The id is fixed, so calling this twice in one scope would give two
    // sessions the same id.
    repository.data().sessions.append(MockFixtures::session(
        QStringLiteral("c9000000-7000-4000-8000-000000000201"), SessionStatus::confirmed, start,
        MockFixtures::mentorId(), MockFixtures::menteeId(), kNow.addDays(-1)));
}

// The data rows name a kind of failure and the test function builds the matching exception, which
// keeps the table readable.
enum class Scripted { ruleViolation, takenSentenceOtherCode, needsConnection, unexpected };

const QString kTaken = QStringLiteral("That time slot was just booked. Please choose another.");

} // namespace

// Lets test data columns carry these types, which addColumn and QFETCH handle as metatypes.
Q_DECLARE_METATYPE(Scripted)
Q_DECLARE_METATYPE(std::optional<Instant>)

class RequestSessionScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsTheMentorTheNextThreeWeeksAndTheTexts();
    void atChoosesTheOpenTimeStartingThen_data();
    void atChoosesTheOpenTimeStartingThen();
    void choosingATimeClearsTheMissingTimeMark();
    void reloadKeepsAChoiceThatIsStillOpenAndDropsOneThatIsNot();
    void counterAndNoteSummaryFollowTheNote_data();
    void counterAndNoteSummaryFollowTheNote();
    void submissionChecksTheNoteAndTheTimeBeforeSending_data();
    void submissionChecksTheNoteAndTheTimeBeforeSending();
    void sentRequestSaysSoThenGoesToTheNewSession();
    void slotTakenClearsTheTimeAndReloadsTheOpenTimes();
    void slotTakenCodeWithItsOwnSentenceClearsTheTime();
    void noticeTooShortKeepsTheTimeAndDoesNotReload();
    void otherFailuresShowTheirTextInTheForm_data();
    void otherFailuresShowTheirTextInTheForm();
    void nextSubmissionClearsTheRefusal();
    void pendingRequestBlocksANewOne_data();
    void pendingRequestBlocksANewOne();
    void inactiveMentorIsARefusedLoadThatLeadsToDiscovery();
    void otherLoadFailuresAreNotRefusals();
    void answerAfterTheScreenWentChangesNothing();
};

void RequestSessionScreenTest::loadsTheMentorTheNextThreeWeeksAndTheTexts()
{
    // Signed in as the mentee without a pending request; for the main mentee the form would be
    // blocked.
    RequestScope scope(MockFixtures::otherMenteeId());
    auto screen = scope.screen();

    QCOMPARE(screen->view()->status(), QStringLiteral("data"));
    QCOMPARE(screen->firstName(), QStringLiteral("Thandi"));
    QCOMPARE(screen->mentorPerson().name(), QStringLiteral("Thandi Mokoena"));
    QCOMPARE(screen->roleLineText(), QStringLiteral("Software engineer at Quorvane Labs"));
    // 27 January 08:00 UTC lies inside the 21 days from now; 3 February does not.
    QCOMPARE(openStarts(*screen), QList<Instant>({ kJan13, kJan20, kJan27 }));
    QVERIFY(!screen->hasPending());
    QVERIFY(!screen->loadRefused());
    QCOMPARE(screen->helpLine(),
        QStringLiteral("A clear note helps Thandi prepare and decide quickly."));
    QCOMPARE(screen->confirmLine(),
        QStringLiteral(
            "Your request stays pending until Thandi replies. Chat opens once it is confirmed."));
    QCOMPARE(screen->sideCaption(),
        QStringLiteral("Your request stays pending until Thandi approves or declines it. Chat "
                       "opens once it is confirmed."));
    QVERIFY(!screen->hasChosen());
    QCOMPARE(screen->timeSummary(), QStringLiteral("Not chosen yet"));
    QCOMPARE(screen->chosenTileLabel(), QStringLiteral("Choose a time"));
    QCOMPARE(screen->noteSummary(), QStringLiteral("Not written yet"));
    QCOMPARE(screen->counterText(), QStringLiteral("0 of 300 characters"));
    QVERIFY(scope.journal.filter(QStringLiteral("message")).isEmpty());
}

void RequestSessionScreenTest::atChoosesTheOpenTimeStartingThen_data()
{
    QTest::addColumn<QString>("at");
    QTest::addColumn<std::optional<Instant>>("chosen");

    QTest::newRow("start of an open time") << kJan20.toIso() << std::optional(kJan20);
    // 10:00 at +02:00 is 08:00 UTC, the same instant as kJan20, so the match must be by instant
    // and not by text.
    QTest::newRow("same instant in another zone")
        << QStringLiteral("2026-01-20T10:00:00+02:00") << std::optional(kJan20);
    // 09:00 UTC is 11:00 in South Africa, inside the open time from 10:00 to 12:00 but not at its
    // start, so nothing is chosen.
    QTest::newRow("matches no open time")
        << QStringLiteral("2026-01-20T09:00:00Z") << std::optional<Instant>();
    QTest::newRow("does not parse") << QStringLiteral("next tuesday") << std::optional<Instant>();
    QTest::newRow("absent") << QString() << std::optional<Instant>();
}

void RequestSessionScreenTest::atChoosesTheOpenTimeStartingThen()
{
    QFETCH(QString, at);
    QFETCH(std::optional<Instant>, chosen);
    RequestScope scope(MockFixtures::otherMenteeId());
    auto screen = scope.screen(at);

    QCOMPARE(chosenStart(*screen), chosen);
    // A time that cannot be matched is passed over in silence: no missing-time mark and no error
    // before the mentee has submitted anything.
    QVERIFY(!screen->slotMissing());
    QCOMPARE(screen->errorText(), QString());
    if (chosen) {
        QCOMPARE(screen->timeSummary(), QStringLiteral("Tue 20 Jan, 10:00–12:00"));
        QCOMPARE(screen->chosenDay(), QStringLiteral("Tuesday 20 January"));
        QCOMPARE(screen->chosenRange(), QStringLiteral("10:00–12:00 SAST, 120 minutes"));
        QCOMPARE(
            screen->chosenTileLabel(), QStringLiteral("Selected time Tue 20 Jan, 10:00. Change"));
    } else {
        QCOMPARE(screen->timeSummary(), QStringLiteral("Not chosen yet"));
    }
}

void RequestSessionScreenTest::choosingATimeClearsTheMissingTimeMark()
{
    RequestScope scope(MockFixtures::otherMenteeId());
    auto screen = scope.screen();
    screen->setNote(kGoodNote);
    // The note is good, so this submission stops at the missing time alone and sets the mark that
    // the choice below must clear.
    runTask(screen->doSubmit());
    QVERIFY(screen->slotMissing());

    screen->choose(openSlotAt(*screen, kJan13));
    QCOMPARE(chosenStart(*screen), std::optional(kJan13));
    QVERIFY(!screen->slotMissing());
    QCOMPARE(screen->timeSummary(), QStringLiteral("Tue 13 Jan, 10:00–12:00"));
}

void RequestSessionScreenTest::reloadKeepsAChoiceThatIsStillOpenAndDropsOneThatIsNot()
{
    RequestScope scope(MockFixtures::otherMenteeId());
    auto screen = scope.screen(kJan20.toIso());
    screen->setNote(kGoodNote);

    // Nothing has changed in the backend, so this reload finds the same open time again and the
    // choice has to survive it.
    runTask(screen->view()->doReload());
    QCOMPARE(chosenStart(*screen), std::optional(kJan20));

    bookElsewhere(*scope.repository, kJan20);
    runTask(screen->view()->doReload());
    QCOMPARE(openStarts(*screen), QList<Instant>({ kJan13, kJan27 }));
    QVERIFY(!screen->hasChosen());
    // Losing the time must not cost the mentee the text already written.
    QCOMPARE(screen->note(), kGoodNote);
}

void RequestSessionScreenTest::counterAndNoteSummaryFollowTheNote_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("summary");

    QTest::newRow("blanks only") << "   "
                                 << "3 of 300 characters" << false << "Not written yet";
    // The counter takes the text as typed, 2 + 7 + 2 = 11, while the summary leaves out the blanks
    // around it and says 7.
    QTest::newRow("blanks around") << "  Help me  "
                                   << "11 of 300 characters" << false << "7 characters";
    QTest::newRow("279") << QString(279, u'a') << "279 of 300 characters" << false
                         << "279 characters";
    // The warning begins at 280, with 20 characters left; the row above pins the last length
    // without it.
    QTest::newRow("280") << QString(280, u'a') << "280 of 300 characters" << true
                         << "280 characters";
}

void RequestSessionScreenTest::counterAndNoteSummaryFollowTheNote()
{
    QFETCH(QString, note);
    QFETCH(QString, counter);
    QFETCH(bool, warning);
    QFETCH(QString, summary);
    RequestScope scope(MockFixtures::otherMenteeId());
    auto screen = scope.screen();

    screen->setNote(note);
    QCOMPARE(screen->counterText(), counter);
    QCOMPARE(screen->counterWarning(), warning);
    QCOMPARE(screen->noteSummary(), summary);
    // The rule is checked on submission only.
    QCOMPARE(screen->noteError(), QString());
}

void RequestSessionScreenTest::submissionChecksTheNoteAndTheTimeBeforeSending_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("withTime");
    QTest::addColumn<QString>("noteError");
    QTest::addColumn<bool>("slotMissing");
    QTest::addColumn<bool>("sent");

    // Both faults are reported by one submission, so the mentee does not discover the second after
    // mending the first.
    QTest::newRow("nothing at all")
        << "" << false << "Tell your mentor what you would like help with." << true << false;
    QTest::newRow("blanks only, with a time")
        << "    " << true << "Tell your mentor what you would like help with." << false << false;
    // 13 characters as typed but 9 without the outer blanks: the minimum of 10 applies to the
    // trimmed text.
    QTest::newRow("nine characters inside blanks")
        << "  123456789  " << true
        << "Add at least 10 characters so your mentor knows what to prepare." << false << false;
    QTest::newRow("over 300") << QString(301, u'x') << true
                              << "Keep your note to 300 characters or fewer." << false << false;
    QTest::newRow("good note, no time") << kGoodNote << false << "" << true << false;
    // Trimmed, this is exactly 10 characters and passes. The backend still receives all 14,
    // because trimming serves the check and does not change the note.
    QTest::newRow("ten characters inside blanks are sent as typed")
        << "  1234567890  " << true << "" << false << true;
}

void RequestSessionScreenTest::submissionChecksTheNoteAndTheTimeBeforeSending()
{
    QFETCH(QString, note);
    QFETCH(bool, withTime);
    QFETCH(QString, noteError);
    QFETCH(bool, slotMissing);
    QFETCH(bool, sent);
    RequestScope scope(MockFixtures::otherMenteeId());
    auto screen = scope.screen(withTime ? kJan13.toIso() : QString());

    screen->setNote(note);
    runTask(screen->doSubmit());

    QCOMPARE(screen->noteError(), noteError);
    QCOMPARE(screen->slotMissing(), slotMissing);
    // The backend notes each request it receives, so an empty list shows that the checks ran
    // before anything was sent.
    QCOMPARE(scope.repository->sentNotes, sent ? QStringList { note } : QStringList());
    QCOMPARE(screen->actions()->busy(), false);
}

void RequestSessionScreenTest::sentRequestSaysSoThenGoesToTheNewSession()
{
    RequestScope scope(MockFixtures::otherMenteeId());
    auto screen = scope.screen(kJan13.toIso());
    // The stack before sending, with the request page on top of the mentor's page. It is compared
    // again afterwards to show that the whole stack was replaced.
    QCOMPARE(scope.shellLocations(),
        QStringList({ "/mentors", "/mentors/" + MockFixtures::mentorId(), requestLocation() }));
    screen->setNote(kGoodNote);

    runTask(screen->doSubmit());

    QCOMPARE(scope.repository->sentSlots.size(), 1);
    QCOMPARE(scope.repository->sentSlots.first().startsAt, kJan13);
    QCOMPARE(
        scope.repository->sentSlots.first().slotId, std::optional(MockFixtures::weeklySlotId()));
    // The loop keeps the last session found for this mentee. The location compared below then ties
    // it to the page the screen opened.
    QString newId;
    for (const Session &s : scope.repository->data().sessions)
        if (s.menteeId == MockFixtures::otherMenteeId()) newId = s.id;
    QVERIFY(!newId.isEmpty());
    const QString location = QStringLiteral("/sessions/") + newId;
    // Comparing the whole list fixes the order: the message comes before the navigation, and the
    // form stays busy until both are done, so it cannot be sent again in between.
    QCOMPARE(scope.journal,
        QStringList(
            { "busy", "request", "message Request sent to Thandi.", "go " + location, "idle" }));
    // Gone to, not pushed: the request page is no longer underneath.
    QCOMPARE(scope.shellLocations(), QStringList({ "/sessions", location }));
    QCOMPARE(screen->errorText(), QString());
}

void RequestSessionScreenTest::slotTakenClearsTheTimeAndReloadsTheOpenTimes()
{
    RequestScope scope(MockFixtures::otherMenteeId());
    auto screen = scope.screen(kJan13.toIso());
    screen->setNote(kGoodNote);
    const int loads = screen->view()->loadNumber();
    // Booked after the screen has loaded, so the form still offers the time and the refusal comes
    // from the backend's own check.
    bookElsewhere(*scope.repository, kJan13);
    // These pointers are kept to compare identity after the reload. Since 13 January then leaves
    // the picker, jan13 is not used again after the submission.
    const OpenSlotModel *jan13 = screen->slotDays()->chipsOf(QStringLiteral("Tue 13 Jan"));
    const OpenSlotModel *jan20 = screen->slotDays()->chipsOf(QStringLiteral("Tue 20 Jan"));
    QVERIFY(jan13 && jan20);
    QCOMPARE(jan13->data(jan13->index(0), OpenSlotModel::IsSelectedRole), QVariant(true));

    runTask(screen->doSubmit());

    QCOMPARE(screen->errorText(),
        QStringLiteral("That time slot was just booked. Please choose another."));
    QVERIFY(!screen->hasChosen());
    // Exactly one more load: the refusal refreshes the open times once.
    QCOMPARE(screen->view()->loadNumber(), loads + 1);
    QCOMPARE(openStarts(*screen), QList<Instant>({ kJan20, kJan27 }));
    // The taken day leaves the picker; the days that stay keep their rows.
    QCOMPARE(screen->slotDays()->chipsOf(QStringLiteral("Tue 13 Jan")), nullptr);
    // The same model object as before, so a view keeps its row for that day and is not rebuilt.
    QCOMPARE(screen->slotDays()->chipsOf(QStringLiteral("Tue 20 Jan")), jan20);
    QCOMPARE(jan20->data(jan20->index(0), OpenSlotModel::IsSelectedRole), QVariant(false));
    QCOMPARE(screen->note(), kGoodNote);
    QVERIFY(!screen->actions()->busy());
    // A refusal adds no message and no navigation; its text appears in the form alone.
    QCOMPARE(scope.journal, QStringList({ "busy", "request", "idle" }));
    QCOMPARE(scope.router->location(), requestLocation());
}

// As the hosted backend refuses: the code with a sentence of its own.
void RequestSessionScreenTest::slotTakenCodeWithItsOwnSentenceClearsTheTime()
{
    RequestScope scope(MockFixtures::otherMenteeId());
    auto screen = scope.screen(kJan13.toIso());
    screen->setNote(kGoodNote);
    const int loads = screen->view()->loadNumber();
    // The scripted failure answers in place of the backend's check, so this booking matters only
    // for the reload, which must find the time gone.
    bookElsewhere(*scope.repository, kJan13);
    // The sentence differs from the demo's, so clearing the time here can depend only on the code,
    // while the form shows the sentence it was given.
    scope.repository->failure
        = exceptionForCode(QStringLiteral("slot_taken"), QStringLiteral("Someone was faster."));

    runTask(screen->doSubmit());

    QCOMPARE(screen->errorText(), QStringLiteral("Someone was faster."));
    QVERIFY(!screen->hasChosen());
    QCOMPARE(screen->view()->loadNumber(), loads + 1);
    QCOMPARE(openStarts(*screen), QList<Instant>({ kJan20, kJan27 }));
    QCOMPARE(scope.journal, QStringList({ "busy", "request", "idle" }));
}

void RequestSessionScreenTest::noticeTooShortKeepsTheTimeAndDoesNotReload()
{
    RequestScope scope(MockFixtures::otherMenteeId());
    // Mon 12 Jan 12:00 in South Africa: Tuesday's 10:00 is 22 hours away, still offered.
    scope.clock.set(Instant::fromUtc(2026, 1, 12, 10, 0));
    auto screen = scope.screen(kJan13.toIso());
    QCOMPARE(chosenStart(*screen), std::optional(kJan13));
    screen->setNote(kGoodNote);
    const int loads = screen->view()->loadNumber();

    // No failure is scripted: the demo backend refuses by its own notice rule, as 22 hours is less
    // than 24.
    runTask(screen->doSubmit());

    QCOMPARE(screen->errorText(),
        QStringLiteral("Sessions must be requested at least 24 hours in advance."));
    QCOMPARE(chosenStart(*screen), std::optional(kJan13));
    // The time is still listed as open, so a reload would bring nothing new; the choice stays and
    // the load number does not move.
    QCOMPARE(screen->view()->loadNumber(), loads);
    QVERIFY(scope.messages.shown.isEmpty());
    QCOMPARE(scope.router->location(), requestLocation());
}

void RequestSessionScreenTest::otherFailuresShowTheirTextInTheForm_data()
{
    QTest::addColumn<Scripted>("failure");
    QTest::addColumn<QString>("text");

    QTest::newRow("rule") << Scripted::ruleViolation
                          << "You already have a pending request with this mentor.";
    // The page reacts to the refusal's code, not to its sentence.
    QTest::newRow("taken sentence under another code")
        << Scripted::takenSentenceOtherCode << kTaken;
    QTest::newRow("offline") << Scripted::needsConnection
                             << "This needs a connection. Connect to the internet and try again.";
    QTest::newRow("unexpected") << Scripted::unexpected
                                << "Something unexpected happened. Please try again.";
}

// The failure is set before the screen loads, which is harmless because it affects requests and
// not loading. In every row the choice, the load number and the location must stay as they were.
void RequestSessionScreenTest::otherFailuresShowTheirTextInTheForm()
{
    QFETCH(Scripted, failure);
    QFETCH(QString, text);
    RequestScope scope(MockFixtures::otherMenteeId());
    switch (failure) {
    case Scripted::ruleViolation:
        scope.repository->failure = std::make_exception_ptr(RuleViolation(Refusal::duplicatePending,
            QStringLiteral("You already have a pending request with this mentor.")));
        break;
    case Scripted::takenSentenceOtherCode:
        // Carries the very sentence of a taken slot under a different code. A screen that compared
        // texts would clear the time and reload, and the checks below would fail.
        scope.repository->failure
            = std::make_exception_ptr(RuleViolation(Refusal::slotUnavailable, kTaken));
        break;
    case Scripted::needsConnection:
        scope.repository->failure = std::make_exception_ptr(NeedsConnection(
            QStringLiteral("This needs a connection. Connect to the internet and try again.")));
        break;
    case Scripted::unexpected:
        // Not one of the application's own failures, so its text "boom" must not reach the form; a
        // general sentence stands in for it.
        scope.repository->failure = std::make_exception_ptr(std::runtime_error("boom"));
        break;
    }
    auto screen = scope.screen(kJan13.toIso());
    screen->setNote(kGoodNote);
    const int loads = screen->view()->loadNumber();

    runTask(screen->doSubmit());

    QCOMPARE(screen->errorText(), text);
    QCOMPARE(chosenStart(*screen), std::optional(kJan13));
    QCOMPARE(screen->view()->loadNumber(), loads);
    QCOMPARE(scope.journal, QStringList({ "busy", "request", "idle" }));
    QCOMPARE(scope.router->location(), requestLocation());
}

void RequestSessionScreenTest::nextSubmissionClearsTheRefusal()
{
    RequestScope scope(MockFixtures::otherMenteeId());
    scope.repository->failure = std::make_exception_ptr(
        RuleViolation(Refusal::slotUnavailable, QStringLiteral("That time is not available.")));
    auto screen = scope.screen(kJan13.toIso());
    screen->setNote(kGoodNote);
    runTask(screen->doSubmit());
    QCOMPARE(screen->errorText(), QStringLiteral("That time is not available."));

    scope.repository->failure = nullptr;
    // Sent again without choosing or typing anew, so it also proves that the first refusal left
    // the time and the note in place.
    runTask(screen->doSubmit());
    QCOMPARE(screen->errorText(), QString());
    QCOMPARE(scope.messages.shown, QStringList { "Request sent to Thandi." });
}

void RequestSessionScreenTest::pendingRequestBlocksANewOne_data()
{
    QTest::addColumn<bool>("scheduled");
    QTest::addColumn<QString>("message");

    // The pending request starts in 3 days: Fri 9 Jan 09:30 UTC.
    QTest::newRow("with a start") << true
                                  << "Wait for a reply to your request for Fri 9 Jan, 11:30, or "
                                     "cancel it first.";
    // Without a start the sentence cannot name a time, so it uses the wording that leaves the time
    // out.
    QTest::newRow("without a start")
        << false << "Wait for a reply to your pending request, or cancel it first.";
}

void RequestSessionScreenTest::pendingRequestBlocksANewOne()
{
    QFETCH(bool, scheduled);
    QFETCH(QString, message);
    FixtureSet data = dataSet();
    // The data is changed before the scope takes its copy, so the backend starts with a pending
    // request that has no start.
    if (!scheduled)
        for (Session &s : data.sessions)
            if (s.status == SessionStatus::pending) s.scheduledAt.reset();
    RequestScope scope(MockFixtures::menteeId(), data);
    auto screen = scope.screen(kJan13.toIso());

    QVERIFY(screen->hasPending());
    QCOMPARE(
        screen->pendingTitle(), QStringLiteral("You already have a pending request with Thandi"));
    QCOMPARE(screen->pendingMessage(), message);
    QCOMPARE(screen->hiddenTimesText(),
        QStringLiteral("Times are hidden while you have a pending request with Thandi."));

    // A good note and a named time leave the pending request as the reason to stop. The empty
    // journal shows that the form did not even turn busy.
    screen->setNote(kGoodNote);
    runTask(screen->doSubmit());
    QVERIFY(scope.repository->sentNotes.isEmpty());
    QVERIFY(scope.journal.isEmpty());

    screen->viewPending();
    const QString location
        = QStringLiteral("/sessions/") + MockFixtures::sessionIdFor(SessionStatus::pending);
    QCOMPARE(scope.router->location(), location);
    // The session opens above the sessions list, so going back from it does not return to the
    // blocked form.
    QCOMPARE(scope.shellLocations(), QStringList({ "/sessions", location }));
}

void RequestSessionScreenTest::inactiveMentorIsARefusedLoadThatLeadsToDiscovery()
{
    RequestScope scope(MockFixtures::otherMenteeId());
    // Built by hand because scope.screen() sets the main mentor, and this case needs one who is
    // not active.
    auto screen = std::make_unique<RequestSessionScreenState>();
    screen->setMentorId(MockFixtures::pendingMentorId());
    runTask(screen->view()->doReload());

    QCOMPARE(screen->view()->status(), QStringLiteral("error"));
    QVERIFY(screen->loadRefused());
    QCOMPARE(
        screen->view()->errorText(), QStringLiteral("This mentor is not currently available."));

    screen->discoverMentors();
    QCOMPARE(scope.router->location(), QStringLiteral("/mentors"));
    // Discovery replaces the stack, so the page that could not load is no longer underneath.
    QCOMPARE(scope.shellLocations(), QStringList { "/mentors" });
}

void RequestSessionScreenTest::otherLoadFailuresAreNotRefusals()
{
    RequestScope scope(MockFixtures::otherMenteeId());
    auto screen = scope.screen();
    QVERIFY(!screen->loadRefused());
    // A reload that fails (here: signed out meanwhile) shows the error view in place of the
    // form; the form starts afresh with the next data.
    screen->setNote(kGoodNote);
    // The choice and the note are both filled in first, so that their loss after the failed reload
    // can be seen.
    screen->choose(openSlotAt(*screen, kJan13));
    runTask(scope.repository->signOut());
    runTask(screen->view()->doReload());
    QCOMPARE(screen->view()->status(), QStringLiteral("error"));
    // Both kinds of failure give the status "error"; this flag alone tells a refusal by the rules
    // from a load that failed for another reason.
    QVERIFY(!screen->loadRefused());
    QCOMPARE(screen->note(), QString());
    QVERIFY(!screen->hasChosen());
}

void RequestSessionScreenTest::answerAfterTheScreenWentChangesNothing()
{
    // The 20 ms latency keeps the answer outstanding while the screen is destroyed; without a
    // delay the request could finish inside doSubmit().
    RequestScope scope(MockFixtures::otherMenteeId(), dataSet(), std::chrono::milliseconds(20));
    auto screen = scope.screen(kJan13.toIso());
    screen->setNote(kGoodNote);

    // The task begins at once and runs to its first wait, so the request is already on its way
    // when the call returns. The task is kept so that it can be finished after the screen has
    // gone.
    auto submission = screen->doSubmit();
    QVERIFY(screen->actions()->busy());
    screen.reset();
    // Resumes the submission after its screen was destroyed, so whatever follows the wait must not
    // touch the screen's state.
    runTask(std::move(submission));

    // The request itself is not withdrawn when the page closes. What stops is the follow-up: no
    // message is shown and the location stays where the mentee is.
    QCOMPARE(scope.repository->sentNotes, QStringList { kGoodNote });
    QVERIFY(scope.messages.shown.isEmpty());
    QCOMPARE(scope.router->location(), requestLocation());
}

// Runs on a core application without a GUI, which is enough because the tests use the screen's
// state and models and create no window.
QTEST_GUILESS_MAIN(RequestSessionScreenTest)
#include "tst_request_session_screen.moc"
