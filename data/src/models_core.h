// People, sessions, chat, feedback, notifications and interest areas.
#pragma once

#include "enums.h"
#include "instant.h"
#include "ordered_json.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>
#include <optional>

// Name helpers shared by the records. An empty or blank name has an empty first name and
// empty initials.
QString firstNameOf(const QString &name);
QString initialsOf(const QString &name);

// The short form of a person, used wherever another person is shown.
struct PersonSummary
{
    QString id;
    QString name;
    std::optional<QString> photoUrl;
    std::optional<QString> jobTitle;
    std::optional<QString> company;
    std::optional<QString> institution;

    static PersonSummary fromRow(const QJsonObject &row); // throws FormatError
    OrderedJsonObject toRow() const;
    QString firstName() const { return firstNameOf(name); }
    QString initials() const { return initialsOf(name); }

    // Equal when the ids are equal.
    bool operator==(const PersonSummary &other) const { return id == other.id; }
};

inline size_t qHash(const PersonSummary &person, size_t seed = 0) { return qHash(person.id, seed); }
