// A hosted repository over the HTTP stand-in with scripted personas: the conformance suite's
// subject, and the starting point of the hosted repository tests.
#pragma once

#include "support/contract_conformance.h"
#include "support/hosted_fixture.h"

#include "supabase/supabase_tandrel_repository.h"

#include <QJsonObject>
#include <memory>
#include <optional>

class HostedSubject : public ConformanceSubject
{
public:
    HostedSubject();
    ~HostedSubject() override;

    TandrelRepository &repo() override { return *m_repo; }
    SupabaseTandrelRepository &hosted() { return *m_repo; }
    HostedFixture &fixture() { return *m_fixture; }
    HostedStandIn &standIn() { return m_fixture->standIn; }

    // Signs the persona in through the repository's own signIn (the stand-in answers the
    // password sign-in and the persona's "profiles" row once), then forgets those requests.
    void signInAs(Persona persona) override;
    QString confirmedSessionId() override;
    QString cohortId() override;
    QString organisationId() override;
    void settle() override;

    // Answers the reads a signed-out visitor may make with empty results, and sign-out with
    // 204, for every later request (routes added afterwards are tried after these).
    void answerEmptyReads();

    // Scripts one password sign-in of `user`; `profile` is the user's "profiles" row (none:
    // the table has no row for the user). Both routes answer once.
    void scriptSignIn(const QJsonObject &user, const std::optional<QJsonObject> &profile);
    // Scripts and runs a password sign-in through the repository; the log is cleared after.
    Profile signInWith(const QJsonObject &user, const QJsonObject &profile);

    static QString personaId(Persona persona);
    static QString personaEmail(Persona persona);
    static QJsonObject personaRow(Persona persona);
    // An authentication user as the service returns it (metadata as given).
    static QJsonObject authUser(
        const QString &id, const QString &email, const QJsonObject &metadata = {});
    // A "profiles" row with the columns the backend fills.
    static QJsonObject profileRow(
        const QString &id, const QString &role, const QString &status, const QString &name);

private:
    std::unique_ptr<HostedFixture> m_fixture;
    std::unique_ptr<SupabaseTandrelRepository> m_repo;
};
