// The caching repository's session operations: the own session list, one session, session
// writes that keep the saved copies current, calls, ratings, session records, the read marks
// and the notifications.
#include "cache/cached_tandrel_repository.h"

#include <algorithm>

// --- reads ---------------------------------------------------------------------------------

QCoro::Task<QList<SessionView>> CachedTandrelRepository::mySessions(
    std::optional<QSet<SessionStatus>> statuses)
{
    // Always the whole list, so that the saved list is complete; filtered here.
    const QString asker = _userName();
    auto task = _cachedRead(
        CacheScopes::keyFor(asker, CacheScopes::sessions()), CacheScopes::sessions(),
        [=, this] { return m_hosted.mySessions(std::nullopt); }, encodeSessionViews,
        decodeSessionViews);
    const QList<SessionView> list = co_await std::move(task);
    // Whether the list was fetched or served from the device is read back from its scope's status,
    // since the list itself does not tell.
    const bool fresh = !statusOf(CacheScopes::sessions()).stale;
    co_await _rememberEach(list, fresh, asker);
    // No filter returns the whole list; an empty set of statuses matches nothing and returns an
    // empty one.
    if (!statuses) co_return QList<SessionView>(list);
    QList<SessionView> kept;
    for (const SessionView &view : list)
        if (statuses->contains(view.session.status)) kept.append(view);
    co_return kept;
}

QCoro::Task<> CachedTandrelRepository::_rememberEach(
    QList<SessionView> views, bool fresh, QString user)
{
    // A fetched list overwrites every per-session record; a served one fills the gaps only.
    for (const SessionView &view : views) {
        // Asked again for each session: every await below lets other work run, a sign-out
        // included, and the remaining records must not be written for a user who is gone.
        if (!_stillUser(user)) co_return;
        const QString key = CacheScopes::keyFor(user, CacheScopes::session(view.session.id));
        if (!fresh) {
            const std::optional<Saved> existing = co_await _get(key);
            // A session's own record may be newer than the served list. With a list from 09:00 and
            // a record written by an approval at 09:30, overwriting would bring back the state
            // before the approval.
            if (existing) continue;
        }
        co_await _put(key, encodeSessionView(view));
    }
}

QCoro::Task<SessionView> CachedTandrelRepository::getSession(QString sessionId)
{
    const QString asker = _userName();
    const QString scope = CacheScopes::session(sessionId);
    // Lets a session that was only ever seen in the list be found without a connection. The lambda
    // holds the id and the user by value, so the lookup stays with the user who asked.
    const Fallback<SessionView> fromList
        = [this, sessionId, asker] { return _sessionFromSavedList(sessionId, asker); };
    auto task = _cachedRead(
        CacheScopes::keyFor(asker, scope), scope,
        [=, this] { return m_hosted.getSession(sessionId); }, encodeSessionView, decodeSessionView,
        fromList);
    const SessionView view = co_await std::move(task);
    co_return SessionView(view);
}

// Looks for the session in the user's saved list. No saved list and a list without the session
// give the same empty answer; a list that cannot be decoded throws to the caller.
QCoro::Task<std::optional<SessionView>> CachedTandrelRepository::_sessionFromSavedList(
    QString sessionId, QString user)
{
    const std::optional<Saved> saved
        = co_await _get(CacheScopes::keyFor(user, CacheScopes::sessions()));
    if (!saved) co_return std::nullopt;
    const QList<SessionView> list = decodeSessionViews(QJsonValue(saved->data));
    for (const SessionView &view : list) {
        if (view.session.id != sessionId) continue;
        // The session is as old as the list it came from, so its scope gets the list's saving
        // time. After a change of user the freshness table belongs to someone else and is left
        // alone.
        if (_stillUser(user)) _markStale(CacheScopes::session(sessionId), saved->at);
        co_return std::optional<SessionView>(view);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<SessionLog>> CachedTandrelRepository::sessionLog(QString sessionId)
{
    // The answer that a session has no record yet is saved and served like any other.
    const QString asker = _userName();
    const QString scope = CacheScopes::sessionLog(sessionId);
    auto task = _cachedRead(
        CacheScopes::keyFor(asker, scope), scope,
        [=, this] { return m_hosted.sessionLog(sessionId); }, encodeSessionLog, decodeSessionLog);
    const std::optional<SessionLog> log = co_await std::move(task);
    co_return std::optional<SessionLog>(log);
}

// --- session writes ------------------------------------------------------------------------

QCoro::Task<SessionView> CachedTandrelRepository::_sessionWrite(Action<SessionView> action)
{
    // Every session write goes through here: the user is noted before the request, and the
    // returned view is saved for that user only. A refused or unreachable request throws at the
    // next line, so the saved copies change only after the backend has accepted.
    const QString asker = _userName();
    const SessionView view = co_await _needsConnection(std::move(action));
    co_await _rememberSession(view, asker);
    co_return SessionView(view);
}

// Brings both saved copies of a session up to date: its own record, which is written whether or
// not one existed, and its entry in the saved session list, if there is such a list.
QCoro::Task<> CachedTandrelRepository::_rememberSession(SessionView view, QString user)
{
    if (!_stillUser(user)) co_return;
    const QString scope = CacheScopes::session(view.session.id);
    co_await _put(CacheScopes::keyFor(user, scope), encodeSessionView(view));
    _markFresh(scope);

    const QString listKey = CacheScopes::keyFor(user, CacheScopes::sessions());
    const std::optional<Saved> saved = co_await _get(listKey);
    // A list holding just this session would later be served as the user's complete list.
    if (!saved) co_return; // no list is started here
    std::optional<OrderedJsonObject> rewritten;
    try {
        QList<SessionView> list = decodeSessionViews(QJsonValue(saved->data));
        const auto same = std::find_if(list.begin(), list.end(),
            [&](const SessionView &held) { return held.session.id == view.session.id; });
        // A known session is replaced in its place and an unknown one goes to the front: with A
        // and B saved, a new B gives A, B and a new C gives C, A, B.
        if (same != list.end())
            *same = view;
        else
            list.prepend(view);
        rewritten = encodeSessionViews(list);
    } catch (...) {
        // A saved list that cannot be read is left as it is.
    }
    // The list keeps its old time because its other entries are no newer than that. A list saved
    // at 09:00 and changed by a write at 09:30 still says 09:00, while the session's own record
    // says 09:30.
    if (rewritten) co_await _putAt(listKey, saved->at, *rewritten);
}

QCoro::Task<SessionView> CachedTandrelRepository::requestSession(QString note, OpenSlot slot)
{
    // A session the saved list does not hold yet is put at its front by _rememberSession.
    auto task = _sessionWrite([=, this] { return m_hosted.requestSession(note, slot); });
    const SessionView view = co_await std::move(task);
    co_return SessionView(view);
}

QCoro::Task<SessionView> CachedTandrelRepository::approveSession(QString sessionId)
{
    auto task = _sessionWrite([=, this] { return m_hosted.approveSession(sessionId); });
    const SessionView view = co_await std::move(task);
    co_return SessionView(view);
}

QCoro::Task<SessionView> CachedTandrelRepository::declineSession(QString sessionId, QString reason)
{
    auto task = _sessionWrite([=, this] { return m_hosted.declineSession(sessionId, reason); });
    const SessionView view = co_await std::move(task);
    co_return SessionView(view);
}

QCoro::Task<SessionView> CachedTandrelRepository::cancelSession(QString sessionId)
{
    // The session is not taken out of the saved list: its entry is replaced by the view the
    // backend returns.
    auto task = _sessionWrite([=, this] { return m_hosted.cancelSession(sessionId); });
    const SessionView view = co_await std::move(task);
    co_return SessionView(view);
}

QCoro::Task<SessionView> CachedTandrelRepository::endSession(QString sessionId)
{
    auto task = _sessionWrite([=, this] { return m_hosted.endSession(sessionId); });
    const SessionView view = co_await std::move(task);
    co_return SessionView(view);
}

// --- calls and ratings ---------------------------------------------------------------------

QCoro::Task<CallCredentials> CachedTandrelRepository::joinCall(QString sessionId)
{
    const QString asker = _userName();
    auto task = _needsConnection([=, this] { return m_hosted.joinCall(sessionId); });
    const CallCredentials credentials = co_await std::move(task);
    // Only the session view inside the credentials is saved; the credentials themselves go to the
    // caller and not into the cache.
    co_await _rememberSession(credentials.session, asker);
    co_return CallCredentials(credentials);
}

QCoro::Task<Feedback> CachedTandrelRepository::submitFeedback(FeedbackInput input)
{
    const QString asker = _userName();
    auto task = _needsConnection([=, this] { return m_hosted.submitFeedback(input); });
    const Feedback feedback = co_await std::move(task);
    // The rating was accepted, so it is returned even when the user has changed; only the update
    // of the saved view is skipped.
    if (!_stillUser(asker)) co_return Feedback(feedback);

    const QString key = CacheScopes::keyFor(asker, CacheScopes::session(input.sessionId));
    const std::optional<Saved> saved = co_await _get(key);
    if (!saved) co_return Feedback(feedback);
    // The backend has accepted the rating: a saved view that cannot be read must not turn
    // that into a failure.
    std::optional<OrderedJsonObject> rewritten;
    // The saved view is decoded, given the new rating and encoded again. If either conversion
    // throws, rewritten stays empty and the record is not touched.
    try {
        SessionView view = decodeSessionView(QJsonValue(saved->data));
        view.myFeedback = feedback;
        rewritten = encodeSessionView(view);
    } catch (...) {
    }
    if (rewritten) co_await _put(key, *rewritten);
    co_return Feedback(feedback);
}

// --- session records -----------------------------------------------------------------------

QCoro::Task<SessionLog> CachedTandrelRepository::_logWrite(
    Action<SessionLog> action, QString sessionId)
{
    // Shared by recording and confirming a session record. The session id comes separately from
    // the action because it names the scope, the same one sessionLog() reads, so the new record
    // can be served later without a connection.
    const QString asker = _userName();
    const SessionLog log = co_await _needsConnection(std::move(action));
    if (_stillUser(asker)) {
        const QString scope = CacheScopes::sessionLog(sessionId);
        co_await _put(CacheScopes::keyFor(asker, scope), encodeSessionLog(log));
        _markFresh(scope);
    }
    co_return SessionLog(log);
}

QCoro::Task<SessionLog> CachedTandrelRepository::recordSessionLog(SessionLogInput input)
{
    auto task = _logWrite([=, this] { return m_hosted.recordSessionLog(input); }, input.sessionId);
    const SessionLog log = co_await std::move(task);
    co_return SessionLog(log);
}

QCoro::Task<SessionLog> CachedTandrelRepository::confirmSessionLog(QString sessionId)
{
    auto task = _logWrite([=, this] { return m_hosted.confirmSessionLog(sessionId); }, sessionId);
    const SessionLog log = co_await std::move(task);
    co_return SessionLog(log);
}

// --- read marks ----------------------------------------------------------------------------

QCoro::Task<> CachedTandrelRepository::markSessionRead(QString sessionId)
{
    // Best effort: without a connection the saved copies are still shown as read.
    const QString asker = _userName();
    // False means that the kept sign-in could not be restored on the backend; the hosted call is
    // then not tried and counts as unreachable.
    const bool ready = co_await _hostedUserReady();
    bool unreachable = !ready;
    if (ready) {
        try {
            co_await m_hosted.markSessionRead(sessionId);
        } catch (const ConnectionFailure &) {
            // Only a lost connection is absorbed. Any other failure leaves the method here, so the
            // online state and the saved counts stay as they were.
            unreachable = true;
        }
    }
    // A change back to online also starts the pending restore or the sending of the outbox.
    _setOnline(!unreachable);
    co_await _clearSavedUnread(sessionId, asker);
}

// Sets the unread count to zero in the session's own record and in its entry in the saved list.
// Each is decoded in a try block of its own, so that one unreadable record does not keep the other
// from being updated. Missing records are not created.
QCoro::Task<> CachedTandrelRepository::_clearSavedUnread(QString sessionId, QString user)
{
    if (!_stillUser(user)) co_return;
    // Both records keep their saving time: only the count changes.
    const QString viewKey = CacheScopes::keyFor(user, CacheScopes::session(sessionId));
    const std::optional<Saved> savedView = co_await _get(viewKey);
    if (savedView) {
        std::optional<OrderedJsonObject> rewritten;
        try {
            SessionView view = decodeSessionView(QJsonValue(savedView->data));
            if (view.unreadMessages != 0) view = view.copyWith(0);
            rewritten = encodeSessionView(view);
        } catch (...) {
        }
        if (rewritten) co_await _putAt(viewKey, savedView->at, *rewritten);
    }

    const QString listKey = CacheScopes::keyFor(user, CacheScopes::sessions());
    const std::optional<Saved> savedList = co_await _get(listKey);
    if (savedList) {
        std::optional<OrderedJsonObject> rewritten;
        try {
            QList<SessionView> list = decodeSessionViews(QJsonValue(savedList->data));
            for (SessionView &view : list)
                if (view.session.id == sessionId && view.unreadMessages != 0)
                    view = view.copyWith(0);
            rewritten = encodeSessionViews(list);
        } catch (...) {
        }
        if (rewritten) co_await _putAt(listKey, savedList->at, *rewritten);
    }
}

// --- notifications -------------------------------------------------------------------------

struct CachedTandrelRepository::UnreadWatch
{
    // Does not own the subscription handed to the caller. The hooks stored in that subscription
    // share this struct, so an owning pointer would keep the two alive through each other; this
    // one turns null when the subscription is destroyed.
    QPointer<CountSubscription> outer;
    // The hosted subscription, present only between a start and the following stop.
    std::unique_ptr<CountSubscription> inner;
};

std::unique_ptr<CountSubscription> CachedTandrelRepository::watchUnreadCount()
{
    // The hosted stream with its connection failures dropped: the count simply stays.
    auto subscription = std::make_unique<CountSubscription>();
    auto watch = std::make_shared<UnreadWatch>();
    watch->outer = subscription.get();
    // The caller owns the returned subscription and may keep it longer than this repository, so
    // the start hook checks this pointer before it uses m_hosted.
    QPointer<CachedTandrelRepository> self(this);
    // Nothing is asked of the hosted repository until the subscription is started; each start
    // makes a new hosted one.
    subscription->setStartHook([self, watch] {
        if (!self || !watch->outer) return;
        watch->inner = self->m_hosted.watchUnreadCount();
        CountSubscription *outer = watch->outer;
        // With outer as the context object, Qt drops the connection when outer is destroyed, so
        // the raw pointer in the lambda is not used after that.
        connect(watch->inner.get(), &CountSubscription::valueChanged, outer,
            [outer](int value) { outer->deliver(value); });
        connect(watch->inner.get(), &Subscription::errorOccurred, outer,
            [outer](std::exception_ptr error) {
                // The error is rethrown just to learn its type: a connection failure ends here,
                // and anything else is passed on to the caller's subscription.
                try {
                    std::rethrow_exception(error);
                } catch (const ConnectionFailure &) {
                    return;
                } catch (...) {
                }
                outer->deliverError(error);
            });
        // Last, so that a value or an error delivered at once already finds its handler connected.
        watch->inner->listen();
    });
    // Needs only the shared watch, so it works after the repository is gone. There may be no inner
    // subscription if the start hook returned early.
    subscription->setStopHook([watch] {
        if (watch->inner) watch->inner->cancel();
        watch->inner.reset();
    });
    return subscription;
}
