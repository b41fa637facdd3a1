#include "support/hosted_conformance_subject.h"

#include <QCoreApplication>

namespace {

const QString kPassword = QStringLiteral("correct horse battery");

} // namespace

HostedSubject::HostedSubject()
    : m_fixture(std::make_unique<HostedFixture>())
{
    m_repo = std::make_unique<SupabaseTandrelRepository>(*m_fixture->client, m_fixture->clock);
}

HostedSubject::~HostedSubject()
{
    // Requests still under way end while everything that awaits them is alive; then the
    // repository, which listens to the client, goes first.
    m_fixture->client->closeConnections();
    m_repo.reset();
}

QString HostedSubject::personaId(Persona persona)
{
    switch (persona) {
    case Persona::mentee:
        return QStringLiteral("a1000000-0000-4000-8000-000000000001");
    case Persona::mentor:
        return QStringLiteral("a1000000-0000-4000-8000-000000000002");
    case Persona::admin:
        return QStringLiteral("a1000000-0000-4000-8000-000000000003");
    case Persona::rejectedApplicant:
        return QStringLiteral("a1000000-0000-4000-8000-000000000004");
    case Persona::suspendedMentor:
        return QStringLiteral("a1000000-0000-4000-8000-000000000005");
    }
    return {};
}

QString HostedSubject::personaEmail(Persona persona)
{
    switch (persona) {
    case Persona::mentee:
        return QStringLiteral("lerato.mentee@example.org");
    case Persona::mentor:
        return QStringLiteral("sipho.mentor@example.org");
    case Persona::admin:
        return QStringLiteral("admin@example.org");
    case Persona::rejectedApplicant:
        return QStringLiteral("rejected@example.org");
    case Persona::suspendedMentor:
        return QStringLiteral("suspended@example.org");
    }
    return {};
}

QJsonObject HostedSubject::profileRow(
    const QString &id, const QString &role, const QString &status, const QString &name)
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("role"), role },
        { QStringLiteral("status"), status },
        { QStringLiteral("name"), name },
        { QStringLiteral("bio"), QJsonValue::Null },
        { QStringLiteral("photo_url"), QJsonValue::Null },
        { QStringLiteral("institution"), QJsonValue::Null },
        { QStringLiteral("linkedin_url"), QJsonValue::Null },
        { QStringLiteral("company"), QJsonValue::Null },
        { QStringLiteral("job_title"), QJsonValue::Null },
        { QStringLiteral("experience_years"), QJsonValue::Null },
        { QStringLiteral("province"), QJsonValue::Null },
        { QStringLiteral("right_to_delete"), false },
        { QStringLiteral("created_at"), QStringLiteral("2024-01-10T09:00:00+00:00") },
        { QStringLiteral("updated_at"), QStringLiteral("2024-01-10T09:00:00+00:00") },
        { QStringLiteral("rejection_reason"), QJsonValue::Null },
        { QStringLiteral("reviewed_by"), QJsonValue::Null },
        { QStringLiteral("reviewed_at"), QJsonValue::Null },
        { QStringLiteral("max_active_mentees"), QJsonValue::Null },
        { QStringLiteral("popia_consent_at"), QStringLiteral("2024-01-10T09:05:00+00:00") },
    };
}

QJsonObject HostedSubject::personaRow(Persona persona)
{
    const QString id = personaId(persona);
    switch (persona) {
    case Persona::mentee:
        return profileRow(id, "MENTEE", "active", QStringLiteral("Lerato Dlamini"));
    case Persona::mentor:
        return profileRow(id, "MENTOR", "active", QStringLiteral("Sipho Nkosi"));
    case Persona::admin:
        return profileRow(id, "ADMIN", "active", QStringLiteral("Ayesha Patel"));
    case Persona::rejectedApplicant: {
        QJsonObject row = profileRow(id, "MENTOR", "suspended", QStringLiteral("Johan van Wyk"));
        row.insert(
            QStringLiteral("rejection_reason"), QStringLiteral("Please add your work history."));
        return row;
    }
    case Persona::suspendedMentor:
        return profileRow(id, "MENTOR", "suspended", QStringLiteral("Thabo Mokoena"));
    }
    return {};
}

QJsonObject HostedSubject::authUser(
    const QString &id, const QString &email, const QJsonObject &metadata)
{
    QJsonObject user = HostedFixture::userJson(id, email);
    user.insert(QStringLiteral("user_metadata"), metadata);
    return user;
}

void HostedSubject::scriptSignIn(const QJsonObject &user, const std::optional<QJsonObject> &profile)
{
    HostedStandIn &in = standIn();
    const qint64 expiresAt = m_fixture->nowSeconds() + 3600;
    in.on("POST", QStringLiteral("/auth/v1/token"),
          StandInReply::json(200,
              HostedFixture::sessionJson(QStringLiteral("access-") + user.value("id").toString(),
                  QStringLiteral("refresh-token-1"), expiresAt, user)))
        .withQuery(QStringLiteral("grant_type"), QStringLiteral("password"))
        .times(1);
    const QJsonArray rows = profile ? QJsonArray { *profile } : QJsonArray {};
    in.on("GET", QStringLiteral("/rest/v1/profiles"), StandInReply::json(200, rows))
        .withQuery(QStringLiteral("id"), QStringLiteral("eq.") + user.value("id").toString())
        .times(1);
}

Profile HostedSubject::signInWith(const QJsonObject &user, const QJsonObject &profile)
{
    scriptSignIn(user, profile);
    const Profile signedIn = runTask(m_repo->signIn(user.value("email").toString(), kPassword));
    standIn().clearLog();
    return signedIn;
}

void HostedSubject::signInAs(Persona persona)
{
    signInWith(authUser(personaId(persona), personaEmail(persona)), personaRow(persona));
}

void HostedSubject::answerEmptyReads()
{
    HostedStandIn &in = standIn();
    const StandInHeaders noRows { { "Content-Range", "*/0" } };
    for (const char *table : { "domains", "user_domains", "public_mentors", "availability_slots",
             "availability_overrides" })
        in.on("GET", QStringLiteral("/rest/v1/") + QLatin1String(table),
            StandInReply::json(200, QJsonArray {}, noRows));
    in.on("POST", QStringLiteral("/rest/v1/rpc/mentor_calendar"),
        StandInReply::json(200, QJsonArray {}));
    in.on("POST", QStringLiteral("/auth/v1/logout"), StandInReply::empty(204));
}

QString HostedSubject::confirmedSessionId()
{
    return QStringLiteral("c1000000-0000-4000-8000-000000000001");
}
QString HostedSubject::cohortId()
{
    return QStringLiteral("0a200000-0000-4000-8000-000000000001");
}
QString HostedSubject::organisationId()
{
    return QStringLiteral("0a100000-0000-4000-8000-000000000001");
}

void HostedSubject::settle()
{
    QCoreApplication::processEvents();
}
