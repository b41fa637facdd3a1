// The texts of a session's tile in lists: who it is with, when, its status, unread messages
// and note, and whether the tile has room to be laid out wide.
#pragma once

#include "core/viewer.h"
#include "features/session_item.h"
#include "models_core.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class SessionTileState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SessionItem view READ view WRITE setView NOTIFY changed)
    // False in administrators' lists, which show the session as an outsider reads it.
    Q_PROPERTY(bool forViewer READ forViewer WRITE setForViewer NOTIFY changed)
    Q_PROPERTY(bool showNote READ showNote WRITE setShowNote NOTIFY changed)
    // The counterpart of the signed-in user, or the mentor in administrators' lists.
    Q_PROPERTY(PersonItem person READ person NOTIFY changed)
    // The person's name, or "<mentor> with <mentee>" in administrators' lists.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // "Time to be confirmed", or the day label and the range: "Today, 10:00–11:00".
    Q_PROPERTY(QString whenText READ whenText NOTIFY changed)
    // The status by its declared name, for the status pill.
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY changed)
    // "<count> new"; empty at 0.
    Q_PROPERTY(QString unreadText READ unreadText NOTIFY changed)
    // The request note when asked for and not empty, else "".
    Q_PROPERTY(QString note READ note NOTIFY changed)
    // "<title>, <when text>, <status label>".
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)

public:
    static constexpr double kWideTileWidth = 480;

    explicit SessionTileState(QObject *parent = nullptr);

    SessionItem view() const { return m_item; }
    void setView(const SessionItem &view);
    bool forViewer() const { return m_forViewer; }
    void setForViewer(bool forViewer);
    bool showNote() const { return m_showNote; }
    void setShowNote(bool show);

    PersonItem person() const { return PersonItem(shownPerson()); }
    QString title() const;
    QString whenText() const;
    QString status() const;
    int unreadCount() const { return int(m_item.view.unreadMessages); }
    QString unreadText() const;
    QString note() const;
    QString accessibleLabel() const;

    // Inside a card grid (a tile width that is a number) wide from 480 px on; outside one
    // wide unless the window class is compact.
    Q_INVOKABLE static bool isWide(double tileWidth, const QString &windowClass);

Q_SIGNALS:
    void changed();

private:
    // The signed-in user while the tile is for them; nobody in administrators' lists.
    Viewer viewer() const;
    PersonSummary shownPerson() const;

    SessionItem m_item;
    bool m_forViewer = true;
    bool m_showNote = false;
};
