// A read or write of one table or view of the hosted REST interface, built step by step
// and sent by one of the final calls. Every call is sent once.
#pragma once

#include "supabase/client/postgrest_condition.h"
#include "supabase/client/postgrest_page.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class HttpTransport;
struct HttpRequest;
struct HttpResponse;

class PostgrestQuery
{
public:
    enum class Direction { Ascending, Descending };
    enum class Nulls { First, Last };

    // The page a whole-list read asks for; a project may cap its replies lower.
    static constexpr int kDefaultPageSize = 1000;

    PostgrestQuery(HttpTransport *transport, QString relation);

    // Columns and embeds, e.g. "*,mentor:profiles!sessions_mentor_id_fkey(id,name)".
    // Without a call, every column ("*").
    PostgrestQuery &select(const QString &columns);

    // Filters; values of every kind are percent-encoded on the wire.
    PostgrestQuery &eq(const QString &column, const QJsonValue &value);
    PostgrestQuery &gte(const QString &column, const QJsonValue &value);
    PostgrestQuery &gt(const QString &column, const QJsonValue &value);
    PostgrestQuery &lt(const QString &column, const QJsonValue &value);
    PostgrestQuery &lte(const QString &column, const QJsonValue &value);
    PostgrestQuery &isNull(const QString &column);
    // Membership; every item is double-quoted.
    PostgrestQuery &in(const QString &column, const QStringList &values);
    // Either-or of the conditions; every value is double-quoted.
    PostgrestQuery &anyOf(const QList<PostgrestCondition> &conditions);

    // Sort keys in call order; the nulls position is always written out.
    PostgrestQuery &order(const QString &column, Direction direction = Direction::Ascending,
        Nulls nulls = Nulls::Last);
    PostgrestQuery &range(qint64 offset, qint64 limit);
    PostgrestQuery &limit(qint64 limit);

    // Reads.
    // Every row that matches (one page as the server caps it; see allRows).
    QCoro::Task<QList<QJsonObject>> rows() const;
    // The rows with the exact total of all matching rows (Prefer: count=exact). A page past
    // the end (416) is an empty page with that total.
    QCoro::Task<PostgrestPage> page() const;
    // Exactly one row, or PostgrestError 406 "PGRST116" for none or several.
    QCoro::Task<QJsonObject> single() const;
    // None for no row, the row for one, PostgrestError 406 "PGRST116" for several.
    QCoro::Task<std::optional<QJsonObject>> maybeSingle() const;
    // The exact number of matching rows, asked without rows (HEAD).
    QCoro::Task<qint64> count() const;
    // Every matching row, read in pages of `pageSize` (offset and limit, with the count
    // asked for) because hosted projects cap the rows of one reply, possibly below the page
    // size. Each page starts after the rows read so far; the read ends when the rows reach
    // the reply's total, or at a page with no rows (416 past the end included). A page
    // shorter than asked ends nothing: without a total it may only be the server's cap, so
    // such a read goes on until a page with no rows. The query must have an order on a
    // unique key, or rows could repeat or go missing between pages.
    QCoro::Task<QList<QJsonObject>> allRows(int pageSize = kDefaultPageSize) const;

    // Writes. Without "Returning" the server is asked for no rows back (return=minimal).
    // Insert takes one object or a list of objects.
    QCoro::Task<> insert(const QJsonValue &rows) const;
    QCoro::Task<QList<QJsonObject>> insertReturning(const QJsonValue &rows) const;
    QCoro::Task<QJsonObject> insertSingle(const QJsonObject &row) const;
    QCoro::Task<> update(const QJsonObject &changes) const;
    QCoro::Task<QList<QJsonObject>> updateReturning(const QJsonObject &changes) const;
    QCoro::Task<QJsonObject> updateSingle(const QJsonObject &changes) const;
    QCoro::Task<> remove() const;
    QCoro::Task<QList<QJsonObject>> removeReturning() const;

    const QString &relation() const { return m_relation; }
    // The encoded query string of a read (for tests and diagnostics).
    QByteArray encodedQuery() const;

private:
    enum class Shape { Rows, Object, Nothing };

    // The rows of one read with the count asked for, and the total the reply names (none
    // when it names none). A page past the end (416) has no rows.
    struct CountedRows
    {
        QList<QJsonObject> rows;
        std::optional<qint64> total;
        bool pastTheEnd = false;
    };

    PostgrestQuery &compare(const QString &column, QLatin1String op, const QJsonValue &value);
    HttpRequest request(const QByteArray &method, bool withPaging, bool withSelect = true) const;
    static QCoro::Task<HttpResponse> send(const PostgrestQuery &query, const QByteArray &method,
        const QList<std::pair<QByteArray, QByteArray>> &headers,
        const std::optional<QByteArray> &body, bool withPaging);
    static QCoro::Task<QList<QJsonObject>> readRows(PostgrestQuery query);
    static QCoro::Task<CountedRows> readCounted(PostgrestQuery query);
    static QCoro::Task<PostgrestPage> readPage(PostgrestQuery query);
    static QCoro::Task<QJsonObject> readSingle(PostgrestQuery query);
    static QCoro::Task<std::optional<QJsonObject>> readMaybeSingle(PostgrestQuery query);
    static QCoro::Task<qint64> readCount(PostgrestQuery query);
    static QCoro::Task<QList<QJsonObject>> readAll(PostgrestQuery query, int pageSize);
    static QCoro::Task<QJsonValue> write(
        PostgrestQuery query, QByteArray method, std::optional<QJsonValue> body, Shape shape);

    HttpTransport *m_transport;
    QString m_relation;
    QString m_select = QStringLiteral("*");
    QList<std::pair<QString, QString>> m_filters;
    QStringList m_order;
    std::optional<qint64> m_offset;
    std::optional<qint64> m_limit;
};
