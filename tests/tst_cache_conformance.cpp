// The contract's common behaviour, checked against the caching repository over the hosted
// repository and the HTTP stand-in: every operation sends what the hosted repository sends
// and ends as it ends, except that an unreachable backend gives the needs-connection answers.
#include "support/cached_subject.h"
#include "support/failure_text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QString kUnreachable = QStringLiteral(
    "ConnectionFailure: We could not reach Tandrel. Check your connection and try again.");
const QString kNeedsConnection = QStringLiteral(
    "ConnectionFailure: This needs a connection. Connect to the internet and try again.");
const QString kNotSaved = QStringLiteral("ConnectionFailure: This has not been saved on this "
                                         "device yet. Connect to the internet to load it.");

// The reads that are answered from the device, and the operations that never fail for an
// unreachable backend.
const QStringList kReadThrough { "listDomains", "listMentors", "getMentor", "openSlots",
    "mySessions", "getSession", "sessionLog", "cohortOutcomes" };
const QStringList kNeverUnreachable { "signOut", "markSessionRead", "sendMessage" };

const ContractCall &callNamed(const QString &name)
{
    static const QList<ContractCall> calls = ContractConformance::allCalls();
    for (const ContractCall &call : calls)
        if (call.name == name) return call;
    qFatal("no contract call named %s", qPrintable(name));
}

// What reached the backend, without the headers and the random PKCE challenge.
QStringList wire(const HostedStandIn &standIn)
{
    QStringList lines;
    for (const StandInRequest &request : standIn.requests()) {
        QByteArray body = request.body;
        if (request.json && request.json->isObject()) {
            QJsonObject object = request.json->toObject();
            object.remove(QStringLiteral("code_challenge"));
            body = QJsonDocument(object).toJson(QJsonDocument::Compact);
        }
        lines << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path
                + QLatin1Char('?') + QString::fromUtf8(request.rawQuery) + QLatin1Char(' ')
                + QString::fromUtf8(body);
    }
    return lines;
}

// What the caching repository answers where the hosted one ended with `hosted`.
QString cachedOutcome(const QString &call, const QString &hosted)
{
    if (hosted != kUnreachable) return hosted; // passed on unchanged
    if (kNeverUnreachable.contains(call)) return QStringLiteral("<returned>");
    return kReadThrough.contains(call) ? kNotSaved : kNeedsConnection;
}

ContractConformance suite(std::function<void(CachedSubject &)> prepare = {})
{
    return ContractConformance([prepare] {
        auto subject = std::make_unique<CachedSubject>();
        subject->hosted().answerEmptyReads();
        if (prepare) prepare(*subject);
        return subject;
    });
}

} // namespace

class CacheConformanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCallSendsAndEndsAsTheHostedOne_data();
    void everyCallSendsAndEndsAsTheHostedOne();
    void unreachableCallsGiveTheNeedsConnectionAnswers_data();
    void unreachableCallsGiveTheNeedsConnectionAnswers();
    void discoveryAnswersSignedOutCallers();
    void authChangesAnnounceOwnProfileChanges();
};

void CacheConformanceTest::everyCallSendsAndEndsAsTheHostedOne_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("signedIn");
    for (const ContractCall &call : ContractConformance::allCalls()) {
        QTest::addRow("%s, signed in", qPrintable(call.name)) << call.name << true;
        QTest::addRow("%s, signed out", qPrintable(call.name)) << call.name << false;
    }
}

void CacheConformanceTest::everyCallSendsAndEndsAsTheHostedOne()
{
    QFETCH(QString, call);
    QFETCH(bool, signedIn);

    HostedSubject hosted;
    hosted.answerEmptyReads();
    if (signedIn) hosted.signInAs(Persona::mentee);
    const QString expected
        = cachedOutcome(call, failureText(callNamed(call).invoke(hosted.repo(), hosted)));
    hosted.settle();

    CachedSubject cached;
    cached.hosted().answerEmptyReads();
    if (signedIn) cached.signInAs(Persona::mentee);
    QCOMPARE(failureText(callNamed(call).invoke(cached.repo(), cached)), expected);
    cached.settle();
    QCOMPARE(wire(cached.standIn()), wire(hosted.standIn()));
}

void CacheConformanceTest::unreachableCallsGiveTheNeedsConnectionAnswers_data()
{
    QTest::addColumn<QString>("call");
    for (const ContractCall &call : ContractConformance::allCalls())
        QTest::newRow(qPrintable(call.name)) << call.name;
}

void CacheConformanceTest::unreachableCallsGiveTheNeedsConnectionAnswers()
{
    QFETCH(QString, call);

    HostedSubject hosted;
    hosted.signInAs(Persona::mentee);
    hosted.standIn().refuseConnections();
    const QString hostedOutcome = failureText(callNamed(call).invoke(hosted.repo(), hosted));

    CachedSubject cached;
    cached.signInAs(Persona::mentee);
    cached.standIn().refuseConnections();
    QCOMPARE(failureText(callNamed(call).invoke(cached.repo(), cached)),
        cachedOutcome(call, hostedOutcome));
    // Most calls never reach the point where the backend could answer.
    QVERIFY(hostedOutcome == kUnreachable || !hostedOutcome.startsWith("ConnectionFailure"));
}

void CacheConformanceTest::discoveryAnswersSignedOutCallers()
{
    QCOMPARE(suite().discoveryAnswersSignedOutCallers(), QStringList());
}

void CacheConformanceTest::authChangesAnnounceOwnProfileChanges()
{
    // The stand-in answers the profile update with the renamed row, as the backend would.
    const auto renamed = [](CachedSubject &subject) {
        subject.standIn().on("PATCH", QStringLiteral("/rest/v1/profiles"),
            StandInReply::json(200,
                HostedSubject::profileRow(HostedSubject::personaId(Persona::mentee), "MENTEE",
                    "active", "Renamed Mentee")));
    };
    QCOMPARE(suite(renamed).authChangesAnnounceOwnProfileChanges(), QStringList());
}

QTEST_GUILESS_MAIN(CacheConformanceTest)
#include "tst_cache_conformance.moc"
