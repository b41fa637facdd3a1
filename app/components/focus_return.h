// FocusReturn: a dialog or sheet (a Qt Quick popup) that sets `FocusReturn.enabled: true`
// gives the keyboard focus back, once it has closed, to the item that had it when it opened
// (usually the button that opened it), for the same reason it had it, so its focus ring shows
// again only when it showed before. Qt Quick hands the focus to the window's root when a
// modal popup closes, and the next Tab would start again at the top of the window.
//
//     T.Popup { FocusReturn.enabled: true }
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class FocusReturnAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
public:
    explicit FocusReturnAttached(QObject *popup);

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

    QObject *m_popup;
    bool m_enabled = false;
    // The item the focus goes back to, while the popup is open.
    QPointer<QQuickItem> m_opener;
    Qt::FocusReason m_reason = Qt::OtherFocusReason;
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
