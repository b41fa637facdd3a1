#include "models_core.h"

#include "json_read.h"

#include <QRegularExpression>

namespace {

QStringList nameWords(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return name.trimmed().split(blanks, Qt::SkipEmptyParts);
}

// The first character of a word as a whole code point (a surrogate pair stays together).
QString firstCharacter(const QString &word)
{
    if (word.size() >= 2 && word[0].isHighSurrogate() && word[1].isLowSurrogate()) return word.left(2);
    return word.left(1);
}

} // namespace

QString firstNameOf(const QString &name)
{
    const QStringList words = nameWords(name);
    return words.isEmpty() ? QString() : words.first();
}

QString initialsOf(const QString &name)
{
    const QStringList words = nameWords(name);
    if (words.isEmpty()) return QString();
    if (words.size() == 1) return firstCharacter(words.first()).toUpper();
    return (firstCharacter(words.first()) + firstCharacter(words.last())).toUpper();
}

PersonSummary PersonSummary::fromRow(const QJsonObject &row)
{
    PersonSummary p;
    p.id = json::text(row, QStringLiteral("id"));
    p.name = json::text(row, QStringLiteral("name"));
    p.photoUrl = json::optText(row, QStringLiteral("photo_url"));
    p.jobTitle = json::optText(row, QStringLiteral("job_title"));
    p.company = json::optText(row, QStringLiteral("company"));
    p.institution = json::optText(row, QStringLiteral("institution"));
    return p;
}

OrderedJsonObject PersonSummary::toRow() const
{
    OrderedJsonObject row;
    row.insert(QStringLiteral("id"), id)
            .insert(QStringLiteral("name"), name)
            .insert(QStringLiteral("photo_url"), json::orNull(photoUrl))
            .insert(QStringLiteral("job_title"), json::orNull(jobTitle))
            .insert(QStringLiteral("company"), json::orNull(company))
            .insert(QStringLiteral("institution"), json::orNull(institution));
    return row;
}
