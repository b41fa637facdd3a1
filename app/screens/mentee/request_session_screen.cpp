/*
 * Runs the form that asks a mentor for a session: it loads the mentor, the open times and any
 * pending request, keeps the chosen time and the note, and sends them. Each load passes through
 * applyLoad, which starts the form once and afterwards only checks that the chosen time is still
 * offered. The chosen time changes through setChosen, which keeps the day model's selection in
 * step; the error reset is the one exception and does both itself. Sending goes through the action
 * runner, and its outcome leads either to the new session or back to the form.
 */
#include "screens/mentee/request_session_screen.h"

#include "core/screen_context.h"
#include "failures.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "format/validators.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QSet>
#include <utility>

namespace {

// Copies of everything the load needs: the state may go away while the answers travel.
QCoro::Task<RequestData> loadRequestData(RepositoryHandle repo, QString mentorId, Instant now)
{
    // The tasks exist before the co_await and are awaited as one group, all using the same "now"
    // for the window of open times.
    auto mentorTask = repo->getMentor(mentorId);
    auto slotsTask
        = repo->openSlots(mentorId, now, now.addSecs(RequestSessionScreenState::kLookAheadSeconds));
    auto pendingTask = repo->mySessions(QSet<SessionStatus> { SessionStatus::pending });
    auto all = loadAll3(std::move(mentorTask), std::move(slotsTask), std::move(pendingTask));
    auto [mentor, openSlots, pendingSessions] = co_await std::move(all);

    RequestData data { std::move(mentor), std::move(openSlots), std::nullopt };
    // The pending sessions cover all mentors; the first one with this mentor is kept and blocks a
    // new request.
    for (const SessionView &view : pendingSessions) {
        if (view.session.mentorId == mentorId) {
            data.pending = view;
            break;
        }
    }
    co_return data;
}

std::optional<OpenSlot> slotStartingAt(const QList<OpenSlot> &openSlots, const Instant &start)
{
    // Matches on the exact start alone; end and length play no part. A start that is no longer
    // offered gives nullopt, which callers use to drop or refuse a choice.
    for (const OpenSlot &openSlot : openSlots)
        if (openSlot.startsAt == start) return openSlot;
    return std::nullopt;
}

} // namespace

// The runner receives m_view while the members are being initialised, so m_view has to be declared
// before m_actions in the class, as declaration order decides the order of initialisation.
RequestSessionScreenState::RequestSessionScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
    , m_slotDays(new SlotDayModel(this))
{
    m_view->setLoader([this] {
        const ScreenContext context = ScreenContext::current();
        // The mentor id and the clock are read on every load, so a reload uses the current values
        // and the window of open times moves forward.
        const Instant now = context.isValid() ? context.clock().now() : Clock::system().now();
        return loadRequestData(context.repoPointer(), m_mentorId, now);
    });
    // The form's refusal is the runner's.
    connect(
        m_actions, &ActionRunner::errorTextChanged, this, &RequestSessionScreenState::formChanged);
    // The data arrives before the view's status says so: the form is ready when it is shown.
    m_view->onLoaded<RequestData>(this, [this](const RequestData &loaded) { applyLoad(loaded); });
    connect(m_view, &AsyncViewState::changed, this, [this] {
        // The error view replaces the form; the next data starts a new one.
        if (m_view->hasError() && m_formStarted) {
            // The fields are cleared directly and the signals sent afterwards, so no listener sees
            // a half-reset form. Clearing m_formStarted makes the next applyLoad preselect from
            // m_at again, and also keeps this block from repeating on further changes while the
            // error stands.
            m_formStarted = false;
            m_note.clear();
            m_noteError.clear();
            m_actions->setErrorText(QString());
            m_slotMissing = false;
            m_chosen.reset();
            m_slotDays->setSelected(std::nullopt);
            Q_EMIT noteChanged();
            Q_EMIT formChanged();
            Q_EMIT chosenChanged();
        }
        Q_EMIT loadChanged();
    });
}

void RequestSessionScreenState::setMentorId(const QString &id)
{
    if (id == m_mentorId) return;
    m_mentorId = id;
    Q_EMIT inputChanged();
}

void RequestSessionScreenState::setAt(const std::optional<Instant> &at)
{
    if (at == m_at) return;
    m_at = at;
    Q_EMIT inputChanged();
}

QDateTime RequestSessionScreenState::atTime() const
{
    return m_at ? m_at->toDateTime() : QDateTime();
}

void RequestSessionScreenState::setAtTime(const QDateTime &at)
{
    // An invalid QDateTime means "no time asked for"; a valid one is normalised to UTC.
    setAt(at.isValid() ? std::optional(Instant::fromDateTime(at).toUtc()) : std::nullopt);
}

void RequestSessionScreenState::setSlotSheet(QQmlComponent *component)
{
    if (component == m_slotSheet) return;
    m_slotSheet = component;
    Q_EMIT slotSheetChanged();
}

bool RequestSessionScreenState::loadRefused() const
{
    return failureOf<RuleViolation>(m_view->error()).has_value();
}

void RequestSessionScreenState::applyLoad(const RequestData &loaded)
{
    // The day model gets the new times before setChosen marks one of them as selected.
    m_slotDays->setOpenSlots(loaded.openSlots);
    // The first load preselects the requested time if it is offered. A later load looks the choice
    // up again: 10:00 stays chosen while a 10:00 slot exists and is dropped once it is gone. With
    // no choice made, a reload leaves it empty and does not return to m_at.
    if (!m_formStarted) {
        m_formStarted = true;
        setChosen(m_at ? slotStartingAt(loaded.openSlots, *m_at) : std::nullopt);
    } else if (m_chosen) {
        setChosen(slotStartingAt(loaded.openSlots, m_chosen->startsAt));
    }
    Q_EMIT loadChanged();
}

PersonItem RequestSessionScreenState::mentorPerson() const
{
    const auto loaded = data();
    if (!loaded) return {};
    return PersonItem(PersonSummary::fromProfile(loaded->mentor.summary.profile));
}

QString RequestSessionScreenState::firstName() const
{
    const auto loaded = data();
    return loaded ? loaded->mentor.summary.profile.firstName() : QString();
}

QString RequestSessionScreenState::roleLineText() const
{
    const auto loaded = data();
    return loaded ? roleLine(loaded->mentor.summary.profile) : QString();
}

bool RequestSessionScreenState::hasOpenSlots() const
{
    const auto loaded = data();
    return loaded && !loaded->openSlots.isEmpty();
}

bool RequestSessionScreenState::hasPending() const
{
    const auto loaded = data();
    return loaded && loaded->pending.has_value();
}

QString RequestSessionScreenState::pendingTitle() const
{
    return QStringLiteral("You already have a pending request with ") + firstName();
}

QString RequestSessionScreenState::pendingMessage() const
{
    const auto loaded = data();
    // Falls back to the general sentence when the pending session has no scheduled time or nothing
    // is loaded.
    if (loaded && loaded->pending && loaded->pending->session.scheduledAt)
        return QStringLiteral("Wait for a reply to your request for ")
            + Sast::dateTime(*loaded->pending->session.scheduledAt)
            + QStringLiteral(", or cancel it first.");
    return QStringLiteral("Wait for a reply to your pending request, or cancel it first.");
}

QString RequestSessionScreenState::hiddenTimesText() const
{
    return QStringLiteral("Times are hidden while you have a pending request with ") + firstName()
        + QStringLiteral(".");
}

QString RequestSessionScreenState::helpLine() const
{
    return QStringLiteral("A clear note helps ") + firstName()
        + QStringLiteral(" prepare and decide quickly.");
}

QString RequestSessionScreenState::confirmLine() const
{
    return QStringLiteral("Your request stays pending until ") + firstName()
        + QStringLiteral(" replies. Chat opens once it is confirmed.");
}

QString RequestSessionScreenState::sideCaption() const
{
    return QStringLiteral("Your request stays pending until ") + firstName()
        + QStringLiteral(" approves or declines it. Chat opens once it is confirmed.");
}

QString RequestSessionScreenState::timeSummary() const
{
    if (!m_chosen) return QStringLiteral("Not chosen yet");
    return Sast::date(m_chosen->startsAt) + QStringLiteral(", ")
        + Sast::range(m_chosen->startsAt, m_chosen->endsAt);
}

QString RequestSessionScreenState::chosenDay() const
{
    return m_chosen ? Sast::dateLong(m_chosen->startsAt) : QString();
}

QString RequestSessionScreenState::chosenRange() const
{
    if (!m_chosen) return {};
    return Sast::range(m_chosen->startsAt, m_chosen->endsAt) + QStringLiteral(" SAST, ")
        + QString::number(m_chosen->durationMinutes()) + QStringLiteral(" minutes");
}

QString RequestSessionScreenState::chosenTileLabel() const
{
    if (!m_chosen) return QStringLiteral("Choose a time");
    return QStringLiteral("Selected time ") + Sast::dateTime(m_chosen->startsAt)
        + QStringLiteral(". Change");
}

void RequestSessionScreenState::setNote(const QString &note)
{
    if (note == m_note) return;
    // An earlier note error stays in place while the user types; the next submit works it out
    // anew.
    m_note = note;
    Q_EMIT noteChanged();
}

QString RequestSessionScreenState::counterText() const
{
    // size() counts UTF-16 units, so a character outside the basic plane, such as many emoji,
    // counts as two.
    return QString::number(m_note.size()) + QStringLiteral(" of ") + QString::number(kNoteMaxLength)
        + QStringLiteral(" characters");
}

bool RequestSessionScreenState::counterWarning() const
{
    return m_note.size() >= kCounterWarningFrom;
}

QString RequestSessionScreenState::noteSummary() const
{
    // Surrounding white space is ignored here but not in the counter: a note of three spaces reads
    // "3 of ..." there and "Not written yet" here.
    const qsizetype length = m_note.trimmed().size();
    if (length == 0) return QStringLiteral("Not written yet");
    return QString::number(length) + QStringLiteral(" characters");
}

void RequestSessionScreenState::chooseAt(const QString &startsAt)
{
    const std::optional<Instant> start = Instant::tryParse(startsAt);
    if (!start) return;
    // Only the start is filled in; choose uses nothing else and replaces this partial slot with
    // the loaded one.
    OpenSlot picked;
    picked.startsAt = *start;
    choose(picked);
}

void RequestSessionScreenState::choose(const OpenSlot &openSlot)
{
    const auto loaded = data();
    if (!loaded) return;
    // The loaded time itself, so the request carries what the backend offered.
    const auto chosen = slotStartingAt(loaded->openSlots, openSlot.startsAt);
    // A start that is not among the loaded times leaves the current choice and its error as they
    // are.
    if (!chosen) return;
    setChosen(chosen);
    setSlotMissing(false);
}

void RequestSessionScreenState::viewPending()
{
    const auto loaded = data();
    const ScreenContext context = ScreenContext::current();
    if (!loaded || !loaded->pending || !context.isValid()) return;
    context.router().go(Paths::session(loaded->pending->session.id));
}

void RequestSessionScreenState::discoverMentors()
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().go(Paths::mentors());
}

void RequestSessionScreenState::chooseInSheet()
{
    // The task is dropped on purpose: a QCoro task keeps running without being awaited, and an
    // invokable called from QML has nothing to wait with.
    doChooseInSheet();
}

QCoro::Task<> RequestSessionScreenState::doChooseInSheet()
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid() || !m_view->hasData() || hasPending()) co_return;
    // The page can be closed while the sheet is open. The guarded pointer turns null then, and it
    // must be tested before any member is touched after the co_await.
    const QPointer<RequestSessionScreenState> self(this);
    auto sheet = context.dialogs().showAdaptiveSheet(
        SheetRequest { QStringLiteral("Choose a time"), m_slotSheet });
    const std::optional<QVariant> picked = co_await std::move(sheet);
    // An empty result means the sheet ended without a choice, so the previous time stays.
    if (!self || !picked) co_return;
    chooseAt(picked->toString());
}

void RequestSessionScreenState::submit()
{
    doSubmit();
}

QCoro::Task<> RequestSessionScreenState::doSubmit()
{
    const auto loaded = data();
    // Stops a second press while a request is running, and a request beside one that is already
    // pending.
    if (!loaded || m_actions->busy() || loaded->pending) co_return;

    const std::optional<OpenSlot> slot = m_chosen;
    const std::optional<QString> noteProblem = Validators::requestNote(m_note);
    // Both checks are recorded before the return, so a missing time and a faulty note show
    // together. Passing an empty text or false also clears what an earlier attempt left behind.
    setNoteError(noteProblem.value_or(QString()));
    setSlotMissing(!slot);
    if (noteProblem || !slot) co_return;

    // The new session's id, from the request to the navigation after its message.
    auto sentId = std::make_shared<QString>();
    ActionOptions options;
    options.success = QStringLiteral("Request sent to ")
        + loaded->mentor.summary.profile.firstName() + QStringLiteral(".");
    options.failureInline = true;
    // Captures the shared id and not its value, because the id is still empty here and is filled
    // in only when the repository answers.
    options.afterSuccess = [sentId] {
        const ScreenContext context = ScreenContext::current();
        if (context.isValid()) context.router().go(Paths::session(*sentId));
    };
    // Someone else took the time: it leaves the list with the reload.
    options.afterFailure = [this](const std::exception_ptr &failure) {
        // Only a taken slot is handled specially and answered with true. Clearing the choice first
        // means a following applyLoad has nothing to look up, and the user must pick again.
        const auto refusal = failureOf<RuleViolation>(failure);
        if (!refusal || refusal->refusal() != Refusal::slotTaken) return false;
        setChosen(std::nullopt);
        return true;
    };
    // The action carries its own copies of the repository, note and slot, so edits made while the
    // request is under way do not change what is sent.
    auto request = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), note = m_note, openSlot = *slot,
            sentId]() -> QCoro::Task<> {
            auto sending = repo->requestSession(note, openSlot);
            const SessionView sent = co_await std::move(sending);
            *sentId = sent.session.id;
        },
        std::move(options));
    co_await std::move(request);
}

void RequestSessionScreenState::setChosen(std::optional<OpenSlot> slot)
{
    // An equal slot sends no signal, so a reload that finds the same time causes no updates.
    if (slot == m_chosen) return;
    m_chosen = std::move(slot);
    // The model's selection is updated before the signal, so listeners find both in agreement.
    m_slotDays->setSelected(m_chosen);
    Q_EMIT chosenChanged();
}

void RequestSessionScreenState::setSlotMissing(bool missing)
{
    if (missing == m_slotMissing) return;
    m_slotMissing = missing;
    // The missing-time flag shares the chosen time's signal, while the note's error goes out with
    // formChanged.
    Q_EMIT chosenChanged();
}

void RequestSessionScreenState::setNoteError(const QString &text)
{
    if (text == m_noteError) return;
    m_noteError = text;
    Q_EMIT formChanged();
}
