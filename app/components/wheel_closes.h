// WheelCloses: a popup that sets `WheelCloses.enabled: true` (a tooltip) closes when the wheel
// or the touchpad scrolls anywhere in its window, as desktop tooltips do. Without it, a
// tooltip carried along by the content that scrolls under a still pointer comes to lie under
// the pointer, and Qt Quick (6.4) hands every later wheel event to the popup, which takes it:
// the page stops scrolling. Closed this way, a popup whose `visible` is bound opens again when
// its binding next asks for it (the pointer leaves and comes back, the focus moves).
//
//     T.ToolTip { WheelCloses.enabled: true }
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

class WheelClosesAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
public:
    explicit WheelClosesAttached(QObject *popup);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void enabledChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void watch();
    void unwatch();

private:
    QObject *m_popup;
    bool m_enabled = false;
    QPointer<QQuickWindow> m_window;
};

class WheelCloses : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WheelCloses is an attached property.")
    QML_ATTACHED(WheelClosesAttached)
public:
    static WheelClosesAttached *qmlAttachedProperties(QObject *object);
};
