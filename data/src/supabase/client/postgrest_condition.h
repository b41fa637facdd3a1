// One condition of an either-or REST filter, such as name.ilike."*Ada*".
#pragma once

#include <QJsonValue>
#include <QString>

struct PostgrestCondition
{
    QString column;
    QString op; // "eq", "ilike", ...
    QJsonValue value;

    static PostgrestCondition eq(const QString &column, const QJsonValue &value)
    {
        return { column, QStringLiteral("eq"), value };
    }
    // `*` in the pattern stands for any run of characters.
    static PostgrestCondition ilike(const QString &column, const QString &pattern)
    {
        return { column, QStringLiteral("ilike"), pattern };
    }
};
