// Mentor discovery, open slots and mentors' availability in the demo backend.
#include "mock/mock_tandrel_repository.h"

#include "failures.h"
#include "refusal_texts.h"
#include "shared_sentences.h"

#include <QSet>
#include <algorithm>
#include <array>

namespace {

// Limits only the written reviews getMentor returns; the average and the rating count in the
// summary still cover every mentee rating.
constexpr int kMaxReviews = 10;

// A pending request already holds its time, so a slot leaves the open list as soon as someone asks
// for it. The scheduledAt test also lets _discoveryIndex dereference the start once this returns
// true.
bool isBusy(const Session &session)
{
    return session.scheduledAt.has_value()
        && (session.status == SessionStatus::pending || session.status == SessionStatus::confirmed
            || session.status == SessionStatus::inProgress);
}

// Narrower than isBusy: a pending request hides a slot from mentees but does not stop the mentor
// from cancelling that time.
bool blocksCancellation(SessionStatus status)
{
    return status == SessionStatus::confirmed || status == SessionStatus::inProgress;
}

} // namespace

// The collections discovery reads, grouped by mentor once per call: listing every mentor
// with open slots and ratings must not scan the sessions or the feedback once per mentor.
struct MockTandrelRepository::DiscoveryIndex
{
    // One mentor's busy sessions sorted by start, with the latest end among the first k of
    // them, so "does any session overlap this time" is a single binary search.
    struct BusyTimes
    {
        // Runs parallel to latestEnds: entry k of both lists belongs to the same session, so they
        // must be appended to together.
        QList<Instant> starts;
        // A running maximum, because a long early session can outlast later ones. Sessions
        // 09:00–12:00 and 10:00–10:30 give 12:00, 12:00, so a slot at 11:00 still meets the first
        // session.
        QList<Instant> latestEnds;

        // Some session starts before `end` and ends after `start`.
        bool overlaps(const Instant &start, const Instant &end) const
        {
            // The number of sessions that start strictly before `end`. A session starting exactly
            // when the slot ends is not counted, so back-to-back times do not clash.
            const auto startingBefore
                = std::lower_bound(starts.cbegin(), starts.cend(), end) - starts.cbegin();
            // The count is tested first because zero would index position -1. The strict
            // comparison lets a slot start at the moment a session ends.
            return startingBefore > 0 && latestEnds.at(startingBefore - 1) > start;
        }
    };

    QHash<QString, QList<AvailabilitySlot>> slots; // stored order
    QHash<QString, QList<AvailabilityOverride>> overrides; // stored order
    QHash<QString, BusyTimes> busy;
    QHash<QString, QList<Feedback>> menteeFeedback; // stored order
    QHash<QString, QStringList> domainIds; // profile id → tagged interest-area ids
    // A list rather than one position, so entries in domains that share an id are all found.
    QHash<QString, QList<qsizetype>> domainPositions; // interest-area id → positions in domains
};

// With an id, the per-mentor groups hold that mentor only; without one they hold everybody.
// Callers that need one mentor pass the id to avoid copying the rest.
MockTandrelRepository::DiscoveryIndex MockTandrelRepository::_discoveryIndex(
    const std::optional<QString> &mentorId) const
{
    const auto wanted = [&](const QString &id) { return !mentorId || *mentorId == id; };
    DiscoveryIndex index;

    for (const AvailabilitySlot &slot : m_data.slots)
        if (wanted(slot.mentorId)) index.slots[slot.mentorId].append(slot);
    for (const AvailabilityOverride &o : m_data.overrides)
        if (wanted(o.mentorId)) index.overrides[o.mentorId].append(o);

    // Busy times, and for the ratings each session's mentor and mentee (the first session
    // with an id is the one that counts, as in every look-up by id).
    QHash<QString, QList<std::pair<Instant, Instant>>> busyTimes;
    // Filled for all sessions, not just the wanted mentor's; the filter is applied later, when
    // feedback is matched to its session.
    QHash<QString, std::pair<QString, QString>> participants; // session id → mentor, mentee
    for (const Session &s : m_data.sessions) {
        // QHash::insert replaces an existing value, so without this test the last session with a
        // repeated id would win instead of the first.
        if (!participants.contains(s.id)) participants.insert(s.id, { s.mentorId, s.menteeId });
        // Relies on endsAt() having a value whenever scheduledAt does, since the end is
        // dereferenced unchecked.
        if (wanted(s.mentorId) && isBusy(s))
            busyTimes[s.mentorId].append({ *s.scheduledAt, *s.endsAt() });
    }
    for (auto it = busyTimes.begin(); it != busyTimes.end(); ++it) {
        auto &times = it.value();
        // Both the binary search and the running maximum need ascending starts. The order among
        // equal starts does not matter, because lower_bound counts all of them or none.
        std::sort(times.begin(), times.end(),
            [](const auto &a, const auto &b) { return a.first < b.first; });
        DiscoveryIndex::BusyTimes &busy = index.busy[it.key()];
        busy.starts.reserve(times.size());
        busy.latestEnds.reserve(times.size());
        for (const auto &[start, end] : std::as_const(times)) {
            busy.starts.append(start);
            // Carries the largest end so far forward, which keeps latestEnds from ever decreasing.
            busy.latestEnds.append(
                busy.latestEnds.isEmpty() ? end : std::max(busy.latestEnds.last(), end));
        }
    }

    // Only the mentee's rating of a session speaks about the mentor; the mentor's own
    // rating of the same session never counts.
    for (const Feedback &f : m_data.feedback) {
        // Feedback whose session is not found is left out, as there is no mentor to credit it to.
        const auto session = participants.constFind(f.sessionId);
        if (session == participants.cend()) continue;
        const auto &[sessionMentor, sessionMentee] = session.value();
        if (wanted(sessionMentor) && f.reviewerId == sessionMentee)
            index.menteeFeedback[sessionMentor].append(f);
    }

    for (const ProfileDomain &pd : m_data.profileDomains)
        if (wanted(pd.profileId)) index.domainIds[pd.profileId].append(pd.domainId);
    // Built for the whole list of areas even when one mentor is asked for, because positions do
    // not depend on the mentor.
    for (qsizetype i = 0; i < m_data.domains.size(); ++i)
        index.domainPositions[m_data.domains.at(i).id].append(i);
    return index;
}

QList<Domain> MockTandrelRepository::_domainsOf(
    const DiscoveryIndex &index, const QString &profileId) const
{
    // The same answer as _domainsOf(profileId): each tagged area once, in the order of domains.
    QSet<qsizetype> positions;
    // An id that matches no area adds nothing, and the set absorbs areas tagged twice.
    for (const QString &domainId : index.domainIds.value(profileId))
        for (qsizetype position : index.domainPositions.value(domainId))
            positions.insert(position);
    QList<qsizetype> ordered(positions.cbegin(), positions.cend());
    // QSet iterates in no fixed order, so sorting the positions is what restores the order of
    // domains. Tags found at positions 4, 1 and 4 come out as 1, 4.
    std::sort(ordered.begin(), ordered.end());
    QList<Domain> out;
    out.reserve(ordered.size());
    for (qsizetype position : std::as_const(ordered))
        out.append(m_data.domains.at(position));
    return out;
}

// Works in two passes: first it turns weekly slots and extra overrides into dated times, then it
// drops those that are past, too late or taken. The index must have been built for this mentor or
// for everybody, otherwise the result is empty.
QList<OpenSlot> MockTandrelRepository::_openSlots(const DiscoveryIndex &index,
    const QString &mentorId, const Instant &from, const Instant &to) const
{
    // Read once, so the choice of the first day and the filter further down use the same moment.
    const Instant now = _now();

    std::array<QList<AvailabilitySlot>, 7> weeklyByWeekday;
    // The range test keeps the index inside the seven-element array; a slot with another weekday
    // number is silently ignored.
    for (const AvailabilitySlot &slot : index.slots.value(mentorId))
        if (slot.dayOfWeek >= 0 && slot.dayOfWeek < 7) weeklyByWeekday[slot.dayOfWeek].append(slot);

    // A cancellation is matched by date and start alone. Its end time is not compared, so it
    // removes the whole weekly slot even when the ends differ.
    QSet<std::pair<QDate, LocalTime>> cancelledStarts;
    QHash<QDate, QList<AvailabilityOverride>> extrasByDate;
    for (const AvailabilityOverride &o : index.overrides.value(mentorId)) {
        if (o.isCancelled)
            cancelledStarts.insert({ o.date, o.startTime });
        else
            extrasByDate[o.date].append(o);
    }

    QList<OpenSlot> gathered;
    // The last day visited is the SAST date of `to`. Times that start before now are never
    // bookable, so the walk starts no earlier than the day before now, whatever `from` says.
    const QDate lastDay = Sast::dateOf(to);
    // With `from` on 10 March and now on 20 March, the walk begins on 19 March. If `to` falls on a
    // date before the first day, the loop does not run and the result is empty.
    for (QDate day = Sast::dateOf(std::max(from, now.addDays(-1))); day <= lastDay;
         day = day.addDays(1)) {
        // _weekday must number the days as dayOfWeek does and stay within 0 to 6, since its result
        // indexes the array directly.
        for (const AvailabilitySlot &slot : weeklyByWeekday[_weekday(day)]) {
            if (cancelledStarts.contains({ day, slot.startTime })) continue;
            // A blocked date takes out that single day; the slot stays open in other weeks.
            if (slot.blockedDate && *slot.blockedDate == day) continue;
            OpenSlot open;
            open.mentorId = mentorId;
            open.startsAt = Sast::instantAt(day, slot.startTime);
            // Start and end are placed on the same date, so a slot cannot run past midnight.
            open.endsAt = Sast::instantAt(day, slot.endTime);
            open.slotId = slot.id;
            gathered.append(open);
        }
        // Cancellations and blocked dates are not applied to extras; only the time and busy
        // filters below can remove them. An extra is identified by overrideId instead of slotId.
        for (const AvailabilityOverride &o : extrasByDate.value(day)) {
            OpenSlot open;
            open.mentorId = mentorId;
            open.startsAt = Sast::instantAt(day, o.startTime);
            open.endsAt = Sast::instantAt(day, o.endTime);
            open.overrideId = o.id;
            open.isExtra = true;
            gathered.append(open);
        }
    }

    // A mentor without busy sessions has no entry, and the default value with empty lists overlaps
    // nothing.
    const DiscoveryIndex::BusyTimes busy = index.busy.value(mentorId);
    QList<OpenSlot> open;
    for (const OpenSlot &slot : std::as_const(gathered)) {
        // A slot starting exactly now is dropped and one starting exactly at `to` is kept. Only
        // the start is tested, so a kept slot may end after `to`.
        if (slot.startsAt <= now || slot.startsAt > to) continue;
        // Any overlap removes the whole slot; the free remainder is not offered as a shorter one.
        if (busy.overlaps(slot.startsAt, slot.endsAt)) continue;
        open.append(slot);
    }
    // The stable sort keeps weekly slots ahead of extras that start at the same time, as they were
    // gathered.
    std::stable_sort(open.begin(), open.end(),
        [](const OpenSlot &a, const OpenSlot &b) { return a.startsAt < b.startsAt; });
    return open;
}

// Builds a fresh index on each call, which suits a single mentor. Code that loops over mentors
// should build one index and use the overload above.
QList<OpenSlot> MockTandrelRepository::_openSlots(
    const QString &mentorId, const Instant &from, const Instant &to) const
{
    return _openSlots(_discoveryIndex(mentorId), mentorId, from, to);
}

// The index must cover this profile; with one built for another mentor, the areas, ratings and
// open slots would all come out empty.
MentorSummary MockTandrelRepository::_summary(
    const Profile &profile, const DiscoveryIndex &index) const
{
    MentorSummary summary;
    summary.profile = profile.asPublicMentor();
    summary.domains = _domainsOf(index, profile.id);
    const QList<Feedback> ratings = index.menteeFeedback.value(profile.id);
    QList<qint64> values;
    values.reserve(ratings.size());
    for (const Feedback &f : ratings)
        values.append(f.rating);
    summary.averageRating = _averageOf(values);
    summary.ratingCount = values.size();
    const Instant now = _now();
    // A rolling seven days from now, not a calendar week. Going through _openSlots keeps this
    // count under the same rules as the list mentees see.
    summary.openSlotsThisWeek = _openSlots(index, profile.id, now, now.addDays(7)).size();
    return summary;
}

MentorSummary MockTandrelRepository::_summary(const Profile &profile) const
{
    return _summary(profile, _discoveryIndex(profile.id));
}

// Mentors whose mentees have left no rating have no key in the result.
QHash<QString, QList<Feedback>> MockTandrelRepository::_menteeFeedbackByMentor() const
{
    return _discoveryIndex().menteeFeedback;
}

QList<Feedback> MockTandrelRepository::_menteeFeedbackFor(const QString &mentorId) const
{
    return _discoveryIndex(mentorId).menteeFeedback.value(mentorId);
}

// Uses the same ratings and the same rounding as _summary, so the two averages agree.
std::optional<double> MockTandrelRepository::_averageRating(const QString &mentorId) const
{
    QList<qint64> values;
    for (const Feedback &f : _menteeFeedbackFor(mentorId))
        values.append(f.rating);
    return _averageOf(values);
}

// No ratings gives nullopt, which keeps "not rated yet" distinct from a real average of zero.
std::optional<double> MockTandrelRepository::_averageOf(const QList<qint64> &ratings)
{
    if (ratings.isEmpty()) return std::nullopt;
    qint64 sum = 0;
    for (qint64 rating : ratings)
        sum += rating;
    // Tenths rounded half away from zero in integers: floating division could land a hair
    // below an exact half and round it the wrong way.
    const qint64 count = ratings.size();
    const qint64 scaled = 10 * sum;
    // Adding half the divisor before dividing rounds to the nearest tenth. Ratings summing to 17
    // over 4 give scaled 170, then (340 + 4) / 8 = 43, so 4.3. The sign is taken off first because
    // integer division truncates toward zero, which would round negatives differently.
    const qint64 magnitude = (2 * (scaled < 0 ? -scaled : scaled) + count) / (2 * count);
    const qint64 tenths = scaled < 0 ? -magnitude : magnitude;
    return double(tenths) / 10.0;
}

// Mentor, date and start together act as the key. It does no checks of its own, so addOverride has
// to validate the time range and the conflicts first.
AvailabilityOverride MockTandrelRepository::_upsertOverride(const QString &mentorId,
    const QDate &day, const LocalTime &start, const LocalTime &end, bool cancelled)
{
    for (AvailabilityOverride &o : m_data.overrides) {
        if (o.mentorId == mentorId && o.date == day && o.startTime == start) {
            // One exception per date and start: a repeat updates it in place, end included,
            // so the mentor gets the time they just asked for.
            o.isCancelled = cancelled;
            // The id and createdAt keep their first values, so a repeat can turn a cancellation
            // into an extra, or back, under the same id.
            o.endTime = end;
            return o;
        }
    }
    AvailabilityOverride created;
    created.id = _newId(QStringLiteral("b2000000"));
    created.mentorId = mentorId;
    created.date = day;
    created.startTime = start;
    created.endTime = end;
    created.isCancelled = cancelled;
    created.createdAt = _now();
    m_data.overrides.append(created);
    return created;
}

// --- operations ------------------------------------------------------------------------

QCoro::Task<Page<MentorSummary>> MockTandrelRepository::listMentors(
    QStringList domainIds, bool onlyOpen, int page, std::optional<QString> search)
{
    return _call([this, domainIds, onlyOpen, page, search] {
        Page<MentorSummary> result;
        result.pageSize = kMentorPageSize;
        // Returns before page and total are assigned, so only pageSize is set on this path.
        if (m_scenario == MockScenario::empty) return result;

        // A missing or blank search becomes an empty term, which matches everyone.
        const QString term = search.value_or(QString()).trimmed().toLower();
        const auto matches = [&](const Profile &p) {
            if (term.isEmpty()) return true;
            // The term is looked for as one piece of text, not word by word, and a hit in any one
            // of the four fields is enough.
            return p.name.toLower().contains(term)
                || p.bio.value_or(QString()).toLower().contains(term)
                || p.jobTitle.value_or(QString()).toLower().contains(term)
                || p.company.value_or(QString()).toLower().contains(term);
        };
        const QSet<QString> wantedDomains(domainIds.cbegin(), domainIds.cend());
        const DiscoveryIndex index = _discoveryIndex();

        QList<MentorSummary> summaries;
        for (const Profile &p : m_data.profiles) {
            // These cheap tests come first, so no summary is built for a profile that cannot be
            // listed.
            if (p.role != UserRole::mentor || p.status != ProfileStatus::active || !matches(p))
                continue;
            MentorSummary summary = _summary(p, index);
            // One shared area is enough to match; an empty filter lets everyone through.
            if (!wantedDomains.isEmpty()
                && std::none_of(summary.domains.cbegin(), summary.domains.cend(),
                    [&](const Domain &d) { return wantedDomains.contains(d.id); }))
                continue;
            // Judged on the next seven days only: a mentor whose first open slot is eight days
            // away is left out.
            if (onlyOpen && summary.openSlotsThisWeek < 1) continue;
            summaries.append(std::move(summary));
        }
        std::stable_sort(
            summaries.begin(), summaries.end(), [](const MentorSummary &a, const MentorSummary &b) {
                return a.profile.name < b.profile.name;
            });

        result.page = page;
        // Counted after filtering and before paging, so it is the number of matches and not the
        // size of this page.
        result.total = summaries.size();
        // Pages count from 1, and the 64-bit arithmetic keeps a huge page number from overflowing.
        // With a page size of 20 and 45 matches, page 2 would cover positions 20 to 39. Page zero,
        // a negative page or one past the end yields no items.
        const qint64 first = std::max<qint64>(0, (qint64(page) - 1) * kMentorPageSize);
        const qint64 last = std::min<qint64>(qint64(page) * kMentorPageSize, result.total);
        for (qint64 i = first; i < last; ++i)
            result.items.append(summaries.at(i));
        return result;
    });
}

QCoro::Task<MentorDetail> MockTandrelRepository::getMentor(QString mentorId)
{
    return _call([this, mentorId] {
        const auto found = std::find_if(m_data.profiles.cbegin(), m_data.profiles.cend(),
            [&](const Profile &p) { return p.id == mentorId; });
        // An unknown id, a profile that is not a mentor and an inactive mentor all get the same
        // refusal.
        if (found == m_data.profiles.cend() || found->role != UserRole::mentor
            || found->status != ProfileStatus::active)
            throw RuleViolation(Refusal::mentorUnavailable);

        const DiscoveryIndex index = _discoveryIndex(mentorId);
        MentorDetail detail;
        detail.summary = _summary(*found, index);

        // These are the weekly slots as stored, not reduced by bookings, cancellations or blocked
        // dates.
        detail.slots = index.slots.value(mentorId);
        std::stable_sort(detail.slots.begin(), detail.slots.end(),
            [](const AvailabilitySlot &a, const AvailabilitySlot &b) {
                if (a.dayOfWeek != b.dayOfWeek) return a.dayOfWeek < b.dayOfWeek;
                return a.startTime < b.startTime;
            });
        detail.overrides = index.overrides.value(mentorId);

        // Stands in for a missing createdAt, so undated reviews sort as if written now. It is read
        // once because a clock moving during the sort would make the comparison inconsistent.
        const Instant now = _now();
        QList<Feedback> reviews;
        // Ratings without text are skipped here but still count towards the average.
        for (const Feedback &f : index.menteeFeedback.value(mentorId))
            if (f.comment && !f.comment->trimmed().isEmpty()) reviews.append(f);
        std::stable_sort(reviews.begin(), reviews.end(), [&](const Feedback &a, const Feedback &b) {
            return a.createdAt.value_or(now) > b.createdAt.value_or(now);
        });
        // QList::first needs a length no greater than the list, hence the minimum: with 3 reviews
        // it takes 3, with 25 it takes 10.
        for (const Feedback &f : reviews.first(std::min<qsizetype>(kMaxReviews, reviews.size()))) {
            FeedbackView view;
            view.rating = f.rating;
            view.comment = f.comment;
            // Only the reviewer's first name goes into the view; the reviewer id and the full name
            // are left out.
            view.reviewerFirstName = firstNameOf(_profile(f.reviewerId).name);
            view.createdAt = f.createdAt;
            detail.recentFeedback.append(view);
        }
        return detail;
    });
}

QCoro::Task<QList<OpenSlot>> MockTandrelRepository::openSlots(
    QString mentorId, Instant from, Instant to)
{
    // Builds the index for this mentor alone; an id with no slots and no extras gives an empty
    // list, not a refusal.
    return _list([this, mentorId, from, to] { return _openSlots(mentorId, from, to); });
}

QCoro::Task<QList<AvailabilitySlot>> MockTandrelRepository::myAvailability()
{
    return _list([this] {
        const Profile me = _requireRole(UserRole::mentor);
        QList<AvailabilitySlot> mine;
        for (const AvailabilitySlot &slot : m_data.slots)
            if (slot.mentorId == me.id) mine.append(slot);
        // The same weekday and start order as in getMentor, so mentor and mentee see the slots
        // alike.
        std::stable_sort(
            mine.begin(), mine.end(), [](const AvailabilitySlot &a, const AvailabilitySlot &b) {
                if (a.dayOfWeek != b.dayOfWeek) return a.dayOfWeek < b.dayOfWeek;
                return a.startTime < b.startTime;
            });
        return mine;
    });
}

QCoro::Task<AvailabilitySlot> MockTandrelRepository::addRecurringSlot(RecurringSlotInput input)
{
    return _call([this, input] {
        const Profile me = _requireRole(UserRole::mentor);
        // Equal times are refused too, so a stored slot has a positive length and ends on the day
        // it starts.
        if (input.endTime.minutesOfDay() <= input.startTime.minutesOfDay())
            failConstraint(QStringLiteral("chk_slots_time_order"));
        // Only the weekday and start are compared, not the end, and a slot with a blocked date
        // does not count as a duplicate.
        for (const AvailabilitySlot &slot : std::as_const(m_data.slots)) {
            if (slot.mentorId == me.id && slot.isRecurring && !slot.blockedDate
                && slot.dayOfWeek == input.dayOfWeek && slot.startTime == input.startTime)
                failConstraint(QStringLiteral("uq_recurring_slot"));
        }
        AvailabilitySlot slot;
        slot.id = _newId(QStringLiteral("b1000000"));
        slot.mentorId = me.id;
        slot.dayOfWeek = input.dayOfWeek;
        slot.startTime = input.startTime;
        slot.endTime = input.endTime;
        slot.isRecurring = true;
        slot.createdAt = _now();
        m_data.slots.append(slot);
        return slot;
    });
}

QCoro::Task<> MockTandrelRepository::removeRecurringSlot(QString slotId)
{
    return _call([this, slotId] {
        const Profile me = _requireRole(UserRole::mentor);
        // The owner must match as well as the id. An unknown id or another mentor's slot removes
        // nothing and raises no error, so repeating the call is harmless.
        m_data.slots.removeIf([&](const AvailabilitySlot &slot) {
            return slot.id == slotId && slot.mentorId == me.id;
        });
    });
}

QCoro::Task<QList<AvailabilityOverride>> MockTandrelRepository::myOverrides()
{
    return _list([this] {
        const Profile me = _requireRole(UserRole::mentor);
        QList<AvailabilityOverride> mine;
        for (const AvailabilityOverride &o : m_data.overrides)
            if (o.mentorId == me.id) mine.append(o);
        // Sorted by date alone; overrides on the same date keep their stored order.
        std::stable_sort(mine.begin(), mine.end(),
            [](const AvailabilityOverride &a, const AvailabilityOverride &b) {
                return a.date < b.date;
            });
        return mine;
    });
}

QCoro::Task<AvailabilityOverride> MockTandrelRepository::addOverride(OverrideInput input)
{
    return _call([this, input] {
        const Profile me = _requireRole(
            UserRole::mentor, sharedSentence(SharedSentence::onlyMentorsChangeAvailability));
        // Checked before anything else uses the times, so the cancellation window below is never
        // empty.
        if (input.startTime.minutesOfDay() >= input.endTime.minutesOfDay())
            failWith(Refusal::invalidTimeRange);
        const QDate day = input.date;
        if (input.isCancelled) {
            // Only booked time blocks a cancellation: pending requests can still be declined,
            // and a session that began earlier is not in the removed time.
            const Instant windowStart = Sast::instantAt(day, input.startTime);
            const Instant windowEnd = Sast::instantAt(day, input.endTime);
            // The window includes its start and excludes its end. When cancelling 09:00–10:00, a
            // confirmed session at 09:00 blocks it and one at 10:00 does not.
            for (const Session &s : std::as_const(m_data.sessions)) {
                if (s.mentorId == me.id && blocksCancellation(s.status) && s.scheduledAt
                    && *s.scheduledAt >= windowStart && *s.scheduledAt < windowEnd)
                    failWith(Refusal::sessionConflict);
            }
        }
        // Extra time arrives here without a session check; _openSlots later hides it wherever a
        // busy session overlaps.
        return _upsertOverride(me.id, day, input.startTime, input.endTime, input.isCancelled);
    });
}

QCoro::Task<> MockTandrelRepository::removeOverride(QString overrideId)
{
    return _call([this, overrideId] {
        const Profile me = _requireRole(UserRole::mentor);
        // Removing a cancellation brings the weekly slot back on that date, and removing an extra
        // withdraws it, because _openSlots reads the overrides anew on each call. As with slots,
        // an id that is not the caller's own changes nothing.
        m_data.overrides.removeIf([&](const AvailabilityOverride &o) {
            return o.id == overrideId && o.mentorId == me.id;
        });
    });
}
