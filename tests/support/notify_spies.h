// Spies on the change signals of an object's properties, named as QML reads them: a test
// checks that each property a binding reads is announced when it may have changed.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaProperty>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <memory>
#include <vector>

class NotifySpies
{
public:
    NotifySpies(const QObject *object, const QList<QByteArray> &properties)
    {
        const QMetaObject *meta = object->metaObject();
        for (const QByteArray &name : properties) {
            const QMetaProperty property = meta->property(meta->indexOfProperty(name.constData()));
            m_names.append(QString::fromLatin1(name));
            m_spies.push_back(property.hasNotifySignal()
                    ? std::make_unique<QSignalSpy>(object, property.notifySignal())
                    : nullptr);
        }
    }

    // The named properties not announced since the spies were made (a property without a
    // change signal, or one the object lacks, counts as never announced).
    QStringList silent() const
    {
        QStringList names;
        for (size_t i = 0; i < m_spies.size(); ++i)
            if (!m_spies[i] || m_spies[i]->isEmpty()) names.append(m_names.at(qsizetype(i)));
        return names;
    }

private:
    QStringList m_names;
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};
