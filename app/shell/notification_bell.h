// The state of the header's notification bell: the unread count from the repository's
// stream, its tooltip, and where it leads.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <memory>

class AppScope;
class CountSubscription;

class NotificationBellState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY countChanged)
public:
    explicit NotificationBellState(QObject *parent = nullptr);
    ~NotificationBellState() override;

    // Subscribes once, on the first call that finds a repository.
    void subscribe(AppScope *scope);

    int count() const { return m_count; }
    // "Notifications, <count> unread" when the count is not 0, else "Notifications".
    QString tooltip() const;
    static QString tooltipFor(int count);

    Q_INVOKABLE void open();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void countChanged();

private:
    void setCount(int count);

    QPointer<AppScope> m_scope;
    std::unique_ptr<CountSubscription> m_subscription;
    int m_count = 0;
};
