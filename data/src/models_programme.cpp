#include "models_programme.h"

#include "json_read.h"

#include <algorithm>

LoggedOutcome LoggedOutcome::fromJson(const QJsonObject &map)
{
    LoggedOutcome o;
    o.id = json::text(map, QStringLiteral("id"));
    o.title = json::text(map, QStringLiteral("title"));
    o.position = json::number(map, QStringLiteral("position"), 0);
    o.isActive = json::optBoolean(map, QStringLiteral("is_active"), true);
    return o;
}

OrderedJsonObject LoggedOutcome::toJson() const
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("id"), id)
            .insert(QStringLiteral("title"), title)
            .insert(QStringLiteral("position"), position)
            .insert(QStringLiteral("is_active"), isActive);
    return out;
}

CsvRowResult CsvRowResult::fromJson(const QJsonObject &map)
{
    CsvRowResult r;
    r.row = json::requiredNumber(map, QStringLiteral("row"));
    r.email = json::optText(map, QStringLiteral("email")).value_or(QString());
    r.status = json::enumValue<CsvRowStatus>(map, QStringLiteral("status"));
    r.errors = json::texts(map, QStringLiteral("errors"));
    return r;
}

CsvImportResult CsvImportResult::fromJson(const QJsonObject &reply)
{
    CsvImportResult r;
    r.imported = json::boolean(reply, QStringLiteral("imported"));
    r.totalRows = json::requiredNumber(reply, QStringLiteral("total_rows"));
    for (const QJsonObject &row : json::objects(reply, QStringLiteral("rows")))
        r.rows.append(CsvRowResult::fromJson(row));
    return r;
}

qint64 CsvImportResult::createdCount() const
{
    return std::count_if(rows.begin(), rows.end(),
                         [](const CsvRowResult &r) { return r.status == CsvRowStatus::created; });
}

qint64 CsvImportResult::addedCount() const
{
    return std::count_if(rows.begin(), rows.end(),
                         [](const CsvRowResult &r) { return r.status == CsvRowStatus::added; });
}

qint64 CsvImportResult::problemCount() const
{
    return std::count_if(rows.begin(), rows.end(), [](const CsvRowResult &r) {
        return r.status == CsvRowStatus::invalid || r.status == CsvRowStatus::failed;
    });
}
