// Watches every property of a screen's state that has a change signal, so a test can ask,
// after a load, which properties now read differently without their signal having fired: a
// QML binding on one of those would keep showing the old value.
#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class NotifyWatch
{
public:
    explicit NotifyWatch(const QObject *subject)
        : m_subject(subject)
    {
        const QMetaObject *meta = subject->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.hasNotifySignal() || !property.isReadable()) continue;
            m_watched.push_back({ property, property.read(subject),
                std::make_unique<QSignalSpy>(subject, property.notifySignal()) });
        }
    }

    // The properties whose value differs from the one they had when the watch began, while
    // their signal has not fired since.
    QStringList silentChanges() const
    {
        QStringList silent;
        for (const Watched &watched : m_watched)
            if (watched.spy->isEmpty() && watched.property.read(m_subject) != watched.before)
                silent.append(QString::fromLatin1(watched.property.name()));
        return silent;
    }

    // How many properties are watched (a state without any would make the check empty).
    int size() const { return int(m_watched.size()); }

private:
    struct Watched
    {
        QMetaProperty property;
        QVariant before;
        std::unique_ptr<QSignalSpy> spy;
    };

    const QObject *m_subject;
    std::vector<Watched> m_watched;
};
