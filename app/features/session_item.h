// One session and one person as QML hands them from a state to the components that show them:
// typed values over the records themselves, never maps of their fields.
#pragma once

#include "models_core.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// A person for avatars and headers.
struct PersonItem
{
    Q_GADGET
    QML_VALUE_TYPE(personItem)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString firstName READ firstName CONSTANT)
    Q_PROPERTY(QString initials READ initials CONSTANT)

public:
    PersonItem() = default;
    explicit PersonItem(PersonSummary person)
        : summary(std::move(person))
    {
    }

    QString id() const { return summary.id; }
    QString name() const { return summary.name; }
    QString firstName() const { return summary.firstName(); }
    QString initials() const { return summary.initials(); }

    // What a row shows of the person: a list model takes a change of name as a change.
    bool operator==(const PersonItem &other) const
    {
        return id() == other.id() && name() == other.name();
    }

    PersonSummary summary;
};

// A session with the people in it, as the tiles, the next-session card and the join button
// take it.
struct SessionItem
{
    Q_GADGET
    QML_VALUE_TYPE(sessionItem)
    Q_PROPERTY(QString id READ id CONSTANT)
    // The status by its declared name ("inProgress").
    Q_PROPERTY(QString status READ status CONSTANT)

public:
    SessionItem() = default;
    explicit SessionItem(SessionView sessionView)
        : view(std::move(sessionView))
    {
    }

    QString id() const { return view.session.id; }
    QString status() const;

    SessionView view;
};

// The status of a declared name ("inProgress"), as QML gives it; none for any other text.
std::optional<SessionStatus> sessionStatusNamed(const QString &name);
