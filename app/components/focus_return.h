// FocusReturn: a dialog or sheet (a Qt Quick popup) that sets `FocusReturn.enabled: true`
// gives the keyboard focus back, once it has closed, to the item that had it when it opened
// (usually the button that opened it), for the same reason it had it, so its focus ring shows
// again only when it showed before. Qt Quick hands the focus to the window's root when a
// modal popup closes, and the next Tab would start again at the top of the window.
// An opener that is disabled at that moment (the action the popup started runs) gets the
// focus once it is enabled again, unless something else took it meanwhile; one that is
// hidden or gone leaves the focus to the sections around it (FocusNeighbour). When Qt hands
// the focus back to the opener itself (a popup over a dialog or sheet), it is given again for
// the reason the opener had.
//
//     T.Popup { FocusReturn.enabled: true }
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The popups of each window that are open, closing or waiting to give their opener the
// focus back: while one is, the focus is theirs to hand back, and the sections around the
// opener wait for `settled`.
class FocusReturnWaits : public QObject
{
    Q_OBJECT
public:
    static FocusReturnWaits &instance();

    bool busy(const QQuickWindow *window) const { return m_count.value(window) > 0; }
    void begin(const QQuickWindow *window);
    void end(QQuickWindow *window);

Q_SIGNALS:
    // No popup of the window holds the focus back any more.
    void settled(QQuickWindow *window);

private:
    QHash<const QQuickWindow *, int> m_count;
};

class FocusReturnAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
public:
    explicit FocusReturnAttached(QObject *popup);
    ~FocusReturnAttached() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void enabledChanged();

private Q_SLOTS:
    void remember();
    void giveBack();

private:
    QQuickWindow *window() const;
    // Nothing holds the focus but the window's root, or the popup that just closed.
    bool focusLost(QQuickWindow *window) const;
    // Waits for the opener to be enabled again while nothing else takes the focus.
    void await(QQuickItem *opener, QQuickWindow *window);
    void awaitedChanged();
    void release();

    QObject *m_popup;
    bool m_enabled = false;
    // The item the focus goes back to, while the popup is open (or awaits it).
    QPointer<QQuickItem> m_opener;
    Qt::FocusReason m_reason = Qt::OtherFocusReason;
    // The window the popup counts as holding the focus back in, from opening to giving back.
    QPointer<QQuickWindow> m_holding;
    QList<QMetaObject::Connection> m_awaiting;
};

class FocusReturn : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FocusReturn is an attached property.")
    QML_ATTACHED(FocusReturnAttached)
public:
    static FocusReturnAttached *qmlAttachedProperties(QObject *object);
};
