// The texts of a session's tile in lists: who it is with, when, its status, unread messages
// and note, and whether the tile has room to be laid out wide.
#pragma once

#include "models_core.h"

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

class SessionTileState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The session view as a map of its fields.
    Q_PROPERTY(QVariant view READ viewMap WRITE setViewMap NOTIFY changed)
    // The viewer's user id; undefined, null or "" (administrators' lists) for none.
    Q_PROPERTY(QVariant viewerId READ viewerIdValue WRITE setViewerIdValue NOTIFY changed)
    Q_PROPERTY(bool showNote READ showNote WRITE setShowNote NOTIFY changed)
    // The counterpart of the viewer, or the mentor without a viewer (a person map).
    Q_PROPERTY(QVariantMap person READ person NOTIFY changed)
    // The person's name, or "<mentor> with <mentee>" without a viewer.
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

    QVariant viewMap() const { return m_map; }
    void setViewMap(const QVariant &view);
    void setView(const SessionView &view);
    QVariant viewerIdValue() const { return m_viewerIdValue; }
    void setViewerIdValue(const QVariant &viewerId);
    void setViewerId(const std::optional<QString> &viewerId);
    bool showNote() const { return m_showNote; }
    void setShowNote(bool show);

    QVariantMap person() const;
    QString title() const;
    QString whenText() const;
    QString status() const;
    int unreadCount() const { return int(m_view.unreadMessages); }
    QString unreadText() const;
    QString note() const;
    QString accessibleLabel() const;

    // Inside a card grid (a tile width that is a number) wide from 480 px on; outside one
    // wide unless the window class is compact.
    Q_INVOKABLE static bool isWide(double tileWidth, const QString &windowClass);

Q_SIGNALS:
    void changed();

private:
    PersonSummary shownPerson() const;

    QVariant m_map;
    SessionView m_view;
    QVariant m_viewerIdValue;
    std::optional<QString> m_viewerId;
    bool m_showNote = false;
};
