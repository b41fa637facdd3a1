// Booking, the session lifecycle, calls, chat, notifications and feedback in the demo backend.
#include "mock/mock_tandrel_repository.h"

#include "failures.h"
#include "refusal_texts.h"
#include "shared_sentences.h"

#include <QPointer>
#include <QSet>
#include <algorithm>

namespace {

constexpr qsizetype kMinNoteLength = 10;
constexpr qsizetype kMaxNoteLength = 300;
constexpr qsizetype kMaxDeclineReasonLength = 300;
constexpr qsizetype kMaxFeedbackCommentLength = 500;
constexpr qint64 kMinNoticeHours = 24;
constexpr qint64 kRequestedMinutes = 60;

// "Cannot approve a session with status "confirmed"." and its siblings.
QString statusMessage(const QString &verb, SessionStatus status)
{
    // Both values go into one arg call, which fills the places in a single pass, so a percent sign
    // inside a value is not taken for another place.
    return QStringLiteral("Cannot %1 a session with status \"%2\".").arg(verb, dbValue(status));
}

// These states hold the mentor's hour. A pending request holds it too, while a cancelled,
// completed or missed session leaves it free.
bool blocksBooking(SessionStatus status)
{
    return status == SessionStatus::pending || status == SessionStatus::confirmed
        || status == SessionStatus::inProgress;
}

// The call room of a new session: the last eight hexadecimal digits of its id.
QString roomFor(const QString &sessionId)
{
    // For c9000000-0000-4000-9000-00000000001a the room is tandrel-0000001a. Ids from _newId
    // differ in these digits as long as the counter fits into eight of them.
    QString compact = sessionId;
    compact.remove(QLatin1Char('-'));
    return QStringLiteral("tandrel-") + compact.right(8);
}

// Whole minutes until the start, rounded up from the exact remaining time, so the message never
// claims less time than is left.
qint64 minutesUntil(const Instant &now, const Instant &start)
{
    // 90 seconds make one whole minute with a remainder, so 2; exactly 120 seconds also give 2.
    // Once the start has passed the remainder is not positive and nothing is added.
    const qint64 micros = now.microsTo(start);
    return micros / Instant::kMicrosPerMinute + (micros % Instant::kMicrosPerMinute > 0 ? 1 : 0);
}

} // namespace

// State shared by the two hooks of a chat subscription and the coroutine that feeds it. The
// subscription is held weakly, as its owner may destroy it at any time. The broadcast is held
// strongly, so the stop hook can unregister even when the repository is gone. The listener id
// stays empty until live updates are connected.
struct MockTandrelRepository::ChatFeed
{
    QPointer<MessagesSubscription> subscription;
    std::shared_ptr<MockBroadcast<QList<Message>>> broadcast;
    bool stopped = false;
    std::optional<int> listenerId;
};

// --- booking -----------------------------------------------------------------------------

QCoro::Task<SessionView> MockTandrelRepository::requestSession(QString note, OpenSlot slot)
{
    // Every check runs before the session is stored and the mentor notified, and the first that
    // fails decides the refusal.
    return _call([this, note, slot] {
        const Profile me
            = _requireRole(UserRole::mentee, sharedSentence(SharedSentence::onlyMenteesRequest));
        if (slot.mentorId == me.id) failWith(Refusal::selfRequest);
        // The length is taken as typed, so spaces at either end count towards both limits.
        if (note.size() < kMinNoteLength) failWith(Refusal::invalidNote);
        if (note.size() > kMaxNoteLength)
            failWith(Refusal::invalidNote, QStringLiteral("Note must be 300 characters or fewer."));
        if (slot.slotId && slot.overrideId)
            failWith(Refusal::invalidSlot,
                QStringLiteral("Choose either a weekly slot or an extra time, not both."));
        if (!slot.slotId && !slot.overrideId)
            failWith(Refusal::invalidSlot, QStringLiteral("Choose a time to request."));

        // An inactive mentor, or a person who is no mentor, is refused in the same way as an
        // unknown id.
        const auto mentor = std::find_if(m_data.profiles.cbegin(), m_data.profiles.cend(),
            [&](const Profile &p) { return p.id == slot.mentorId; });
        if (mentor == m_data.profiles.cend() || mentor->role != UserRole::mentor
            || mentor->status != ProfileStatus::active)
            failWith(Refusal::mentorNotFound);

        // One open request per mentor and mentee. A session that is already confirmed does not
        // stop the mentee from asking for another.
        for (const Session &s : m_data.sessions) {
            if (s.menteeId == me.id && s.mentorId == slot.mentorId
                && s.status == SessionStatus::pending)
                failWith(Refusal::duplicatePending);
        }

        Instant start;
        if (slot.overrideId) {
            // An extra time has its own date and hour in the store, so slot.startsAt plays no part
            // in this branch. The mentor must match too, or an id from another mentor's calendar
            // would be accepted.
            const auto extra = std::find_if(m_data.overrides.cbegin(), m_data.overrides.cend(),
                [&](const AvailabilityOverride &o) {
                    return o.id == *slot.overrideId && o.mentorId == slot.mentorId
                        && !o.isCancelled;
                });
            if (extra == m_data.overrides.cend())
                failWith(Refusal::slotNotFound,
                    QStringLiteral("That extra time is not offered by this mentor."));
            start = Sast::instantAt(extra->date, extra->startTime);
        } else {
            const auto weekly = std::find_if(
                m_data.slots.cbegin(), m_data.slots.cend(), [&](const AvailabilitySlot &s) {
                    return s.id == *slot.slotId && s.mentorId == slot.mentorId;
                });
            if (weekly == m_data.slots.cend()) failWith(Refusal::slotNotFound);
            if (!weekly->isRecurring || weekly->blockedDate)
                failWith(Refusal::slotUnavailable, QStringLiteral("That slot is not available."));
            // The weekday is judged on the South African calendar, whatever UTC says.
            const QDate date = Sast::dateOf(slot.startsAt);
            if (_weekday(date) != weekly->dayOfWeek)
                failWith(Refusal::slotDateMismatch,
                    QStringLiteral("That date does not fall on the weekday of this slot."));
            // A cancelled override takes out one occurrence: date and start time must both match,
            // so another slot on the same day stays open.
            const bool cancelledThatDay = std::any_of(m_data.overrides.cbegin(),
                m_data.overrides.cend(), [&](const AvailabilityOverride &o) {
                    return o.mentorId == slot.mentorId && o.isCancelled && o.date == date
                        && o.startTime == weekly->startTime;
                });
            if (cancelledThatDay)
                failWith(Refusal::slotUnavailable,
                    QStringLiteral("The mentor is not available at that time on that date."));
            // Only the day comes from the request; the hour is the stored one. A startsAt of 09:20
            // on the right day still books a slot of 09:00 at 09:00.
            start = Sast::instantAt(date, weekly->startTime);
        }

        const Instant now = _now();
        // A start exactly 24 hours ahead is accepted; anything less is refused.
        if (start < now.addHours(kMinNoticeHours)) failWith(Refusal::noticeTooShort);

        const Instant end = start.addMinutes(kRequestedMinutes);
        // Two sessions clash when each starts before the other ends. A new one from 10:00 to 11:00
        // clashes with one from 10:30 to 11:30 but not with one from 11:00 to 12:00. The mentor's
        // sessions with all mentees count.
        for (const Session &s : m_data.sessions) {
            if (s.mentorId != slot.mentorId || !blocksBooking(s.status) || !s.scheduledAt) continue;
            // Touching hours do not overlap.
            if (*s.scheduledAt<end && * s.endsAt()> start) failWith(Refusal::slotTaken);
        }

        Session session;
        session.id = _newId(QStringLiteral("c9000000"));
        session.mentorId = slot.mentorId;
        session.menteeId = me.id;
        session.slotId = slot.slotId; // none for an extra time
        session.status = SessionStatus::pending;
        // The room is made from the id, so the id has to be set first.
        session.jitsiRoomId = roomFor(session.id);
        session.requestNote = note;
        session.scheduledAt = start;
        session.durationMinutes = kRequestedMinutes;
        session.createdAt = now;
        session.updatedAt = now;
        // The shared cohort is looked up once, at booking, and kept on the session.
        // recordSessionLog later accepts outcomes of that cohort only.
        session.cohortId = _sharedCohortId(slot.mentorId, me.id);
        m_data.sessions.append(session);
        _notify(slot.mentorId, NotificationType::sessionRequest,
            QStringLiteral("New session request from ") + me.name);
        return _view(session);
    });
}

// --- reading sessions --------------------------------------------------------------------

QCoro::Task<QList<SessionView>> MockTandrelRepository::mySessions(
    std::optional<QSet<SessionStatus>> statuses)
{
    return _list([this, statuses] {
        const Profile me = _requireMe();
        const Instant now = _now();
        QList<std::pair<Instant, const Session *>> mine;
        for (const Session &s : m_data.sessions) {
            if (!_involves(s, me)) continue;
            // No set given means all statuses, whereas an empty set matches none and gives an
            // empty list.
            if (statuses && !statuses->contains(s.status)) continue;
            // A session without a creation time is treated as created now, which sorts it among
            // the newest.
            mine.append({ s.createdAt.value_or(now), &s });
        }
        std::stable_sort(mine.begin(), mine.end(),
            [](const auto &a, const auto &b) { return a.first > b.first; });
        QList<Session> ordered;
        ordered.reserve(mine.size());
        // The sort moved light pointers; the sessions themselves are copied only now, for _views.
        for (const auto &entry : mine)
            ordered.append(*entry.second);
        return _views(ordered);
    });
}

QCoro::Task<SessionView> MockTandrelRepository::getSession(QString sessionId)
{
    return _call([this, sessionId] {
        const Profile me = _requireMe();
        const Session session = _session(sessionId);
        // Administrators may open any session, though the view leaves out the chat details for
        // them. Others get the refusal for an unknown id.
        if (!_involves(session, me) && me.role != UserRole::admin)
            failWith(Refusal::sessionNotFound);
        return _view(session);
    });
}

// --- the mentor's answer, cancelling and ending ------------------------------------------

QCoro::Task<SessionView> MockTandrelRepository::approveSession(QString sessionId)
{
    return _call([this, sessionId] {
        const Profile me
            = _requireRole(UserRole::mentor, sharedSentence(SharedSentence::onlyMentorsApprove));
        const Session session = _session(sessionId);
        // Another mentor's session is reported as not found. This comes before the status check,
        // whose message would give its status away.
        if (session.mentorId != me.id) failWith(Refusal::sessionNotFound);
        if (session.status != SessionStatus::pending)
            failWith(
                Refusal::invalidStatus, statusMessage(QStringLiteral("approve"), session.status));
        // Only a pending session gets this far, so a second approval is refused and the mentee is
        // not notified twice.
        SessionPatch confirmation;
        confirmation.status = SessionStatus::confirmed;
        confirmation.updatedAt = _now();
        const Session updated = session.copyWith(confirmation);
        _replaceSession(updated);
        _notify(updated.menteeId, NotificationType::sessionConfirmed,
            QStringLiteral("Your session with %1 has been confirmed!").arg(me.name));
        return _view(updated);
    });
}

QCoro::Task<SessionView> MockTandrelRepository::declineSession(QString sessionId, QString reason)
{
    return _call([this, sessionId, reason] {
        const Profile me
            = _requireRole(UserRole::mentor, sharedSentence(SharedSentence::onlyMentorsDecline));
        // The limit applies to the reason as typed, before trimming.
        if (reason.size() > kMaxDeclineReasonLength) failWith(Refusal::invalidReason);
        const Session session = _session(sessionId);
        if (session.mentorId != me.id) failWith(Refusal::sessionNotFound);
        if (session.status != SessionStatus::pending)
            failWith(
                Refusal::invalidStatus, statusMessage(QStringLiteral("decline"), session.status));
        const QString trimmed = reason.trimmed();
        SessionPatch decline;
        // There is no separate status for a declined request: it is stored as cancelled, and the
        // mentee learns the difference from the notification type and from the reason, if one was
        // given.
        decline.status = SessionStatus::cancelled;
        decline.updatedAt = _now();
        Session updated = session.copyWith(decline);
        // Written straight to the copy, so that a blank reason is stored as none and not as an
        // empty text.
        updated.declineReason = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
        _replaceSession(updated);
        _notify(updated.menteeId, NotificationType::sessionDeclined,
            QStringLiteral("Your session request with %1 was not accepted.").arg(me.name));
        return _view(updated);
    });
}

QCoro::Task<SessionView> MockTandrelRepository::cancelSession(QString sessionId)
{
    return _call([this, sessionId] {
        const Profile me = _requireMe();
        const Session session = _participantSession(sessionId, me);
        // Once a call has begun the session can no longer be cancelled; endSession is the way out
        // of that state.
        if (session.status != SessionStatus::pending && session.status != SessionStatus::confirmed)
            failWith(
                Refusal::invalidStatus, statusMessage(QStringLiteral("cancel"), session.status));
        SessionPatch cancellation;
        cancellation.status = SessionStatus::cancelled;
        cancellation.updatedAt = _now();
        const Session updated = session.copyWith(cancellation);
        _replaceSession(updated);
        // Either side may cancel, and the notification goes to the one who did not.
        const QString other = me.id == updated.mentorId ? updated.menteeId : updated.mentorId;
        _notify(other, NotificationType::sessionCancelled,
            QStringLiteral("Your session has been cancelled"));
        return _view(updated);
    });
}

QCoro::Task<SessionView> MockTandrelRepository::endSession(QString sessionId)
{
    return _call([this, sessionId] {
        const Profile me = _requireMe();
        const Session session = _participantSession(sessionId, me);
        if (session.status != SessionStatus::inProgress) failWith(Refusal::notInProgress);
        const Instant now = _now();
        // The booked durationMinutes is left alone even when the call ends early or late.
        // menteeEvidence counts that booked length, and endedAt only records when the call
        // stopped.
        SessionPatch completion;
        completion.status = SessionStatus::completed;
        completion.endedAt = now;
        completion.updatedAt = now;
        const Session updated = session.copyWith(completion);
        _replaceSession(updated);
        return _view(updated);
    });
}

// --- calls -------------------------------------------------------------------------------

QCoro::Task<JoinInfo> MockTandrelRepository::joinInfo(QString sessionId)
{
    return _call([this, sessionId] {
        const Profile me = _requireMe();
        // Only reports on joining: no join time is stored and the status stays as it is, unlike in
        // joinCall.
        return joinInfoFor(_participantSession(sessionId, me), _now());
    });
}

QCoro::Task<CallCredentials> MockTandrelRepository::joinCall(QString sessionId)
{
    return _call([this, sessionId] {
        // The join comes first, so the returned view already shows the session in progress with
        // the join time set. It also refuses a session without a room, which the dereference of
        // jitsiRoomId below depends on.
        const Session joined = _join(sessionId);
        CallCredentials credentials;
        credentials.session = _view(joined);
        credentials.room = QStringLiteral("mock-app/") + *joined.jitsiRoomId;
        credentials.domain = meetingHost();
        // Tokens share the id counter, so the next id created skips this number.
        credentials.token = QStringLiteral("mock-call-token-") + QString::number(++m_idCounter);
        return credentials;
    });
}

Session MockTandrelRepository::_join(const QString &sessionId)
{
    const Profile me = _requireMe();
    const Session session = _participantSession(sessionId, me);
    if (!isJoinableStatus(session.status))
        failWith(Refusal::notJoinable, statusMessage(QStringLiteral("join"), session.status));
    const Instant now = _now();
    // A session without a start has no window to judge and can be joined whenever its status
    // allows.
    if (session.scheduledAt && !insideJoinWindow(session, now, true)) {
        // Outside the window the time is either before it opens or after it has closed, and this
        // test tells which. With 25 minutes and 10 seconds to go the message says 26 minutes.
        if (now < *joinWindowOpensAt(session))
            failWith(Refusal::joinTooEarly,
                QStringLiteral("Session starts in %1 minutes. You can join 10 minutes before.")
                    .arg(QString::number(minutesUntil(now, *session.scheduledAt))));
        failWith(Refusal::joinWindowClosed);
    }
    // Without a room every such session would share the one room "mock-app/".
    if (!session.jitsiRoomId) throw RuleViolation(Refusal::noCallRoom);

    Session updated = session;
    // The first join time of each side is kept, so leaving and coming back does not move it.
    // _participantSession has ruled out outsiders, so whoever is not the mentor is the mentee.
    if (me.id == session.mentorId) {
        if (!updated.mentorJoinedAt) updated.mentorJoinedAt = now;
    } else if (!updated.menteeJoinedAt) {
        updated.menteeJoinedAt = now;
    }
    // The first of the two to join starts the session. For the second it is already in progress,
    // so updatedAt stays as it is.
    if (updated.status == SessionStatus::confirmed) {
        updated.status = SessionStatus::inProgress;
        updated.updatedAt = now;
    }
    _replaceSession(updated);
    return updated;
}

// --- chat --------------------------------------------------------------------------------

QCoro::Task<QList<Message>> MockTandrelRepository::messages(QString sessionId)
{
    return _list([this, sessionId] {
        // Called for its refusal alone; the session it returns is not needed.
        _chatSession(sessionId);
        return _messagesFor(sessionId);
    });
}

std::unique_ptr<MessagesSubscription> MockTandrelRepository::watchMessages(QString sessionId)
{
    // All watchers of a session share one broadcast, created by the first. This is a reference
    // into the hash that a later insert may invalidate, so the feed keeps its own shared pointer.
    auto &broadcast = m_chatBroadcasts[sessionId];
    if (!broadcast) broadcast = std::make_shared<MockBroadcast<QList<Message>>>();

    auto subscription = std::make_unique<MessagesSubscription>();
    auto feed = std::make_shared<ChatFeed>();
    feed->subscription = subscription.get();
    feed->broadcast = broadcast;
    QPointer<MockTandrelRepository> self(this);
    // The repository is held weakly, because the subscription belongs to the caller and may
    // outlive it.
    subscription->setStartHook([self, sessionId, feed] {
        if (self) self->_feedChat(sessionId, feed);
    });
    subscription->setStopHook([feed] {
        // The feed may still be waiting for the first list when the subscription stops. There is
        // no listener to remove then, and this flag keeps _feedChat from adding one afterwards.
        feed->stopped = true;
        if (feed->listenerId) feed->broadcast->unlisten(*feed->listenerId);
        feed->listenerId.reset();
    });
    return subscription;
}

// Delivers the current chat first and then connects live updates. The id and the feed are taken by
// value, so the coroutine keeps them alive while it waits.
QCoro::Task<> MockTandrelRepository::_feedChat(QString sessionId, std::shared_ptr<ChatFeed> feed)
{
    // Started without being awaited: every failure is caught here and goes on the stream.
    QPointer<MockTandrelRepository> self(this);
    std::optional<QList<Message>> first;
    std::exception_ptr error;
    try {
        first = co_await messages(sessionId);
    } catch (...) {
        // Kept for later, as the checks below must run before anything is delivered, errors
        // included.
        error = std::current_exception();
    }
    // During the wait the repository may have gone, or the subscription may have been stopped or
    // destroyed. This has to come before any use of them.
    if (!self || feed->stopped || !feed->subscription) co_return;
    if (error)
        feed->subscription->deliverError(error);
    else
        feed->subscription->deliver(*first);
    // The listener may have cancelled or destroyed the subscription while handling that.
    if (!self || feed->stopped || !feed->subscription) co_return;
    // Live lists go only to someone who may read this chat: a refused watcher (or one the empty
    // or error scenario let through unchecked) must not receive someone else's messages.
    bool mayRead = true;
    try {
        // Judged by who is signed in now, which may be someone else than when the first list was
        // asked for.
        _chatSession(sessionId);
    } catch (...) {
        mayRead = false;
    }
    if (!mayRead) co_return;
    // The listener captures this weak pointer and not the feed. The feed owns the broadcast, so a
    // listener that owned the feed would keep both alive in a circle.
    const QPointer<MessagesSubscription> target = feed->subscription;
    feed->listenerId = feed->broadcast->listen([target](const QList<Message> &list) {
        if (target) target->deliver(list);
    });
}

QCoro::Task<Message> MockTandrelRepository::sendMessage(QString sessionId, QString body)
{
    return _call([this, sessionId, body] {
        const Profile me = _requireMe();
        const Session session = _chatSession(sessionId);
        // _chatSession lets administrators in to read, but writing is for the two participants,
        // and only while the session can be joined.
        if (!_involves(session, me) || !isJoinableStatus(session.status))
            throw RuleViolation(Refusal::messagingClosed);
        // The body is not trimmed, so one made of spaces is accepted. A body of exactly
        // kMaxMessageBody is too.
        if (body.isEmpty() || body.size() > kMaxMessageBody)
            failConstraint(QStringLiteral("chk_messages_body_len"));
        Message message;
        message.id = _newId(QStringLiteral("e9000000"));
        message.sessionId = sessionId;
        message.senderId = me.id;
        message.body = body;
        message.sentAt = _now();
        m_data.messages.append(message);
        // Watchers get the whole list again, not just the new message, so this must follow the
        // append. A session nobody has watched has no broadcast, and nothing is sent.
        if (const auto broadcast = m_chatBroadcasts.value(sessionId))
            broadcast->send(_messagesFor(sessionId));
        return message;
    });
}

QCoro::Task<> MockTandrelRepository::markSessionRead(QString sessionId)
{
    return _call([this, sessionId] {
        const Profile me = _requireMe();
        // Called for its refusal alone. An administrator who reads along is turned away here and
        // leaves no read mark.
        _participantSession(sessionId, me);
        const Instant now = _now();
        const ReadMarkKey key(sessionId, me.id);
        const auto stored = m_data.readMarks.constFind(key);
        // Read marks only move forward.
        if (stored != m_data.readMarks.cend() && *stored >= now) return;
        m_data.readMarks.insert(key, now);
    });
}

// The guard for reading a chat: participants and administrators pass, and others get the refusal
// for an unknown id. sendMessage adds its own stricter check.
Session MockTandrelRepository::_chatSession(const QString &sessionId) const
{
    const Profile me = _requireMe();
    const Session session = _session(sessionId);
    if (!_involves(session, me) && me.role != UserRole::admin) failWith(Refusal::sessionNotFound);
    return session;
}

QList<Message> MockTandrelRepository::_messagesFor(const QString &sessionId) const
{
    QList<Message> out;
    for (const Message &m : m_data.messages)
        if (m.sessionId == sessionId) out.append(m);
    sortBySentTime(out);
    return out;
}

// --- notifications -----------------------------------------------------------------------

std::unique_ptr<CountSubscription> MockTandrelRepository::watchUnreadCount()
{
    auto subscription = std::make_unique<CountSubscription>();
    // Shared by both hooks: the start hook fills it in and the stop hook uses it to unregister. It
    // stays empty if the subscription ends before listening is connected.
    auto listenerId = std::make_shared<std::optional<int>>();
    QPointer<MockTandrelRepository> self(this);
    QPointer<CountSubscription> target(subscription.get());
    subscription->setStartHook([self, target, listenerId] {
        if (!self || !target) return;
        // Signed out, or in the empty scenario, the first value is 0 whatever notifications are
        // stored.
        const bool known = self->m_currentUser && self->m_scenario != MockScenario::empty;
        target->deliver(known ? self->_unreadCountOfCurrentUser() : 0);
        // The listener may have cancelled or destroyed the subscription on the first value.
        if (!self || !target || !target->isListening()) return;
        *listenerId = self->m_unreadBroadcast.listen([target](const int &count) {
            if (target) target->deliver(count);
        });
    });
    subscription->setStopHook([self, listenerId] {
        // This broadcast is a member of the repository, so once the repository is gone there is
        // nothing to unregister from. The chat's stop hook needs no such test, because its feed
        // shares ownership of the broadcast.
        if (self && *listenerId) self->m_unreadBroadcast.unlisten(**listenerId);
        listenerId->reset();
    });
    return subscription;
}

QCoro::Task<QList<AppNotification>> MockTandrelRepository::myNotifications()
{
    return _list(
        [this] {
            const Profile me = _requireMe();
            QList<AppNotification> mine;
            for (const AppNotification &n : m_data.notifications)
                if (n.userId == me.id) mine.append(n);
            // Newest first; entries with the same time keep their stored order.
            std::stable_sort(
                mine.begin(), mine.end(), [](const AppNotification &a, const AppNotification &b) {
                    return a.createdAt > b.createdAt;
                });
            return mine;
        },
        true);
}

QCoro::Task<> MockTandrelRepository::markAllNotificationsRead()
{
    return _call([this] {
        const Profile me = _requireMe();
        for (AppNotification &n : m_data.notifications)
            if (n.userId == me.id && !n.isRead) n.isRead = true;
        // Sent after the loop, so watchers receive the new count of 0. It goes out even when
        // nothing was unread.
        _emitUnread();
    });
}

// --- feedback ----------------------------------------------------------------------------

QCoro::Task<Feedback> MockTandrelRepository::submitFeedback(FeedbackInput input)
{
    return _call([this, input] {
        const Profile me = _requireMe();
        // Searched directly and not through _session, so that an unknown session, someone else's
        // and an unfinished one all end in the same refusal.
        const auto session = std::find_if(m_data.sessions.cbegin(), m_data.sessions.cend(),
            [&](const Session &s) { return s.id == input.sessionId; });
        if (session == m_data.sessions.cend() || !_involves(*session, me)
            || session->status != SessionStatus::completed)
            throw RuleViolation(Refusal::feedbackNotOpen);
        if (input.rating < 1 || input.rating > 5)
            failConstraint(QStringLiteral("feedback_rating_check"));
        // One entry per reviewer and session, so the mentor and the mentee can each leave their
        // own.
        const bool rated
            = std::any_of(m_data.feedback.cbegin(), m_data.feedback.cend(), [&](const Feedback &f) {
                  return f.sessionId == input.sessionId && f.reviewerId == me.id;
              });
        if (rated) failConstraint(QStringLiteral("feedback_session_id_reviewer_id_key"));
        // A missing comment and a blank one are treated alike: both end up empty here, pass the
        // length check and leave the stored comment unset.
        const QString comment = input.comment.value_or(QString()).trimmed();
        if (comment.size() > kMaxFeedbackCommentLength)
            failConstraint(QStringLiteral("chk_feedback_comment_len"));

        Feedback feedback;
        feedback.id = _newId(QStringLiteral("f9000000"));
        feedback.sessionId = input.sessionId;
        feedback.reviewerId = me.id;
        feedback.rating = input.rating;
        if (!comment.isEmpty()) feedback.comment = comment;
        feedback.createdAt = _now();
        m_data.feedback.append(feedback);
        return feedback;
    });
}

// --- views -------------------------------------------------------------------------------

std::optional<QString> MockTandrelRepository::_sharedCohortId(
    const QString &mentorId, const QString &menteeId) const
{
    return m_data.sharedCohortId(mentorId, menteeId, _now());
}

MockTandrelRepository::ViewIndex MockTandrelRepository::_viewIndex(
    const QList<Session> &sessions) const
{
    // The index holds pointers into the profiles, messages and feedback of m_data. It must be used
    // up before any of those lists changes, which is why _view and _views build it anew on each
    // call.
    ViewIndex index;
    QSet<QString> wanted;
    for (const Session &s : sessions)
        wanted.insert(s.id);

    QSet<QString> people;
    for (const Session &s : sessions) {
        people.insert(s.mentorId);
        people.insert(s.menteeId);
    }
    for (const Profile &p : m_data.profiles)
        if (people.contains(p.id) && !index.profiles.contains(p.id))
            index.profiles.insert(p.id, &p);

    // Chat previews and unread counts are only shown to participants.
    if (m_currentUser) {
        const QString me = m_currentUser->id;
        // Messages are collected for all wanted sessions, whoever takes part in them. Keeping them
        // from outsiders is left to _view.
        for (const Message &m : m_data.messages)
            if (wanted.contains(m.sessionId)) index.messages[m.sessionId].append(&m);
        for (const Feedback &f : m_data.feedback) {
            if (f.reviewerId == me && wanted.contains(f.sessionId)
                && !index.myFeedback.contains(f.sessionId))
                index.myFeedback.insert(f.sessionId, &f);
        }
    }
    return index;
}

SessionView MockTandrelRepository::_view(const Session &session) const
{
    return _view(session, _viewIndex({ session }));
}

// Builds the index once for the whole list, so the stored profiles, messages and feedback are gone
// through once and not again for each session.
QList<SessionView> MockTandrelRepository::_views(const QList<Session> &sessions) const
{
    const ViewIndex index = _viewIndex(sessions);
    QList<SessionView> views;
    views.reserve(sessions.size());
    for (const Session &s : sessions)
        views.append(_view(s, index));
    return views;
}

SessionView MockTandrelRepository::_view(const Session &session, const ViewIndex &index) const
{
    const auto person = [&](const QString &profileId) {
        const Profile *profile = index.profiles.value(profileId);
        // A missing mentor or mentee profile fails the whole view, and in _views the whole list
        // with it.
        if (!profile) failWith(Refusal::userNotFound);
        return PersonSummary::fromProfile(*profile);
    };
    SessionView view;
    view.session = session;
    view.mentor = person(session.mentorId);
    view.mentee = person(session.menteeId);
    if (!m_currentUser) return view;
    const Profile &me = *m_currentUser;
    if (const Feedback *own = index.myFeedback.value(session.id)) view.myFeedback = *own;
    // An administrator looking at other people's session stops here, with the people filled in but
    // no last message and an unread count left untouched.
    if (!_involves(session, me)) return view;

    const auto chat = index.messages.constFind(session.id);
    if (chat == index.messages.cend()) return view;
    // Without a read mark all messages from the other side count as unread.
    const auto mark = m_data.readMarks.constFind(ReadMarkKey(session.id, me.id));
    const bool hasMark = mark != m_data.readMarks.cend();
    const Message *last = nullptr;
    for (const Message *m : *chat) {
        // Among equal times the later entry is the last, as in the oldest-first chat list.
        if (!last || m->sentAt >= last->sentAt) last = m;
        // A message sent exactly at the mark counts as read, and one's own never count. With the
        // mark at 10:00, messages from the other side at 10:00 and 10:05 and an own one at 10:06
        // give 1 unread.
        if (m->senderId != me.id && (!hasMark || m->sentAt > *mark)) ++view.unreadMessages;
    }
    if (last) view.lastMessage = ChatPreview::fromMessage(*last);
    return view;
}
