/*
 * Plays an HTTP/1.1 server inside the test process, driven by socket signals, so the thread that
 * owns it must run its event loop. Bytes gather in one buffer per socket until a whole request is
 * there; the request is then parsed, logged and offered to the scripted routes in order. The
 * chosen reply may gain a row total, and is then written, delayed, cut short or replaced by an
 * abort. A request without a route gets a 500 and is logged a second time as unmatched. restTable
 * makes a responder that pages through a fixed list of rows, to be hung on a route.
 */
#include "support/hosted_stand_in.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// A status outside this list still gets a phrase, so a route may answer with whatever number a
// test needs.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 406:
        return "Not Acceptable";
    case 409:
        return "Conflict";
    case 416:
        return "Range Not Satisfiable";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    case 522:
        return "Connection Timed Out";
    case 524:
        return "A Timeout Occurred";
    default:
        return "Status";
    }
}

QString decodeComponent(QByteArray text)
{
    // The REST server reads "+" as a blank; a client that does not encode "+" loses it here.
    text.replace('+', ' ');
    // Percent-decoding comes after the blanks are put in, so an encoded plus survives: "a%2Bb+c"
    // becomes "a+b c". In the other order both would turn into blanks.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

// QJsonDocument takes only an object or an array at the top, so the body is parsed inside a pair
// of brackets; that way a bare 5 or "x" counts as JSON too. A body of "1,2" would then pass as an
// array of two, which the size check turns away.
std::optional<QJsonValue> parseJson(const QByteArray &body)
{
    if (body.trimmed().isEmpty()) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

} // namespace

// Null means the key is absent, and hasQuery relies on that. A key sent without a value, as in
// "?flag", is stored with a null text and so is turned into an empty, non-null one here.
QString StandInRequest::queryValue(const QString &key) const
{
    for (const auto &[name, value] : query)
        if (name == key) return value.isNull() ? QStringLiteral("") : value;
    return {};
}

QStringList StandInRequest::queryValues(const QString &key) const
{
    QStringList values;
    for (const auto &[name, value] : query)
        if (name == key) values.append(value.isNull() ? QStringLiteral("") : value);
    return values;
}

// One entry for each pair in the order sent, so "a=1&a=2" gives "a" twice.
QStringList StandInRequest::queryKeys() const
{
    QStringList keys;
    for (const auto &entry : query)
        keys.append(entry.first);
    return keys;
}

// The first header of that name wins. An absent header and one with an empty value both come back
// empty; hasHeader tells them apart.
QByteArray StandInRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

bool StandInRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

StandInReply StandInReply::json(int status, const QJsonValue &body, StandInHeaders headers)
{
    StandInReply reply;
    reply.status = status;
    reply.headers = std::move(headers);
    reply.headers.prepend({ "Content-Type", "application/json; charset=utf-8" });
    if (body.isObject())
        reply.body = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        reply.body = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    else {
        // A bare value cannot be the top of a QJsonDocument, so it is written as an array of one
        // and the brackets are cut off: null becomes "[null]", then "null". This needs the compact
        // form, which puts no blanks or line breaks inside the brackets.
        const QByteArray wrapped
            = QJsonDocument(QJsonArray { body }).toJson(QJsonDocument::Compact);
        reply.body = wrapped.mid(1, wrapped.size() - 2);
    }
    return reply;
}

StandInReply StandInReply::html(int status, const QByteArray &page)
{
    return raw(status, "text/html; charset=UTF-8", page);
}

StandInReply StandInReply::empty(int status, StandInHeaders headers)
{
    StandInReply reply;
    reply.status = status;
    reply.headers = std::move(headers);
    return reply;
}

StandInReply StandInReply::raw(
    int status, const QByteArray &contentType, const QByteArray &body, StandInHeaders headers)
{
    StandInReply reply;
    reply.status = status;
    reply.headers = std::move(headers);
    reply.headers.prepend({ "Content-Type", contentType });
    reply.body = body;
    return reply;
}

StandInReply StandInReply::dropped()
{
    StandInReply reply;
    reply.drop = true;
    return reply;
}

// Works on a copy, as delayedBy and truncated do, so one reply can serve as the base for several.
// The header is added at the end and does not replace one of the same name.
StandInReply StandInReply::withHeader(const QByteArray &name, const QByteArray &value) const
{
    StandInReply copy = *this;
    copy.headers.append({ name, value });
    return copy;
}

StandInReply StandInReply::delayedBy(std::chrono::milliseconds wait) const
{
    StandInReply copy = *this;
    copy.delay = wait;
    return copy;
}

StandInReply StandInReply::truncated() const
{
    StandInReply copy = *this;
    copy.truncate = true;
    return copy;
}

StandInRoute &StandInRoute::withQuery(const QString &key, const QString &value)
{
    expectedQuery.append({ key, value });
    return *this;
}

StandInRoute &StandInRoute::withHeader(const QByteArray &name, const QByteArray &value)
{
    expectedHeaders.append({ name, value });
    return *this;
}

StandInRoute &StandInRoute::reply(const StandInReply &reply)
{
    answer = reply;
    return *this;
}

StandInRoute &StandInRoute::replyWith(StandInResponder respond)
{
    responder = std::move(respond);
    return *this;
}

// Zero switches the route off at once; a negative number leaves it unlimited.
StandInRoute &StandInRoute::times(int uses)
{
    remaining = uses;
    return *this;
}

// Method and path must be equal to the letter. The expected query pairs and headers are a minimum:
// whatever else the request carries does not stop a match.
bool StandInRoute::matches(const StandInRequest &request) const
{
    if (remaining == 0 || request.method != method || request.path != path) return false;
    // Pairs are compared after decoding, key and value together, so their order and their encoding
    // in the URL do not matter. An expected empty value also matches a key sent without "=".
    for (const auto &expected : expectedQuery)
        if (!request.query.contains(expected)) return false;
    for (const auto &[name, value] : expectedHeaders)
        if (request.header(name) != value) return false;
    return true;
}

HostedStandIn::HostedStandIn(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    if (!m_server->listen(QHostAddress::LocalHost, 0)) qFatal("the stand-in could not listen");
    // Port 0 lets the system pick a free port. The number is kept because the server no longer
    // reports it once closed, and acceptConnections needs it to come back at the same address.
    m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::newConnection, this, &HostedStandIn::onNewConnection);
}

HostedStandIn::~HostedStandIn()
{
    // Aborting emits disconnected, whose handler uses m_buffers, so it is done while the members
    // still exist. The handler leaves m_sockets alone, so the list does not change under the loop.
    // Sockets already deleted show up as null pointers.
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets))
        if (socket) socket->abort();
}

QUrl HostedStandIn::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

StandInRoute &HostedStandIn::on(const QByteArray &method, const QString &path)
{
    return on(method, path, StandInReply::json(200, QJsonObject()));
}

StandInRoute &HostedStandIn::on(
    const QByteArray &method, const QString &path, const StandInReply &reply)
{
    StandInRoute route;
    route.method = method;
    route.path = path;
    route.answer = reply;
    // Adding at the end of a deque leaves references to its other elements valid, so a test can
    // hold on to several routes while it adds more. A vector could move them.
    m_routes.push_back(route);
    return m_routes.back();
}

// References handed out by on() are dead after this.
void HostedStandIn::clearRoutes()
{
    m_routes.clear();
}

// Empties both logs; the connection count runs on.
void HostedStandIn::clearLog()
{
    m_requests.clear();
    m_unmatched.clear();
}

void HostedStandIn::refuseConnections()
{
    m_server->close();
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets))
        if (socket) socket->abort();
}

bool HostedStandIn::acceptConnections()
{
    if (m_server->isListening()) return true;
    return m_server->listen(QHostAddress::LocalHost, m_port);
}

void HostedStandIn::onNewConnection()
{
    // Several connections may be waiting by the time the signal is handled, so the queue is
    // emptied.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_connections;
        m_sockets.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            // The buffer is keyed by the socket's address. Left behind, its bytes could be taken
            // for the start of a request on a later socket at the same address. The socket is
            // still emitting its signal here, hence deleteLater and not delete.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

// A read may bring part of a request or several at once. The loop takes out whole requests and
// leaves the remainder in the buffer for the next readyRead.
void HostedStandIn::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        StandInRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        const QByteArray target = requestLine.value(1);
        const qsizetype question = target.indexOf('?');
        // The target is split at "?" before it is decoded, so an encoded %3F stays part of the
        // path.
        request.path = QString::fromUtf8(
            QByteArray::fromPercentEncoding(question < 0 ? target : target.left(question)));
        request.rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);
        qint64 contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({ name, value });
            if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                contentLength = value.toLongLong();
        }
        // Nothing has left the buffer yet, so an incomplete request is simply parsed again from
        // its start when more bytes come. With the headers ending at 100 and a Content-Length of
        // 20, it takes 124 bytes to go on, 4 of them the blank line.
        if (buffer.size() < headerEnd + 4 + contentLength) return;
        request.body = buffer.mid(headerEnd + 4, contentLength);
        // Taken out before answering, since answering may close the socket and with it drop this
        // buffer.
        buffer.remove(0, headerEnd + 4 + contentLength);
        if (!request.rawQuery.isEmpty()) {
            for (const QByteArray &pair : request.rawQuery.split('&')) {
                const qsizetype equals = pair.indexOf('=');
                if (equals < 0)
                    request.query.append({ decodeComponent(pair), QString() });
                else
                    request.query.append({ decodeComponent(pair.left(equals)),
                        decodeComponent(pair.mid(equals + 1)) });
            }
        }
        request.json = parseJson(request.body);
        answer(socket, request);
        // An abort in answer runs the disconnected handler at once, which removes the entry that
        // `buffer` refers to. Going round the loop again would then read a dead reference.
        if (socket->state() != QAbstractSocket::ConnectedState) return;
    }
}

StandInReply HostedStandIn::withRowTotal(const StandInRequest &request, StandInReply reply)
{
    if (request.method != "GET" || !request.header("prefer").contains("count=exact")
        || reply.status / 100 != 2)
        return reply;
    // A Content-Range the script or restTable has set stands as it is.
    for (const auto &[name, value] : std::as_const(reply.headers))
        if (name.compare("content-range", Qt::CaseInsensitive) == 0) return reply;
    const QJsonDocument rows = QJsonDocument::fromJson(reply.body);
    if (!rows.isArray()) return reply;
    const qint64 offset = request.queryValue(QStringLiteral("offset")).toLongLong();
    const qint64 count = rows.array().size();
    // A full page may have more behind it, scripted for the next offset.
    const QString limit = request.queryValue(QStringLiteral("limit"));
    // Without a limit the page is taken to be all that is left from the offset on.
    if (!limit.isNull() && count >= limit.toLongLong()) return reply;
    const QByteArray total = QByteArray::number(offset + count);
    reply.headers.append({ "Content-Range",
        count == 0 ? "*/" + total
                   : QByteArray::number(offset) + '-' + QByteArray::number(offset + count - 1) + '/'
                + total });
    return reply;
}

void HostedStandIn::answer(QTcpSocket *socket, const StandInRequest &request)
{
    m_requests.append(request);
    StandInReply reply;
    bool matched = false;
    for (StandInRoute &route : m_routes) {
        if (!route.matches(request)) continue;
        // Counts down to 0, which matches() refuses; -1 is left alone. The use is spent before the
        // responder runs.
        if (route.remaining > 0) --route.remaining;
        reply = route.responder ? route.responder(request) : route.answer;
        matched = true;
        break;
    }
    if (!matched) {
        m_unmatched.append(request);
        reply = StandInReply::json(500,
            QJsonObject { { QStringLiteral("code"), QStringLiteral("stand_in_no_route") },
                { QStringLiteral("message"),
                    QStringLiteral("No route for %1 %2")
                        .arg(QString::fromLatin1(request.method), request.path) } });
    }
    if (matched) reply = withRowTotal(request, reply);
    if (reply.drop) {
        socket->abort();
        return;
    }
    if (reply.delay.count() > 0) {
        // The client may hang up during the wait and the socket be deleted, which the QPointer
        // shows. Request and reply are captured as copies, because the caller's own are gone when
        // the timer fires.
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(reply.delay, this, [guarded, request, reply]() {
            if (guarded && guarded->state() == QAbstractSocket::ConnectedState)
                write(guarded, request, reply);
        });
        return;
    }
    write(socket, request, reply);
}

void HostedStandIn::write(
    QTcpSocket *socket, const StandInRequest &request, const StandInReply &reply)
{
    const bool bodyless = request.method == "HEAD" || reply.status == 204 || reply.status == 304;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
        + reasonPhrase(reply.status) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // The length is that of the whole body even when only half is sent: a truncated body of 10
    // bytes announces 10 and sends 5, so the client can tell that the rest is missing.
    if (reply.status != 204 && reply.status != 304)
        head += "Content-Length: " + QByteArray::number(bodyless ? 0 : reply.body.size()) + "\r\n";
    const bool close = request.header("connection").toLower() == "close";
    head += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    head += "\r\n";
    socket->write(head);
    if (!bodyless) {
        if (reply.truncate) {
            socket->write(reply.body.left(reply.body.size() / 2));
            socket->flush();
            socket->disconnectFromHost();
            return;
        }
        socket->write(reply.body);
    }
    // Closes only after the pending bytes are written, unlike abort.
    if (close) socket->disconnectFromHost();
}

StandInResponder restTable(QList<QJsonObject> rows, int rowCap, StandInCounting counting)
{
    return [rows = std::move(rows), rowCap, counting](const StandInRequest &request) {
        const qint64 total = rows.size();
        const bool counted = counting == StandInCounting::asAsked
            && request.header("prefer").contains("count=exact");
        const QByteArray totalText = counted ? QByteArray::number(total) : QByteArrayLiteral("*");
        const qint64 offset = request.hasQuery(QStringLiteral("offset"))
            ? request.queryValue(QStringLiteral("offset")).toLongLong()
            : 0;
        qint64 limit = rowCap;
        // A request can lower the cap but not raise it: a limit of 1000 under a cap of 500 gives
        // 500 rows.
        if (request.hasQuery(QStringLiteral("limit")))
            limit = qMin(limit, request.queryValue(QStringLiteral("limit")).toLongLong());
        const bool refusesPastTheEnd
            = counted || counting == StandInCounting::neverAnd416PastTheEnd;
        // Offset 0 is exempt, so an empty table answers a first read with an empty page and not
        // with 416.
        if (refusesPastTheEnd && offset > 0 && offset >= total) {
            return StandInReply::json(416,
                QJsonObject { { QStringLiteral("code"), QStringLiteral("PGRST103") },
                    { QStringLiteral("message"),
                        QStringLiteral("Requested range not satisfiable") },
                    { QStringLiteral("details"),
                        QStringLiteral("An offset of %1 was requested, but there are only %2 rows.")
                            .arg(offset)
                            .arg(total) },
                    { QStringLiteral("hint"), QJsonValue::Null } },
                { { "Content-Range", "*/" + totalText } });
        }
        QJsonArray page;
        for (qint64 i = offset; i < qMin(total, offset + limit); ++i)
            page.append(rows.at(i));
        const QByteArray range = page.isEmpty() ? "*/" + totalText
                                                : QByteArray::number(offset) + '-'
                + QByteArray::number(offset + page.size() - 1) + '/' + totalText;
        // The last page is partial too, as it holds fewer rows than the total. Without a count the
        // status is 200 whatever the page holds.
        const bool partial = counted && page.size() < total;
        return StandInReply::json(partial ? 206 : 200, page, { { "Content-Range", range } });
    };
}

// Unmatched requests are included; the query is left out.
QStringList HostedStandIn::requestLines() const
{
    QStringList out;
    for (const StandInRequest &r : m_requests)
        out << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
    return out;
}
