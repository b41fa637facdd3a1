// FocusNeighbour: a list or section that sets `FocusNeighbour.enabled: true` keeps the
// keyboard focus when an action takes away the control holding it (its entry removed, or its
// buttons hidden while the answer runs): the focus goes to the next control of the section
// still shown, else to the one before, for the same reason it had, so its focus ring shows
// again only when it showed before. Qt Quick would hand the focus to the window's root, and the
// next Tab would start again at the top of the window.
// A dialog opened from the section keeps what the section knew: when its answer takes the
// opener away, the focus goes to the opener's neighbour once the dialog has closed. When no
// neighbour is left (the section was made anew), the section's first control takes it. A
// section inside another one hands the focus first.
//
//     Flow { FocusNeighbour.enabled: true; Repeater { ... } }
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class FocusNeighbourAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
public:
    explicit FocusNeighbourAttached(QObject *section);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void enabledChanged();

private:
    void watchWindow();
    void focusMoved();
    void giveToNeighbour();
    void settled(QQuickWindow *window);
    QQuickItem *firstControl() const;
    void stopWaiting();
    bool inside(const QQuickItem *item) const;
    // Nothing but the window's root or a scope around the control holds the focus.
    bool lost(const QQuickItem *active) const;
    bool canTake(const QQuickItem *item) const;
    void forget();

    QQuickItem *m_section;
    bool m_enabled = false;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_watch;
    // The control of the section that has the focus, and the section's controls after and
    // before it in Tab order, nearest first, as they were when it took the focus.
    QPointer<QQuickItem> m_focused;
    QList<QPointer<QQuickItem>> m_after;
    QList<QPointer<QQuickItem>> m_before;
    Qt::FocusReason m_reason = Qt::OtherFocusReason;
    bool m_pending = false;
    // The focused control lay in a section of its own inside this one, which goes first.
    bool m_inner = false;
    bool m_deferred = false;
    // The section knows a control of its own that had the focus.
    bool m_held = false;
    // Waiting for a disabled control of the section to be enabled again, or for the section
    // to be made anew.
    QList<QMetaObject::Connection> m_waits;
};

class FocusNeighbour : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FocusNeighbour is an attached property.")
    QML_ATTACHED(FocusNeighbourAttached)
public:
    static FocusNeighbourAttached *qmlAttachedProperties(QObject *object);
};
