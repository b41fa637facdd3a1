// The QML singleton `FormValidators`: the form rules as QML fields call them.
#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Each rule answers the message to show, or an empty text when the field is acceptable.
// A field without text yet (undefined or null) counts as empty.
class FormValidators : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString email(const QVariant &text) const;
    Q_INVOKABLE QString name(const QVariant &text) const;
    Q_INVOKABLE QString newPassword(const QVariant &text) const;
    Q_INVOKABLE QString signInPassword(const QVariant &text) const;
    Q_INVOKABLE QString bio(const QVariant &text) const;
    Q_INVOKABLE QString linkedin(const QVariant &text) const;
    Q_INVOKABLE QString years(const QVariant &text) const;
    Q_INVOKABLE QString required(const QVariant &text, const QString &label) const;
    Q_INVOKABLE QString requestNote(const QVariant &text) const;
    Q_INVOKABLE QString rejectionReason(const QVariant &text) const;
    Q_INVOKABLE QString domainName(const QVariant &text) const;
    Q_INVOKABLE QString orgName(const QVariant &text) const;
    Q_INVOKABLE QString orgSlug(const QVariant &text) const;
    Q_INVOKABLE QString optionalMax(const QVariant &text, int maximum) const;
    // The address to store for a LinkedIn entry, or null for no link.
    Q_INVOKABLE QVariant normaliseLinkedin(const QVariant &text) const;
};
