// The state behind a session's join button: whether it shows, its label, whether it may be
// pressed and the caption under it, at the time of the enclosing Ticker.
#pragma once

#include "instant.h"
#include "models_core.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

class JoinCallState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The session as a map of its fields.
    Q_PROPERTY(QVariant session READ sessionMap WRITE setSessionMap NOTIFY changed)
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

    QVariant sessionMap() const { return m_map; }
    void setSessionMap(const QVariant &session);
    void setSession(const Session &session);
    const Session &session() const { return m_session; }
    QDateTime now() const;
    void setNow(const QDateTime &now);
    void setNowInstant(std::optional<Instant> now);

    bool shown() const;
    bool isOpen() const;
    bool isOver() const;
    QString label() const;
    QString caption() const;
    QString sessionId() const { return m_session.id; }

    static QString callLocation(const QString &sessionId);
    static QString detailLocation(const QString &sessionId);
    static QString chatLocation(const QString &sessionId);

    // Pushes the call page; nothing happens while the window is closed.
    Q_INVOKABLE void join();
    Q_INVOKABLE void openDetails();
    Q_INVOKABLE void openChat();

Q_SIGNALS:
    void changed();
    void shownChanged();

private:
    Instant at() const;

    QVariant m_map;
    Session m_session;
    std::optional<Instant> m_now;
};

// Pushes a location onto the navigation stack of the run's router (none outside a run).
void pushLocation(const QString &location);
