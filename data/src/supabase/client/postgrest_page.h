// One page of rows with the exact number of rows matching the whole query.
#pragma once

#include <QJsonObject>
#include <QList>

struct PostgrestPage
{
    QList<QJsonObject> rows;
    qint64 total = 0;
};
