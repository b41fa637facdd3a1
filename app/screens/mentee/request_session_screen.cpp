#include "screens/mentee/request_session_screen.h"

#include "core/app_scope.h"
#include "format/common_texts.h"
#include "failures.h"
#include "format/formatters.h"
#include "features/record_maps.h"
#include "features/slot_picker.h"
#include "tandrel_repository.h"
#include "format/validators.h"

#include <QSet>
#include <stdexcept>
#include <utility>

namespace {

// Copies of everything the load needs: the state may go away while the answers travel.
QCoro::Task<QVariant> loadRequestData(
    QPointer<TandrelRepository> repo, QString mentorId, Instant now)
{
    if (!repo) throw std::logic_error("RequestSessionScreenState: no repository");
    auto mentorTask = repo->getMentor(mentorId);
    auto slotsTask
        = repo->openSlots(mentorId, now, now.addSecs(RequestSessionScreenState::kLookAheadSeconds));
    auto pendingTask = repo->mySessions(QSet<SessionStatus> { SessionStatus::pending });
    auto all = loadAll3(std::move(mentorTask), std::move(slotsTask), std::move(pendingTask));
    auto [mentor, openSlots, pendingSessions] = co_await std::move(all);

    RequestData data { std::move(mentor), std::move(openSlots), std::nullopt };
    for (const SessionView &view : pendingSessions) {
        if (view.session.mentorId == mentorId) {
            data.pending = view;
            break;
        }
    }
    co_return QVariant::fromValue(data);
}

std::optional<OpenSlot> slotStartingAt(const QList<OpenSlot> &openSlots, const Instant &start)
{
    for (const OpenSlot &openSlot : openSlots)
        if (openSlot.startsAt == start) return openSlot;
    return std::nullopt;
}

bool isRuleViolation(const std::exception_ptr &error)
{
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const RuleViolation &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

RequestSessionScreenState::RequestSessionScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
{
    m_view->setLoader([this] {
        AppScope *scope = AppScope::current();
        const Instant now = scope ? scope->clock().now() : Clock::system().now();
        return loadRequestData(scope ? scope->repo() : nullptr, m_mentorId, now);
    });
    // The data arrives before the view's status says so: the form is ready when it is shown.
    connect(m_view, &AsyncViewState::dataChanged, this, &RequestSessionScreenState::applyLoad);
    connect(m_view, &AsyncViewState::changed, this, [this] {
        // The error view replaces the form; the next data starts a new one.
        if (m_view->hasError() && m_formStarted) {
            m_formStarted = false;
            m_note.clear();
            m_noteError.clear();
            m_errorText.clear();
            m_slotMissing = false;
            m_chosen.reset();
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

QVariant RequestSessionScreenState::atValue() const
{
    return m_at ? QVariant(m_at->toIso()) : QVariant();
}

void RequestSessionScreenState::setAtValue(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString) {
        setAt(std::nullopt);
        return;
    }
    setAt(Instant::tryParse(value.toString()));
}

void RequestSessionScreenState::setSlotSheet(QQmlComponent *component)
{
    if (component == m_slotSheet) return;
    m_slotSheet = component;
    Q_EMIT slotSheetChanged();
}

std::optional<RequestData> RequestSessionScreenState::data() const
{
    if (!m_view->hasData()) return std::nullopt;
    return m_view->data().value<RequestData>();
}

bool RequestSessionScreenState::loadRefused() const
{
    return isRuleViolation(m_view->error());
}

void RequestSessionScreenState::applyLoad()
{
    const auto loaded = data();
    if (!loaded) return;
    if (!m_formStarted) {
        m_formStarted = true;
        setChosen(m_at ? slotStartingAt(loaded->openSlots, *m_at) : std::nullopt);
    } else if (m_chosen) {
        setChosen(slotStartingAt(loaded->openSlots, m_chosen->startsAt));
    }
    Q_EMIT loadChanged();
}

QVariantMap RequestSessionScreenState::mentorPerson() const
{
    const auto loaded = data();
    if (!loaded) return {};
    return toVariant(PersonSummary::fromProfile(loaded->mentor.summary.profile));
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

QVariantList RequestSessionScreenState::openSlotMaps() const
{
    const auto loaded = data();
    return loaded ? toVariantList(loaded->openSlots) : QVariantList();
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

QVariant RequestSessionScreenState::chosenSlotValue() const
{
    return m_chosen ? QVariant(toVariant(*m_chosen)) : QVariant::fromValue(nullptr);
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
    m_note = note;
    Q_EMIT noteChanged();
}

QString RequestSessionScreenState::counterText() const
{
    return QString::number(m_note.size()) + QStringLiteral(" of ") + QString::number(kNoteMaxLength)
        + QStringLiteral(" characters");
}

bool RequestSessionScreenState::counterWarning() const
{
    return m_note.size() >= kCounterWarningFrom;
}

QString RequestSessionScreenState::noteSummary() const
{
    const qsizetype length = m_note.trimmed().size();
    if (length == 0) return QStringLiteral("Not written yet");
    return QString::number(length) + QStringLiteral(" characters");
}

void RequestSessionScreenState::choose(const QVariant &openSlot)
{
    if (const auto picked = openSlotFromVariant(openSlot)) choose(*picked);
}

void RequestSessionScreenState::choose(const OpenSlot &openSlot)
{
    const auto loaded = data();
    if (!loaded) return;
    // The loaded time itself, so the request carries what the backend offered.
    const auto chosen = slotStartingAt(loaded->openSlots, openSlot.startsAt);
    if (!chosen) return;
    setChosen(chosen);
    setSlotMissing(false);
}

void RequestSessionScreenState::viewPending()
{
    const auto loaded = data();
    AppScope *scope = AppScope::current();
    if (!loaded || !loaded->pending || !scope) return;
    scope->router()->go(QStringLiteral("/sessions/") + loaded->pending->session.id);
}

void RequestSessionScreenState::discoverMentors()
{
    if (AppScope *scope = AppScope::current()) scope->router()->go(QStringLiteral("/mentors"));
}

QCoro::Task<> RequestSessionScreenState::chooseInSheet()
{
    const QPointer<AppScope> scope = AppScope::current();
    if (!scope || !m_view->hasData() || hasPending()) co_return;
    const QPointer<RequestSessionScreenState> self(this);
    auto sheet = scope->dialogs().showAdaptiveSheet(
        SheetRequest { QStringLiteral("Choose a time"), m_slotSheet });
    const std::optional<QVariant> picked = co_await std::move(sheet);
    if (!self || !picked) co_return;
    choose(*picked);
}

QCoro::Task<> RequestSessionScreenState::submit()
{
    const QPointer<AppScope> scope = AppScope::current();
    const auto loaded = data();
    if (!scope || !loaded || m_busy || loaded->pending) co_return;
    const QPointer<RequestSessionScreenState> self(this);

    const std::optional<OpenSlot> slot = m_chosen;
    const std::optional<QString> noteProblem = Validators::requestNote(m_note);
    setNoteError(noteProblem.value_or(QString()));
    setSlotMissing(!slot);
    if (noteProblem || !slot) co_return;

    setBusy(true);
    setErrorText(QString());
    const QString firstName = loaded->mentor.summary.profile.firstName();

    std::exception_ptr failure;
    std::optional<SessionView> sent;
    try {
        auto request = scope->repo()->requestSession(m_note, *slot);
        sent = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !scope) co_return;

    if (sent) {
        scope->messages().showMessage(
            QStringLiteral("Request sent to ") + firstName + QStringLiteral("."));
        scope->router()->go(QStringLiteral("/sessions/") + sent->session.id);
        if (!self) co_return;
    } else if (isRuleViolation(failure)) {
        const QString message = friendlyError(failure);
        setErrorText(message);
        // Someone else took the time: it leaves the list with the reload.
        if (message.contains(QStringLiteral("just booked"))) {
            setChosen(std::nullopt);
            auto reload = m_view->reload();
            co_await std::move(reload);
            if (!self) co_return;
        }
    } else {
        setErrorText(friendlyError(failure));
    }
    setBusy(false);
}

void RequestSessionScreenState::setChosen(std::optional<OpenSlot> slot)
{
    if (slot == m_chosen) return;
    m_chosen = std::move(slot);
    Q_EMIT chosenChanged();
}

void RequestSessionScreenState::setSlotMissing(bool missing)
{
    if (missing == m_slotMissing) return;
    m_slotMissing = missing;
    Q_EMIT chosenChanged();
}

void RequestSessionScreenState::setBusy(bool busy)
{
    if (busy == m_busy) return;
    m_busy = busy;
    Q_EMIT formChanged();
}

void RequestSessionScreenState::setErrorText(const QString &text)
{
    if (text == m_errorText) return;
    m_errorText = text;
    Q_EMIT formChanged();
}

void RequestSessionScreenState::setNoteError(const QString &text)
{
    if (text == m_noteError) return;
    m_noteError = text;
    Q_EMIT formChanged();
}
