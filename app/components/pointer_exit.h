// PointerExit: a window that sets `PointerExit.enabled: true` shows nothing hovered once the
// pointer has left it. Qt Quick (6.4) keeps the controls under the pointer's last place hovered
// after it left the window, and hovers them again on frames that move something, until the
// pointer comes back (and never tells the items under a modal popup); on leaving, this moves
// the pointer's place outside the window and tells every item still hovered that it left.
//
//     Window { PointerExit.enabled: true }
#pragma once

#include <QObject>

class QQuickItem;
#include <QtQml/qqmlregistration.h>

class PointerExitAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
public:
    explicit PointerExitAttached(QObject *window);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void enabledChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leaveHovered(QQuickItem *item);

    QObject *m_window;
    bool m_enabled = false;
};

class PointerExit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PointerExit is an attached property.")
    QML_ATTACHED(PointerExitAttached)
public:
    static PointerExitAttached *qmlAttachedProperties(QObject *object);
};
