// A person as an avatar or a header shows them: a typed value QML reads by field
// (`person.name`, `person.initials`), made from the person's summary.
#pragma once

#include "models_core.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct PersonValue
{
    Q_GADGET
    QML_VALUE_TYPE(personValue)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString firstName MEMBER firstName)
    Q_PROPERTY(QString initials MEMBER initials)

public:
    QString id;
    QString name;
    QString firstName;
    QString initials;

    static PersonValue of(const PersonSummary &person)
    {
        return { person.id, person.name, person.firstName(), person.initials() };
    }
    bool operator==(const PersonValue &other) const = default;
};
