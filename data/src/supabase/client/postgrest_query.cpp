/*
 * Builds REST requests for one table or view and turns the replies into rows, objects or counts.
 * The chained calls only collect filters, order and range; nothing is sent until a final call
 * copies the query into a static coroutine. Reads go through send, which gets its request from
 * request(), while all inserts, updates and deletes share write. Error replies are thrown as
 * PostgrestError, and successful replies of the wrong form as FormatError. A status of 416 is
 * taken as an empty page by the list reads.
 */
#include "supabase/client/postgrest_query.h"

#include "failures.h"
#include "supabase/client/http_request.h"
#include "supabase/client/http_response.h"
#include "supabase/client/http_transport.h"
#include "supabase/client/postgrest_encoding.h"
#include "supabase/client/postgrest_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <stdexcept>

namespace {

// Asks the server for one bare object instead of a list, which makes it refuse a result that is
// not exactly one row.
const QByteArray kObjectMediaType = "application/vnd.pgrst.object+json";

QString restPath(const QString &relation)
{
    return QStringLiteral("/rest/v1/") + QString::fromLatin1(postgrest::percentEncode(relation));
}

// One element that is not an object rejects the whole reply, so callers never get a partial list.
QList<QJsonObject> rowsOf(const QJsonValue &value)
{
    if (!value.isArray())
        throw FormatError(QStringLiteral("The REST reply is not a list of rows."));
    QList<QJsonObject> rows;
    const QJsonArray array = value.toArray();
    rows.reserve(array.size());
    for (const QJsonValue &row : array) {
        if (!row.isObject())
            throw FormatError(QStringLiteral("A REST reply row is not an object."));
        rows.append(row.toObject());
    }
    return rows;
}

// Call this only after the status check; an error page that is not JSON would otherwise surface as
// a FormatError and hide the server's status.
QJsonValue decodedBody(const HttpResponse &response)
{
    const std::optional<QJsonValue> json = response.json();
    if (!json) throw FormatError(QStringLiteral("The REST reply is not JSON."));
    return *json;
}

// QJsonDocument holds only an object or a list at its top level, so other values are refused. As
// write is a coroutine, the exception reaches the caller when the task is awaited.
QByteArray jsonText(const QJsonValue &value)
{
    if (value.isObject()) return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray()) return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    throw std::invalid_argument("a REST write body must be an object or a list of objects");
}

// The server's own wording for an at-most-one read that found several rows.
PostgrestError tooManyRows(qsizetype count)
{
    // Built here because the at-most-one read asks for a plain list, and for that several rows are
    // a success to the server.
    return PostgrestError(406, QStringLiteral("PGRST116"),
        QStringLiteral("Cannot coerce the result to a single JSON object"),
        QStringLiteral("The result contains %1 rows").arg(count));
}

// This and the next two adapters own the write task while they wait for it, and its exceptions
// pass through them to the caller.
QCoro::Task<> discardReply(QCoro::Task<QJsonValue> write)
{
    co_await std::move(write);
}

QCoro::Task<QList<QJsonObject>> rowsReply(QCoro::Task<QJsonValue> write)
{
    co_return rowsOf(co_await std::move(write));
}

// Needs a write of Shape::Object, which has already checked the reply. For any other value
// toObject() would quietly give an empty object.
QCoro::Task<QJsonObject> objectReply(QCoro::Task<QJsonValue> write)
{
    co_return (co_await std::move(write)).toObject();
}

} // namespace

PostgrestQuery::PostgrestQuery(HttpTransport *transport, QString relation)
    : m_transport(transport)
    , m_relation(std::move(relation))
{
}

PostgrestQuery &PostgrestQuery::select(const QString &columns)
{
    m_select = columns;
    return *this;
}

// The pair is stored unencoded: gte on "age" with 18 becomes age and "gte.18", and encodeQuery
// escapes it later. Repeated filters are appended, not replaced, so gte and lt on the same column
// together make a range. A list or an object throws before anything is added.
PostgrestQuery &PostgrestQuery::compare(
    const QString &column, QLatin1String op, const QJsonValue &value)
{
    m_filters.append({ column, QString(op) + QLatin1Char('.') + postgrest::valueText(value) });
    return *this;
}

PostgrestQuery &PostgrestQuery::eq(const QString &column, const QJsonValue &value)
{
    return compare(column, QLatin1String("eq"), value);
}

PostgrestQuery &PostgrestQuery::gte(const QString &column, const QJsonValue &value)
{
    return compare(column, QLatin1String("gte"), value);
}

PostgrestQuery &PostgrestQuery::gt(const QString &column, const QJsonValue &value)
{
    return compare(column, QLatin1String("gt"), value);
}

PostgrestQuery &PostgrestQuery::lt(const QString &column, const QJsonValue &value)
{
    return compare(column, QLatin1String("lt"), value);
}

PostgrestQuery &PostgrestQuery::lte(const QString &column, const QJsonValue &value)
{
    return compare(column, QLatin1String("lte"), value);
}

PostgrestQuery &PostgrestQuery::isNull(const QString &column)
{
    // Null needs its own operator, because in SQL an equality comparison with null is never true.
    m_filters.append({ column, QStringLiteral("is.null") });
    return *this;
}

// The quotes keep a comma inside an item from splitting it: the items a and "b,c" give
// in.("a","b,c"). An empty list gives in.().
PostgrestQuery &PostgrestQuery::in(const QString &column, const QStringList &values)
{
    QStringList items;
    items.reserve(values.size());
    for (const QString &value : values)
        items.append(postgrest::quoted(value));
    m_filters.append(
        { column, QStringLiteral("in.(") + items.join(QLatin1Char(',')) + QLatin1Char(')') });
    return *this;
}

// The parameter is named "or" instead of after a column, and the columns move into the value, as
// in or=(name.ilike."*Ada*",age.eq."3"). Column and operator are written as they are, so they must
// not contain reserved characters.
PostgrestQuery &PostgrestQuery::anyOf(const QList<PostgrestCondition> &conditions)
{
    QStringList parts;
    parts.reserve(conditions.size());
    for (const PostgrestCondition &condition : conditions) {
        parts.append(condition.column + QLatin1Char('.') + condition.op + QLatin1Char('.')
            + postgrest::quoted(postgrest::valueText(condition.value)));
    }
    m_filters.append({ QStringLiteral("or"),
        QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')') });
    return *this;
}

// Ordering by name and then by id descending gives name.asc.nullslast,id.desc.nullslast, where the
// later key only decides ties of the earlier one.
PostgrestQuery &PostgrestQuery::order(const QString &column, Direction direction, Nulls nulls)
{
    m_order.append(column
        + (direction == Direction::Ascending ? QStringLiteral(".asc") : QStringLiteral(".desc"))
        + (nulls == Nulls::Last ? QStringLiteral(".nullslast") : QStringLiteral(".nullsfirst")));
    return *this;
}

// The second number is a count of rows, not an end position: range(20, 10) asks for rows 20 to 29,
// counted from 0. It replaces any earlier offset and limit.
PostgrestQuery &PostgrestQuery::range(qint64 offset, qint64 limit)
{
    m_offset = offset;
    m_limit = limit;
    return *this;
}

// An offset set earlier by range stays in force.
PostgrestQuery &PostgrestQuery::limit(qint64 limit)
{
    m_limit = limit;
    return *this;
}

QByteArray PostgrestQuery::encodedQuery() const
{
    return request("GET", true).query;
}

// The shared start of every request; callers add headers and body. Order, offset and limit are
// left out when withPaging is false, but the filters always go along.
HttpRequest PostgrestQuery::request(
    const QByteArray &method, bool withPaging, bool withSelect) const
{
    QList<std::pair<QString, QString>> parameters;
    if (withSelect) parameters.append({ QStringLiteral("select"), m_select });
    parameters.append(m_filters);
    if (withPaging) {
        if (!m_order.isEmpty())
            parameters.append({ QStringLiteral("order"), m_order.join(QLatin1Char(',')) });
        // An offset of 0 that was set is still written; only one never set is left out.
        if (m_offset) parameters.append({ QStringLiteral("offset"), QString::number(*m_offset) });
        if (m_limit) parameters.append({ QStringLiteral("limit"), QString::number(*m_limit) });
    }
    HttpRequest request;
    request.method = method;
    request.path = restPath(m_relation);
    request.query = postgrest::encodeQuery(parameters);
    return request;
}

// Because nothing suspends in here, reference parameters are enough, while the coroutines that
// call it hold their own copy of the query.
QCoro::Task<HttpResponse> PostgrestQuery::send(const PostgrestQuery &query,
    const QByteArray &method, const QList<std::pair<QByteArray, QByteArray>> &headers,
    const std::optional<QByteArray> &body, bool withPaging)
{
    // Not a coroutine: the request is complete before the transport's coroutine starts.
    HttpRequest request = query.request(method, withPaging);
    request.headers = headers;
    request.body = body;
    return query.m_transport->send(std::move(request));
}

// Like the other final calls, this hands a copy of the query to a static coroutine. A temporary
// chain of calls may therefore be destroyed while the reply is pending, but the transport must
// stay alive.
QCoro::Task<QList<QJsonObject>> PostgrestQuery::rows() const
{
    return readRows(*this);
}

QCoro::Task<PostgrestPage> PostgrestQuery::page() const
{
    return readPage(*this);
}

QCoro::Task<QJsonObject> PostgrestQuery::single() const
{
    return readSingle(*this);
}

QCoro::Task<std::optional<QJsonObject>> PostgrestQuery::maybeSingle() const
{
    return readMaybeSingle(*this);
}

QCoro::Task<qint64> PostgrestQuery::count() const
{
    return readCount(*this);
}

QCoro::Task<QList<QJsonObject>> PostgrestQuery::allRows(int pageSize) const
{
    // These checks run in a plain function, so they throw at the call itself, before a task exists
    // or a request is sent.
    if (pageSize <= 0) throw std::invalid_argument("the page size must be positive");
    if (m_order.isEmpty()) throw std::logic_error("a paged whole-table read needs an order");
    return readAll(*this, pageSize);
}

QCoro::Task<QList<QJsonObject>> PostgrestQuery::readRows(PostgrestQuery query)
{
    const QList<std::pair<QByteArray, QByteArray>> headers { { "Accept", "application/json" } };
    const HttpResponse response = co_await send(query, "GET", headers, std::nullopt, true);
    // Past the end of what exists there is nothing to read.
    if (response.status == 416) co_return QList<QJsonObject>();
    if (!response.isSuccess()) throw PostgrestError::fromResponse(response);
    co_return rowsOf(decodedBody(response));
}

// Shared by readPage and readAll. The total is left empty when the reply names none, and each
// caller decides what that means.
QCoro::Task<PostgrestQuery::CountedRows> PostgrestQuery::readCounted(PostgrestQuery query)
{
    const QList<std::pair<QByteArray, QByteArray>> headers { { "Accept", "application/json" },
        { "Prefer", "count=exact" } };
    const HttpResponse response = co_await send(query, "GET", headers, std::nullopt, true);
    CountedRows counted;
    // 416 is not a success status, so it has to be singled out before the check that throws.
    counted.pastTheEnd = response.status == 416;
    if (!counted.pastTheEnd) {
        if (!response.isSuccess()) throw PostgrestError::fromResponse(response);
        counted.rows = rowsOf(decodedBody(response));
    }
    counted.total = postgrest::contentRangeTotal(response.header("content-range"));
    co_return counted;
}

QCoro::Task<PostgrestPage> PostgrestQuery::readPage(PostgrestQuery query)
{
    const CountedRows counted = co_await readCounted(query);
    PostgrestPage page;
    page.rows = counted.rows;
    // A successful reply without a total is an error, as the number of rows in one page says
    // nothing about how many match.
    if (counted.total) {
        page.total = *counted.total;
    } else if (counted.pastTheEnd) {
        // A page past the end names the total ("*/57"); ask for the count alone when not.
        page.total = co_await readCount(query);
    } else {
        throw FormatError(QStringLiteral("The REST reply carries no row count."));
    }
    co_return page;
}

QCoro::Task<QJsonObject> PostgrestQuery::readSingle(PostgrestQuery query)
{
    const QList<std::pair<QByteArray, QByteArray>> headers { { "Accept", kObjectMediaType } };
    const HttpResponse response = co_await send(query, "GET", headers, std::nullopt, true);
    if (!response.isSuccess()) throw PostgrestError::fromResponse(response);
    const QJsonValue body = decodedBody(response);
    // Guards against a reply that ignored the requested media type and sent a list.
    if (!body.isObject()) throw FormatError(QStringLiteral("The REST reply is not one row."));
    co_return body.toObject();
}

// Reads a plain list because the object form would make having no row an error. No limit is added,
// so a loose filter fetches every row it matches, up to the server's cap, only to throw.
QCoro::Task<std::optional<QJsonObject>> PostgrestQuery::readMaybeSingle(PostgrestQuery query)
{
    const QList<QJsonObject> rows = co_await readRows(query);
    if (rows.isEmpty()) co_return std::nullopt;
    if (rows.size() > 1) throw tooManyRows(rows.size());
    co_return rows.first();
}

// Paging is left out so that the count covers all matches, whatever range the query has. A HEAD
// reply has no body, so the header is the only source of the number.
QCoro::Task<qint64> PostgrestQuery::readCount(PostgrestQuery query)
{
    const QList<std::pair<QByteArray, QByteArray>> headers { { "Prefer", "count=exact" } };
    const HttpResponse response = co_await send(query, "HEAD", headers, std::nullopt, false);
    if (!response.isSuccess()) throw PostgrestError::fromResponse(response);
    const auto total = postgrest::contentRangeTotal(response.header("content-range"));
    if (!total) throw FormatError(QStringLiteral("The REST reply carries no row count."));
    co_return *total;
}

// Each round sets the range on a fresh copy, replacing any the caller gave. With 900 matching
// rows, a page size of 1000 and a server cap of 400, the offsets are 0, 400 and 800; the third
// page brings 100 rows, and 900 of 900 ends the loop.
QCoro::Task<QList<QJsonObject>> PostgrestQuery::readAll(PostgrestQuery query, int pageSize)
{
    QList<QJsonObject> all;
    for (;;) {
        // A reply may hold fewer rows than asked without being the last (the project's cap),
        // so only the total or a page with no rows says the end is reached.
        const CountedRows page
            = co_await readCounted(PostgrestQuery(query).range(all.size(), pageSize));
        all.append(page.rows);
        // Without this stop an empty page would leave the offset unchanged, and the same request
        // would repeat forever if no total came.
        if (page.rows.isEmpty()) break;
        if (page.total && all.size() >= *page.total) break;
    }
    co_return all;
}

// Order and range of the query are dropped; only its filters choose the rows. With no filter set,
// an update or remove names no condition and so is aimed at the whole relation.
QCoro::Task<QJsonValue> PostgrestQuery::write(
    PostgrestQuery query, QByteArray method, std::optional<QJsonValue> body, Shape shape)
{
    // The column list only shapes returned rows: a write that returns nothing has none.
    HttpRequest request = query.request(method, false, shape != Shape::Nothing);
    if (shape == Shape::Nothing)
        request.headers = { { "Prefer", "return=minimal" } };
    else
        request.headers = { { "Prefer", "return=representation" },
            { "Accept",
                shape == Shape::Object ? kObjectMediaType : QByteArray("application/json") } };
    if (body) request.body = jsonText(*body);
    const HttpResponse response = co_await query.m_transport->send(std::move(request));
    if (!response.isSuccess()) throw PostgrestError::fromResponse(response);
    // Must return before the decoding, since a minimal reply has no JSON body to decode.
    if (shape == Shape::Nothing) co_return QJsonValue(QJsonValue::Null);
    const QJsonValue written = decodedBody(response);
    // objectReply relies on this check when it converts the value.
    if (shape == Shape::Object && !written.isObject())
        throw FormatError(QStringLiteral("The REST reply is not one row."));
    co_return written;
}

QCoro::Task<> PostgrestQuery::insert(const QJsonValue &rows) const
{
    return discardReply(write(*this, "POST", rows, Shape::Nothing));
}

QCoro::Task<QList<QJsonObject>> PostgrestQuery::insertReturning(const QJsonValue &rows) const
{
    return rowsReply(write(*this, "POST", rows, Shape::Rows));
}

QCoro::Task<QJsonObject> PostgrestQuery::insertSingle(const QJsonObject &row) const
{
    return objectReply(write(*this, "POST", row, Shape::Object));
}

QCoro::Task<> PostgrestQuery::update(const QJsonObject &changes) const
{
    return discardReply(write(*this, "PATCH", changes, Shape::Nothing));
}

QCoro::Task<QList<QJsonObject>> PostgrestQuery::updateReturning(const QJsonObject &changes) const
{
    return rowsReply(write(*this, "PATCH", changes, Shape::Rows));
}

// The filters should pick exactly one row, normally by its key, because the object form refuses
// none or several.
QCoro::Task<QJsonObject> PostgrestQuery::updateSingle(const QJsonObject &changes) const
{
    return objectReply(write(*this, "PATCH", changes, Shape::Object));
}

// The rows are chosen by the filters alone, so the request carries no body.
QCoro::Task<> PostgrestQuery::remove() const
{
    return discardReply(write(*this, "DELETE", std::nullopt, Shape::Nothing));
}

QCoro::Task<QList<QJsonObject>> PostgrestQuery::removeReturning() const
{
    return rowsReply(write(*this, "DELETE", std::nullopt, Shape::Rows));
}
