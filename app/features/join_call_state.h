// The state behind a session's join button: whether it shows, its label, whether it may be
// pressed and the caption under it, at the time of the enclosing Ticker.
#pragma once

#include "features/session_item.h"
#include "instant.h"
#include "models_core.h"
#include "screen_state/async_view.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

class JoinCallState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionItem session READ sessionItem WRITE setSessionItem NOTIFY changed)
    // The view of the page under the call, reloaded once the call page has closed (a joined
    // session has moved on); none for buttons on lists.
    Q_PROPERTY(
        AsyncViewState *reloadAfter READ reloadAfter WRITE setReloadAfter NOTIFY reloadAfterChanged)
    // The time to judge at (bind a Ticker's `now`); unset reads the scope's clock.
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY changed)
    // False without a scheduled start or unless confirmed or in progress: nothing is shown.
    // Its own signal: it does not follow the time, and the ticker that sets the time runs
    // only while the button is shown.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(bool over READ isOver NOTIFY changed)
    // "Call ended" once over, else "Join call".
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString sessionId READ sessionId NOTIFY changed)

public:
    explicit JoinCallState(QObject *parent = nullptr);

    const SessionItem &sessionItem() const { return m_item; }
    void setSessionItem(const SessionItem &item);
    void setSession(const Session &session);
    const Session &session() const { return m_item.view.session; }
    QDateTime now() const;
    void setNow(const QDateTime &now);
    void setNowInstant(std::optional<Instant> now);

    bool shown() const;
    bool isOpen() const;
    bool isOver() const;
    QString label() const;
    QString caption() const;
    QString sessionId() const { return session().id; }

    // Push the call page (nothing while the window is closed), the session's page or its chat.
    Q_INVOKABLE void join();
    Q_INVOKABLE void openDetails();
    Q_INVOKABLE void openChat();

    AsyncViewState *reloadAfter() const { return m_reloadAfter; }
    void setReloadAfter(AsyncViewState *view);

Q_SIGNALS:
    void changed();
    void reloadAfterChanged();
    void shownChanged();

private:
    Instant at() const;

    SessionItem m_item;
    std::optional<Instant> m_now;
    QPointer<AsyncViewState> m_reloadAfter;
};
