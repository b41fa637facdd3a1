/*
 * Loads a mentor, the user's pending sessions and the open times in one coroutine, then spreads
 * the result over the list models and announces it with four signals. Most text getters keep no
 * copy: they read the view's loaded data on each call and return an empty or neutral value while
 * there is none. The actions build a path from the mentor id or the loaded data and hand it to the
 * router of the current screen context, doing nothing when that context is invalid.
 */
#include "screens/mentee/mentor_profile_screen.h"

#include "core/screen_context.h"
#include "failures.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "format/safe_link.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "sast_time.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <QSet>
#include <QUrl>
#include <algorithm>

namespace {

// The repository handle and the id are taken by value because a coroutine outlives the call that
// started it; a reference parameter could dangle after the co_await.
QCoro::Task<MentorProfileData> loadProfile(RepositoryHandle repo, QString mentorId, Instant now)
{
    // All three tasks are created before the single co_await, so they are awaited together and not
    // one after the other.
    auto detailTask = repo->getMentor(mentorId);
    auto pendingTask = repo->mySessions(QSet<SessionStatus> { SessionStatus::pending });
    auto slotsTask
        = repo->openSlots(mentorId, now, now.addSecs(MentorProfileScreenState::kSlotWindowSeconds));
    auto all = loadAll3(std::move(detailTask), std::move(pendingTask), std::move(slotsTask));
    auto [detail, pending, slots] = co_await std::move(all);

    MentorProfileData data;
    data.detail = std::move(detail);
    // The query returns pending sessions with all mentors, so the one for this mentor is picked
    // here. If there are several, the first in the repository's order wins; with none,
    // pendingRequest stays empty.
    const auto mine = std::find_if(pending.cbegin(), pending.cend(),
        [&](const SessionView &view) { return view.session.mentorId == mentorId; });
    if (mine != pending.cend()) data.pendingRequest = *mine;
    data.openSlots = std::move(slots);
    co_return data;
}

QString timeRange(const LocalTime &start, const LocalTime &end)
{
    // U+2013 is the en dash, written as a code point so the result does not depend on the source
    // file's encoding.
    return start.toString() + QChar(0x2013) + end.toString();
}

} // namespace

MentorProfileScreenState::MentorProfileScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_domains(new DomainModel(this))
    , m_reviews(new ReviewModel(this))
    , m_nextSlots(new OpenSlotModel(this))
    , m_facts(new IconTextModel(this))
    , m_weekRows(new WeekdayTimesModel(this))
{
    // The id is read when the loader runs, not when it is set, so mentorId has to be assigned
    // before the load starts. setMentorId itself only announces the change and loads nothing.
    m_view->setLoader([this] {
        const ScreenContext context = ScreenContext::current();
        // One "now" for the whole load.
        return loadProfile(
            context.repoPointer(), m_mentorId, context.clockOrSystem().now().toUtc());
    });
    m_view->onLoaded<MentorProfileData>(
        this, [this](const MentorProfileData &loaded) { showLoaded(loaded); });
    // unavailable and its message are computed from the view's error, which showLoaded never sees,
    // so they need the view's own change signal.
    connect(m_view, &AsyncViewState::changed, this, &MentorProfileScreenState::refusalChanged);
}

void MentorProfileScreenState::showLoaded(const MentorProfileData &loaded)
{
    // The models are filled before any signal goes out, because hasFacts, hasDomains, reviewCount,
    // hasNextSlots and hasWeekRows read them. With the signals first, bindings would pick up the
    // previous load's values and not be told again.
    m_domains->setRows(loaded.detail.summary.domains);
    m_reviews->setReviews(loaded.detail.recentFeedback);
    m_nextSlots->setRows(loaded.openSlots.mid(0, kShownSlots));
    m_facts->setRows(factsOf(loaded.detail.summary.profile));
    m_weekRows->setRows(weekTimesOf(loaded.detail.slots));
    Q_EMIT headerChanged();
    Q_EMIT aboutChanged();
    Q_EMIT bookingChanged();
    Q_EMIT weekChanged();
}

void MentorProfileScreenState::setMentorId(const QString &id)
{
    if (id == m_mentorId) return;
    m_mentorId = id;
    Q_EMIT mentorIdChanged();
}

bool MentorProfileScreenState::unavailable() const
{
    // Only a rule violation counts as unavailable. Other failures give false here and are left to
    // the view's ordinary error state.
    return failureOf<RuleViolation>(m_view->error()).has_value();
}

QString MentorProfileScreenState::unavailableMessage() const
{
    if (!unavailable()) return {};
    return m_view->errorText() + QStringLiteral(" Browse other mentors in the same areas.");
}

QString MentorProfileScreenState::name() const
{
    const auto loaded = data();
    return loaded ? loaded->detail.summary.profile.name : QString();
}

QString MentorProfileScreenState::firstName() const
{
    const auto loaded = data();
    return loaded ? loaded->detail.summary.profile.firstName() : QString();
}

PersonItem MentorProfileScreenState::person() const
{
    const auto loaded = data();
    if (!loaded) return {};
    return PersonItem(PersonSummary::fromProfile(loaded->detail.summary.profile));
}

QString MentorProfileScreenState::roleLine() const
{
    const auto loaded = data();
    return loaded ? ::roleLine(loaded->detail.summary.profile) : QString();
}

QVariant MentorProfileScreenState::average() const
{
    const auto loaded = data();
    // Covers both "not loaded" and "no ratings": either gives an invalid QVariant, which QML sees
    // as undefined.
    if (!loaded || !loaded->detail.summary.averageRating) return {};
    return *loaded->detail.summary.averageRating;
}

int MentorProfileScreenState::ratingCount() const
{
    const auto loaded = data();
    return loaded ? int(loaded->detail.summary.ratingCount) : 0;
}

QList<IconText> MentorProfileScreenState::factsOf(const Profile &profile)
{
    QList<IconText> facts;
    // Only presence is tested, so a stored 0 still produces a line, whereas company and province
    // must also be non-empty.
    if (profile.experienceYears)
        facts.append({ QStringLiteral("work"),
            plural(*profile.experienceYears, QStringLiteral("year"))
                + QStringLiteral(" of experience") });
    if (profile.company && !profile.company->isEmpty())
        facts.append({ QStringLiteral("apartment"), *profile.company });
    if (profile.province && !profile.province->isEmpty())
        facts.append({ QStringLiteral("location_on"), *profile.province });
    return facts;
}

QString MentorProfileScreenState::linkedinUrl() const
{
    const auto loaded = data();
    if (!loaded) return {};
    // The stored address passes through safeWebLink before it is shown or opened; openLinkedin
    // uses this same getter, so both see the same result.
    const std::optional<QUrl> link = safeWebLink(loaded->detail.summary.profile.linkedinUrl);
    return link ? link->toString(QUrl::FullyEncoded) : QString();
}

QString MentorProfileScreenState::bioText() const
{
    const auto loaded = data();
    const QString bio = loaded ? loaded->detail.summary.profile.bio.value_or(QString()) : QString();
    // The placeholder also stands in before the first load. hasBio is what tells a real bio from
    // this sentence.
    return bio.isEmpty() ? QStringLiteral("This mentor has not written a bio yet.") : bio;
}

bool MentorProfileScreenState::hasBio() const
{
    const auto loaded = data();
    return loaded && !loaded->detail.summary.profile.bio.value_or(QString()).isEmpty();
}

bool MentorProfileScreenState::hasPending() const
{
    const auto loaded = data();
    return loaded && loaded->pendingRequest.has_value();
}

QString MentorProfileScreenState::pendingMessage() const
{
    const auto loaded = data();
    if (!loaded || !loaded->pendingRequest) return {};
    const QString first = firstName();
    // A pending session may lack a scheduled time, in which case the message leaves the time out.
    const std::optional<Instant> start = loaded->pendingRequest->session.scheduledAt;
    if (start)
        return QStringLiteral("You asked ") + first + QStringLiteral(" for ")
            + Sast::dateTime(*start)
            + QStringLiteral(". You can send another request once they reply.");
    return QStringLiteral("You have a pending request with ") + first
        + QStringLiteral(". You can send another request once they reply.");
}

QString MentorProfileScreenState::noSlotsText() const
{
    return QStringLiteral("No open times in the next two weeks. ") + firstName()
        + QStringLiteral(" may add more soon.");
}

QString MentorProfileScreenState::slotsCaption() const
{
    return hasPending()
        ? QStringLiteral("Times open up again once your pending request is answered.")
        : QStringLiteral("Tap a time to request it. SAST.");
}

QString MentorProfileScreenState::moreSlotsText() const
{
    const auto loaded = data();
    if (!loaded) return {};
    // Counts what the shown list cut off: 9 open times with 6 shown leave 3, and 6 or fewer leave
    // nothing to say.
    const qsizetype rest = loaded->openSlots.size() - kShownSlots;
    if (rest <= 0) return {};
    return plural(rest, QStringLiteral("more time")) + QStringLiteral(" in the next two weeks");
}

QList<WeekdayTimes> MentorProfileScreenState::weekTimesOf(const QList<AvailabilitySlot> &slots)
{
    if (slots.isEmpty()) return {};
    static const char *const names[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    QList<WeekdayTimes> rows;
    // Days are numbered from Sunday as 0, which is also the index into names; listing 0 last puts
    // Monday first. A day without slots still gets its row, with an empty list of times.
    for (const int weekday : { 1, 2, 3, 4, 5, 6, 0 }) {
        QStringList times;
        for (const AvailabilitySlot &slot : slots)
            if (slot.dayOfWeek == weekday) times.append(timeRange(slot.startTime, slot.endTime));
        rows.append({ QString::fromLatin1(names[weekday]), times });
    }
    return rows;
}

QStringList MentorProfileScreenState::awayOn() const
{
    const auto loaded = data();
    // Without weekly slots there are no week rows either, so cancelled times are left out even if
    // overrides exist.
    if (!loaded || loaded->detail.slots.isEmpty()) return {};
    // The day comes from the Sast helper and the context's clock, not from the device's local
    // date. An exception dated today is still listed.
    const QDate today = Sast::today(ScreenContext::current().clockOrSystem());
    QList<AvailabilityOverride> away;
    for (const AvailabilityOverride &exception : loaded->detail.overrides)
        if (exception.isCancelled && exception.date >= today) away.append(exception);
    // The sort is stable and compares dates only, so several exceptions on one day keep their
    // loaded order. It has to precede the cut to kShownAway, which then keeps the four earliest.
    std::stable_sort(
        away.begin(), away.end(), [](const AvailabilityOverride &a, const AvailabilityOverride &b) {
            return a.date < b.date;
        });
    QStringList texts;
    for (const AvailabilityOverride &exception : away.mid(0, kShownAway))
        texts.append(Sast::calendarDate(exception.date) + QStringLiteral(", ")
            + timeRange(exception.startTime, exception.endTime));
    return texts;
}

void MentorProfileScreenState::requestSession()
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().push(Paths::requestSession(m_mentorId));
}

void MentorProfileScreenState::requestAt(const QString &startsAt)
{
    const ScreenContext context = ScreenContext::current();
    // While a request waits for an answer no new time is offered.
    if (!context.isValid() || hasPending()) return;
    // Text that does not parse is ignored without a message. A parsed start is written back as
    // UTC, so the path has one form whatever offset the text carried.
    const std::optional<Instant> start = Instant::tryParse(startsAt);
    if (!start) return;
    context.router().push(Paths::requestSessionAt(m_mentorId, start->toUtc().toIso()));
}

void MentorProfileScreenState::viewRequest()
{
    const ScreenContext context = ScreenContext::current();
    const auto loaded = data();
    if (!context.isValid() || !loaded || !loaded->pendingRequest) return;
    context.router().push(Paths::session(loaded->pendingRequest->session.id));
}

void MentorProfileScreenState::discoverMentors()
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().go(Paths::mentors());
}

void MentorProfileScreenState::openLinkedin()
{
    const QString link = linkedinUrl();
    if (link.isEmpty()) return;
    // The link was produced fully encoded, so strict parsing accepts it without trying to repair
    // it.
    ScreenContext::current().openExternally(QUrl(link, QUrl::StrictMode));
}
