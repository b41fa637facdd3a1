// PopupWheel: a popup (a drop-down's list, a picker) that sets `PopupWheel.enabled: true`
// scrolls under the wheel and the touchpad also when it opens over a modal dialog or sheet.
// Qt Quick's overlay (6.4) hands a wheel event only to the topmost modal popup and drops it
// over any popup stacked above that one, so a drop-down's list in a dialog would not move.
// While the popup is open, a wheel event over it (with no other popup above it there) goes to
// the items under the pointer inside it, the innermost first, until one takes it; disabled
// items take none.
//
//     T.Popup { PopupWheel.enabled: true }
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QWheelEvent;

class PopupWheelAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
public:
    explicit PopupWheelAttached(QObject *popup);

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
    QQuickItem *popupItem() const;
    // The popup lies topmost at the point and another open popup below it is modal.
    bool overModalAt(QPointF scenePoint) const;
    bool deliver(QWheelEvent *event);

    QObject *m_popup;
    bool m_enabled = false;
    QPointer<QQuickWindow> m_window;
};

class PopupWheel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PopupWheel is an attached property.")
    QML_ATTACHED(PopupWheelAttached)
public:
    static PopupWheelAttached *qmlAttachedProperties(QObject *object);
};
