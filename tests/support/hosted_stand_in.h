// An in-process stand-in for the hosted service's HTTP side: scripted routes, injected
// faults and a log of every request, on 127.0.0.1 at a free port.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

class QTcpServer;
class QTcpSocket;

using StandInHeaders = QList<std::pair<QByteArray, QByteArray>>;

// One request as the stand-in received it.
struct StandInRequest
{
    QByteArray method;
    QString path; // percent-decoded
    QByteArray rawQuery; // exactly as sent
    // Decoded the way the REST server decodes it: "+" is a blank, then %XX.
    QList<std::pair<QString, QString>> query;
    StandInHeaders headers;
    QByteArray body;
    std::optional<QJsonValue> json; // the body parsed, when it is JSON

    // The first value of a query key; a null text when the key is absent.
    QString queryValue(const QString &key) const;
    // Every value of a query key in the order sent (a column may carry several filters).
    QStringList queryValues(const QString &key) const;
    QStringList queryKeys() const;
    bool hasQuery(const QString &key) const { return !queryValue(key).isNull(); }
    QByteArray header(const QByteArray &name) const; // case-insensitive
    bool hasHeader(const QByteArray &name) const;
    QJsonObject jsonObject() const { return json ? json->toObject() : QJsonObject(); }
};

// What a route answers, or the fault it injects.
struct StandInReply
{
    int status = 200;
    StandInHeaders headers;
    QByteArray body;
    std::chrono::milliseconds delay { 0 };
    bool drop = false; // close the connection without any reply
    bool truncate = false; // announce the whole body, send half of it, then close

    static StandInReply json(int status, const QJsonValue &body, StandInHeaders headers = {});
    // An HTML page, as gateways answer 502, 503, 504, 522 and 524.
    static StandInReply html(int status, const QByteArray &page);
    static StandInReply empty(int status, StandInHeaders headers = {});
    static StandInReply raw(int status, const QByteArray &contentType, const QByteArray &body,
        StandInHeaders headers = {});
    static StandInReply dropped();

    StandInReply withHeader(const QByteArray &name, const QByteArray &value) const;
    StandInReply delayedBy(std::chrono::milliseconds wait) const;
    StandInReply truncated() const;
};

// Builds the reply from the request, for a route whose answer depends on what was asked.
using StandInResponder = std::function<StandInReply(const StandInRequest &)>;

// A scripted route: method and path, optionally the query pairs and headers a request must
// carry to match, then the reply. Routes are tried in the order they were added; a route
// with a use limit stops matching once it is used up.
struct StandInRoute
{
    QByteArray method;
    QString path;
    QList<std::pair<QString, QString>> expectedQuery;
    StandInHeaders expectedHeaders;
    StandInReply answer;
    StandInResponder responder; // when set, answers in place of `answer`
    int remaining = -1; // uses left; -1 for unlimited

    StandInRoute &withQuery(const QString &key, const QString &value);
    StandInRoute &withHeader(const QByteArray &name, const QByteArray &value);
    StandInRoute &reply(const StandInReply &reply);
    StandInRoute &replyWith(StandInResponder responder);
    StandInRoute &times(int uses);
    bool matches(const StandInRequest &request) const;
};

// Answers a read of these rows the way the REST server does under a project's row cap: the
// request's offset and limit, never more than `rowCap` rows a reply, and with
// "Prefer: count=exact" the Content-Range total (206 for a part, 416 past the end).
// A server that counts nothing names no total ("0-499/*") and answers past the end with a
// page of no rows, or with 416.
enum class StandInCounting { asAsked, never, neverAnd416PastTheEnd };
StandInResponder restTable(
    QList<QJsonObject> rows, int rowCap, StandInCounting counting = StandInCounting::asAsked);

class HostedStandIn : public QObject
{
    Q_OBJECT
public:
    explicit HostedStandIn(QObject *parent = nullptr);
    ~HostedStandIn() override;

    // http://127.0.0.1:<port>
    QUrl url() const;
    quint16 port() const { return m_port; }

    // Adds a route answering 200 {} until told otherwise; the reference stays valid.
    StandInRoute &on(const QByteArray &method, const QString &path);
    StandInRoute &on(const QByteArray &method, const QString &path, const StandInReply &reply);
    void clearRoutes();

    const QList<StandInRequest> &requests() const { return m_requests; }
    // The log as "METHOD /path" lines, in the order the requests came.
    QStringList requestLines() const;
    // Requests no route matched (answered 500 with a JSON error naming them).
    const QList<StandInRequest> &unmatched() const { return m_unmatched; }
    void clearLog();
    // Connections accepted so far (keep-alive reuses one connection for several requests).
    int connectionCount() const { return m_connections; }

    // Stops listening and closes every open connection: later connections are refused.
    void refuseConnections();
    // Listens again on the same port (the service is back); false when the port was taken.
    bool acceptConnections();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const StandInRequest &request);
    // As the REST server, a read that asks for the count gets the total: a scripted page of
    // rows that names none and holds fewer rows than asked is taken to hold the last ones.
    static StandInReply withRowTotal(const StandInRequest &request, StandInReply reply);
    static void write(QTcpSocket *socket, const StandInRequest &request, const StandInReply &reply);

    QTcpServer *m_server;
    quint16 m_port = 0;
    std::deque<StandInRoute> m_routes;
    QList<StandInRequest> m_requests;
    QList<StandInRequest> m_unmatched;
    QList<QPointer<QTcpSocket>> m_sockets;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    int m_connections = 0;
};
