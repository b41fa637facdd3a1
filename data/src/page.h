// One page of a paged result.
#pragma once

#include <QList>

template<typename T> struct Page
{
    QList<T> items;
    qint64 page = 1; // counted from 1
    qint64 pageSize = 0; // items per page
    qint64 total = 0; // items over all pages

    // The number of pages is total / pageSize rounded up; one page when the total is 0 or
    // when the page size is not positive. Rounded up without adding to the total, which a
    // server may send as large as a qint64 holds.
    qint64 pageCount() const
    {
        if (total <= 0 || pageSize <= 0) return 1;
        return total / pageSize + (total % pageSize != 0 ? 1 : 0);
    }
    bool hasNext() const { return page < pageCount(); }
};
