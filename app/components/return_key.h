// ReturnKey: lets Return and Enter press a button the way Space does. Qt Quick's buttons take
// only Space from the keyboard; a button that sets `ReturnKey.presses: true` gets Return and
// Enter turned into Space, so it goes down, comes up and clicks (or toggles) exactly as it
// does for Space.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class ReturnKeyAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool presses READ presses WRITE setPresses NOTIFY pressesChanged)
public:
    explicit ReturnKeyAttached(QObject *target);
    bool presses() const { return m_presses; }
    void setPresses(bool presses);

Q_SIGNALS:
    void pressesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QObject *m_target;
    bool m_presses = false;
};

class ReturnKey : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ReturnKey is an attached property.")
    QML_ATTACHED(ReturnKeyAttached)
public:
    static ReturnKeyAttached *qmlAttachedProperties(QObject *object);
};
