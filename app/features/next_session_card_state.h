// The texts of the homes' next-session card at the time of its Ticker, and its join, details
// and chat actions (through `call`).
#pragma once

#include "features/join_call_state.h"
#include "features/session_item.h"
#include "models_core.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

class NextSessionCardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Its session has a scheduled start; the counterpart is the signed-in user's.
    Q_PROPERTY(SessionItem view READ view WRITE setView NOTIFY changed)
    // The time to judge at (bind a Ticker's `now`); unset reads the scope's clock.
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY changed)
    // The join button's state for the same session and time.
    Q_PROPERTY(JoinCallState *call READ call CONSTANT)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    // "Live now" or "Next session".
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    // "Tomorrow, Fri 7 Mar" near today, else "Friday 7 March".
    Q_PROPERTY(QString dayText READ dayText NOTIFY changed)
    Q_PROPERTY(QString rangeText READ rangeText NOTIFY changed)
    Q_PROPERTY(QString counterpartName READ counterpartName NOTIFY changed)
    Q_PROPERTY(QString counterpartInitials READ counterpartInitials NOTIFY changed)
    Q_PROPERTY(QString counterpartLine READ counterpartLine NOTIFY changed)
    // "<heading> with <counterpart>, <day text>, <range> SAST".
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)

public:
    static constexpr double kWideContentWidth = 640;
    static constexpr double kActionColumnWidth = 300;

    explicit NextSessionCardState(QObject *parent = nullptr);

    SessionItem view() const { return m_call.sessionItem(); }
    void setView(const SessionItem &view);
    QDateTime now() const { return m_call.now(); }
    void setNow(const QDateTime &now);
    void setNowInstant(std::optional<Instant> now);

    JoinCallState *call() { return &m_call; }
    bool live() const { return m_call.isOpen(); }
    QString heading() const;
    QString dayText() const;
    QString rangeText() const;
    QString counterpartName() const { return counterpart().name; }
    QString counterpartInitials() const { return counterpart().initials(); }
    QString counterpartLine() const;
    QString accessibleLabel() const;

    // Side by side from 640 px inside the card on; a width that is not a finite number is
    // not known and counts as wide.
    Q_INVOKABLE static bool isWide(double contentWidth);

Q_SIGNALS:
    void changed();

private:
    PersonSummary counterpart() const;
    Instant at() const;

    const SessionView &shownView() const { return m_call.sessionItem().view; }

    JoinCallState m_call;
};
