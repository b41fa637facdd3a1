// ClosingPress: a popup (a dialog, a sheet, a picker) that sets `ClosingPress.enabled: true`
// lets no press reach through it while it closes. A press that lands while it is closing, or
// that continues the gesture that closed it (the second press of a double click on its confirm
// button, within the double-click time and distance of the press before), goes nowhere, and so
// do its release and its double click. Qt Quick's overlay (6.4) stops blocking input as soon as
// a popup starts to leave, so without it that press lands on the page beneath.
//
//     T.Popup { ClosingPress.enabled: true }
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

class QMouseEvent;

class ClosingPressAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
public:
    explicit ClosingPressAttached(QObject *popup);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void enabledChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void watch();
    void closing();
    void closed();

private:
    struct Press
    {
        bool valid = false;
        quint64 timestamp = 0;
        QPointF scenePosition;
    };

    void unwatch();
    // The press continues the gesture of the press that closed the popup.
    bool continuesClosingGesture(const QMouseEvent *press) const;

    QObject *m_popup;
    bool m_enabled = false;
    bool m_closing = false;
    // A press was taken away: its release and double click go too.
    bool m_swallowing = false;
    Press m_lastPress;
    Press m_closingPress;
    QPointer<QQuickWindow> m_window;
};

class ClosingPress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ClosingPress is an attached property.")
    QML_ATTACHED(ClosingPressAttached)
public:
    static ClosingPressAttached *qmlAttachedProperties(QObject *object);
};
