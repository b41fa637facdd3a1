// Hosted account and own profile: sign-in, registration, recovery, consent, profile, restore.
#include "supabase/supabase_tandrel_repository.h"

#include "failures.h"
#include "json_read.h"
#include "refusal_texts.h"
#include "shared_sentences.h"
#include "sign_up_checks.h"
#include "supabase/client/uuid_shape.h"
#include "supabase/reply_decoding.h"

#include <QJsonArray>
#include <algorithm>

namespace {

// Shown through the AuthFailure that signUp throws when the account was made but no session came
// with it.
const QString kConfirmFirst = QStringLiteral(
    "Check your email and confirm your address, then sign in to finish setting up.");

// The key in the user's metadata under which signUp stores the form and _createProfileFromSignup
// finds it again. Both must use the same key, or a user who confirms later would have no profile
// made at the first sign-in.
const QString kSignupKey = QStringLiteral("tandrel_signup");

// A password sign-in refused on 400 or 403 by something other than the service's own error
// (a gateway's page, an empty body) is a refused sign-in all the same.
QCoro::Task<std::optional<AuthSession>> passwordSignIn(
    AuthClient &auth, QString email, QString password)
{
    // The call is awaited inside the try block; returning the task unawaited would let its
    // AuthError escape this handler.
    try {
        co_return co_await auth.signInWithPassword(std::move(email), std::move(password));
    } catch (const AuthError &error) {
        // The service's own 400 or 403 can carry a more exact reason, so it is rethrown unchanged,
        // as is any other status, for the guard around this call to translate.
        const bool refused = error.status() == 400 || error.status() == 403;
        if (refused && !error.isServiceError())
            throw AuthFailure(sharedSentence(SharedSentence::invalidCredentials));
        throw;
    }
}

void insertWhenGiven(QJsonObject &row, const QString &key, const std::optional<QString> &value)
{
    // A value that is not given leaves its key out altogether, which differs from sending null: an
    // insert then uses the column's default and an update leaves the stored value alone.
    if (value) row.insert(key, *value);
}

void insertWhenGiven(QJsonObject &row, const QString &key, const std::optional<qint64> &value)
{
    if (value) row.insert(key, *value);
}

// One link row per domain: user u with domains a and b gives (u, a) and (u, b). Duplicates in the
// list are not removed, and callers skip the request when there is nothing to link.
QJsonArray domainLinks(const QString &userId, const QStringList &domainIds)
{
    QJsonArray rows;
    for (const QString &id : domainIds)
        rows.append(QJsonObject {
            { QStringLiteral("user_id"), userId }, { QStringLiteral("domain_id"), id } });
    return rows;
}

// The sign-up metadata, kept with the authentication user until the profile is created.
QJsonObject signupMetadata(const SignUpInput &input, const Instant &now)
{
    // The keys written here are the ones _createProfileFromSignup reads back, possibly in a later
    // run of the program, so the two must change together.
    QJsonObject metadata;
    metadata.insert(QStringLiteral("role"), dbValue(input.role));
    metadata.insert(QStringLiteral("name"), input.name.trimmed());
    metadata.insert(QStringLiteral("domain_ids"), QJsonArray::fromStringList(input.domainIds));
    // On reading back only the presence of this entry counts: it sets recordConsent, and the
    // consent itself is then recorded by a procedure that is called without a time.
    metadata.insert(QStringLiteral("popia_consent_at"), now.toIso());
    metadata.insert(QStringLiteral("bio"), json::orNull(input.bio));
    insertWhenGiven(metadata, QStringLiteral("company"), input.company);
    insertWhenGiven(metadata, QStringLiteral("job_title"), input.jobTitle);
    insertWhenGiven(metadata, QStringLiteral("experience_years"), input.experienceYears);
    insertWhenGiven(metadata, QStringLiteral("province"), input.province);
    insertWhenGiven(metadata, QStringLiteral("linkedin_url"), input.linkedinUrl);
    return metadata;
}

// The new "profiles" row: status, times and the other columns are the backend's to fill.
QJsonObject newProfileRow(const QString &userId, UserRole role, const QString &name,
    const std::optional<QString> &bio, const std::optional<QString> &institution,
    const std::optional<QString> &company, const std::optional<QString> &jobTitle,
    const std::optional<qint64> &experienceYears, const std::optional<QString> &province,
    const std::optional<QString> &linkedinUrl)
{
    // Used both for a sign-up that gets its session at once and for a profile made at the first
    // sign-in, so the two routes send the same columns.
    QJsonObject row;
    row.insert(QStringLiteral("id"), userId);
    row.insert(QStringLiteral("role"), dbValue(role));
    row.insert(QStringLiteral("name"), name.trimmed());
    insertWhenGiven(row, QStringLiteral("bio"), bio);
    insertWhenGiven(row, QStringLiteral("institution"), institution);
    insertWhenGiven(row, QStringLiteral("company"), company);
    insertWhenGiven(row, QStringLiteral("job_title"), jobTitle);
    insertWhenGiven(row, QStringLiteral("experience_years"), experienceYears);
    insertWhenGiven(row, QStringLiteral("province"), province);
    insertWhenGiven(row, QStringLiteral("linkedin_url"), linkedinUrl);
    return row;
}

// The own-profile update: the name always, the bio always (none clears it), the other fields
// only when given. An emptied LinkedIn address removes the stored one; leaving it out would
// keep the old value while the screen reports the change as saved.
QJsonObject profileChanges(const ProfileUpdate &update)
{
    QJsonObject changes;
    changes.insert(QStringLiteral("name"), update.name.trimmed());
    changes.insert(QStringLiteral("bio"), json::orNull(update.bio));
    insertWhenGiven(changes, QStringLiteral("institution"), update.institution);
    insertWhenGiven(changes, QStringLiteral("company"), update.company);
    insertWhenGiven(changes, QStringLiteral("job_title"), update.jobTitle);
    insertWhenGiven(changes, QStringLiteral("experience_years"), update.experienceYears);
    insertWhenGiven(changes, QStringLiteral("province"), update.province);
    // Three cases: no value leaves the key out and the stored address stays, a text of only spaces
    // sends null and clears it, and anything else is sent as given.
    if (update.linkedinUrl)
        changes.insert(QStringLiteral("linkedin_url"),
            update.linkedinUrl->trimmed().isEmpty() ? QJsonValue(QJsonValue::Null)
                                                    : QJsonValue(*update.linkedinUrl));
    return changes;
}

AuthFailure profileNotFound()
{
    return AuthFailure(refusalText(Refusal::profileNotFound));
}

} // namespace

// --- own profile helpers ---------------------------------------------------------------------

Profile SupabaseTandrelRepository::_ownProfile(const QJsonObject &row) const
{
    // The e-mail is not a column of "profiles": it is the signed-in user's.
    QJsonObject copy = row;
    // Without a session or an address the key is still set, to null, so a value the row might
    // carry under "email" is not used.
    const auto &session = m_client.auth().session();
    copy.insert(QStringLiteral("email"),
        session && session->user.email ? QJsonValue(*session->user.email)
                                       : QJsonValue(QJsonValue::Null));
    return Profile::fromRow(copy);
}

QCoro::Task<std::optional<Profile>> SupabaseTandrelRepository::_loadOwnProfile(QString userId)
{
    // The guard covers the request only. The row is turned into a profile after it, which is why
    // that step runs in decoded(), where a row that cannot be read fails the same way as inside
    // the guard.
    const auto row = co_await _guard(
        _table(QStringLiteral("profiles")).eq(QStringLiteral("id"), userId).maybeSingle());
    if (!row) co_return std::nullopt;
    co_return decoded([&] { return std::optional<Profile>(_ownProfile(*row)); });
}

QCoro::Task<std::optional<Profile>> SupabaseTandrelRepository::_createProfileFromSignup(
    AuthUser user)
{
    const QJsonValue metadata = user.userMetadata.value(kSignupKey);
    // No stored sign-up form means there is nothing to build a profile from. The empty result is
    // no error here; signIn and updatePassword turn it into "profile not found", and
    // restoreSession passes it on.
    if (!metadata.isObject()) co_return std::nullopt;
    const QJsonObject meta = metadata.toObject();
    // Everything is read in one step before any request is made, so metadata that cannot be read
    // fails without a half-made profile.
    const NewProfile fields = decoded([&] {
        NewProfile f;
        f.userId = user.id;
        f.domainIds = json::texts(meta, QStringLiteral("domain_ids"));
        f.role = json::enumValue<UserRole>(meta, QStringLiteral("role"));
        f.name = json::text(meta, QStringLiteral("name"));
        f.bio = json::optText(meta, QStringLiteral("bio"));
        f.institution = json::optText(meta, QStringLiteral("institution"));
        f.company = json::optText(meta, QStringLiteral("company"));
        f.jobTitle = json::optText(meta, QStringLiteral("job_title"));
        f.province = json::optText(meta, QStringLiteral("province"));
        f.linkedinUrl = json::optText(meta, QStringLiteral("linkedin_url"));
        f.experienceYears = json::optInteger(meta, QStringLiteral("experience_years"));
        f.recordConsent = !json::isNone(meta.value(QStringLiteral("popia_consent_at")));
        return f;
    });
    // The metadata is written by whoever signs up, so it cannot be trusted to name a role
    // that registration never offers: nobody becomes an administrator this way.
    if (fields.role == UserRole::admin) co_return std::nullopt;
    co_return co_await _createProfile(fields);
}

// Takes three steps: insert the profile with its domain links, read the inserted row, then record
// consent when asked to. The result is the row as the backend last returned it, with the columns
// it filled in itself.
QCoro::Task<Profile> SupabaseTandrelRepository::_createProfile(NewProfile fields)
{
    const QJsonObject row = newProfileRow(fields.userId, fields.role, fields.name, fields.bio,
        fields.institution, fields.company, fields.jobTitle, fields.experienceYears,
        fields.province, fields.linkedinUrl);

    // The lambda is a coroutine and its captures live in the lambda object, not in the coroutine's
    // frame. It is therefore kept in a named local that outlives the await below; calling a
    // temporary lambda would leave the captures dangling once it suspends.
    auto insertAll = [this, row, fields]() -> QCoro::Task<QJsonObject> {
        // The profile goes first, so a refused insert leaves no domain links behind.
        const QJsonObject inserted = co_await _table(QStringLiteral("profiles")).insertSingle(row);
        if (!fields.domainIds.isEmpty())
            co_await _table(QStringLiteral("user_domains"))
                .insert(domainLinks(fields.userId, fields.domainIds));
        co_return QJsonObject(inserted);
    };
    const QJsonObject inserted = co_await _guard(insertAll());
    const Profile created = decoded([&] { return _ownProfile(inserted); });
    if (!fields.recordConsent) co_return Profile(created);
    // Consent is recorded after the insert because the procedure works on the signed-in user's own
    // profile and answers with its row. That newer row is returned in place of the inserted one.
    const QJsonValue reply = co_await _rpc(QStringLiteral("record_popia_consent"));
    co_return decoded([&] { return _ownProfile(mappers::asRow(reply)); });
}

QCoro::Task<std::optional<Profile>> SupabaseTandrelRepository::_resolveOwnProfile(AuthUser user)
{
    // A stored profile wins over the sign-up metadata, so the metadata is used only while the user
    // has no profile row and cannot overwrite later edits.
    auto profile = co_await _loadOwnProfile(user.id);
    if (profile) co_return std::optional<Profile>(*profile);
    co_return co_await _createProfileFromSignup(user);
}

// Changes the links by difference instead of deleting and inserting them all. With a and b stored
// and b and c wanted, a is removed, c is added and b is not touched; equal sets send nothing
// beyond the read.
QCoro::Task<> SupabaseTandrelRepository::_replaceDomains(QString userId, QStringList wanted)
{
    // Held in a named local for the same reason as insertAll: the captures must outlive the awaits
    // inside it.
    auto replace = [this, userId, wanted]() -> QCoro::Task<> {
        const QList<QJsonObject> rows = co_await _table(QStringLiteral("user_domains"))
                                            .select(QStringLiteral("domain_id"))
                                            .eq(QStringLiteral("user_id"), userId)
                                            .rows();
        QStringList present;
        for (const QJsonObject &row : rows)
            present.append(json::text(row, QStringLiteral("domain_id")));
        QStringList removed;
        for (const QString &id : present)
            if (!wanted.contains(id) && !removed.contains(id)) removed.append(id);
        QStringList added;
        // Only stored links are checked here, so a domain that appears twice in wanted would be
        // inserted twice. The list must come without duplicates, as updateMyProfile ensures.
        for (const QString &id : wanted)
            if (!present.contains(id)) added.append(id);
        // The delete is narrowed by both the user and the removed ids, and is skipped when no id
        // is to go, so it never runs with an empty list.
        if (!removed.isEmpty())
            co_await _table(QStringLiteral("user_domains"))
                .eq(QStringLiteral("user_id"), userId)
                .in(QStringLiteral("domain_id"), removed)
                .remove();
        if (!added.isEmpty())
            co_await _table(QStringLiteral("user_domains")).insert(domainLinks(userId, added));
    };
    co_await _guard(replace());
}

// --- operations ------------------------------------------------------------------------------

QCoro::Task<std::optional<Profile>> SupabaseTandrelRepository::restoreSession()
{
    // The user comes from the session the client already holds; nothing is asked of the service
    // when there is none.
    const std::optional<AuthUser> user = m_client.auth().currentUser();
    if (!user) co_return std::nullopt;
    const std::optional<Profile> profile = co_await _resolveOwnProfile(*user);
    // A user without a profile counts as not restored: no current profile is set, and the
    // authentication session is left as it is.
    if (!profile) co_return std::nullopt;
    _setMe(*profile);
    co_return std::optional<Profile>(*profile);
}

QCoro::Task<Profile> SupabaseTandrelRepository::signIn(QString email, QString password)
{
    // The address is trimmed because spaces are easily typed or pasted around it; the password
    // goes out exactly as entered, since spaces may belong to it.
    const std::optional<AuthSession> session
        = co_await _guard(passwordSignIn(m_client.auth(), email.trimmed(), password));
    if (!session || session->user.id.isEmpty())
        throw AuthFailure(sharedSentence(SharedSentence::invalidCredentials));
    const std::optional<Profile> profile = co_await _resolveOwnProfile(session->user);
    // A refused sign-in leaves no half-signed-in session behind.
    if (!profile) {
        co_await _guard(m_client.auth().signOut());
        throw profileNotFound();
    }
    // A suspended mentor may still sign in; a suspended user of any other role is signed out again
    // and refused.
    if (profile->status == ProfileStatus::suspended && profile->role != UserRole::mentor) {
        co_await _guard(m_client.auth().signOut());
        throw AuthFailure(refusalText(Refusal::accountSuspended));
    }
    // Set only after every check has passed, so a refused sign-in never becomes the current
    // profile.
    _setMe(*profile);
    co_return Profile(*profile);
}

QCoro::Task<Profile> SupabaseTandrelRepository::signUp(SignUpInput input)
{
    checkSignUpInput(input);

    // The form goes along with every sign-up, because only the reply tells whether a session comes
    // at once or the address must be confirmed first.
    const QJsonObject metadata = signupMetadata(input, _now());

    QJsonObject userMetadata;
    userMetadata.insert(kSignupKey, metadata);
    const SignUpResult result = co_await _guard(
        m_client.auth().signUp(input.email.trimmed(), input.password, userMetadata));
    // This must be tested before the missing session: a registered address can also come back
    // without one, and its owner would then be told to wait for a confirmation.
    if (result.isAlreadyRegistered()) throw AuthFailure(sharedSentence(SharedSentence::emailInUse));
    // The address must be confirmed first; the first sign-in creates the profile.
    if (!result.session) throw AuthFailure(kConfirmFirst);

    // With a session at hand the profile is made now, straight from the input and not from the
    // metadata just sent.
    NewProfile fields;
    fields.userId = result.user.id;
    fields.role = input.role;
    fields.name = input.name;
    fields.domainIds = input.domainIds;
    fields.bio = input.bio;
    fields.company = input.company;
    fields.jobTitle = input.jobTitle;
    fields.experienceYears = input.experienceYears;
    fields.province = input.province;
    fields.linkedinUrl = input.linkedinUrl;
    // Matches the metadata, which always carries a consent time, so both routes to a profile
    // record consent.
    fields.recordConsent = true;
    const Profile profile = co_await _createProfile(fields);
    _setMe(profile);
    co_return Profile(profile);
}

QCoro::Task<> SupabaseTandrelRepository::sendPasswordReset(QString email)
{
    co_await _guard(m_client.auth().resetPasswordForEmail(email.trimmed()));
}

QCoro::Task<Profile> SupabaseTandrelRepository::updatePassword(QString password)
{
    // The recovery state is tested before the password, so someone with an expired link hears
    // about the link and not about the length. Neither refusal sends a request.
    if (!hasRecoverySession())
        throw AuthFailure(sharedSentence(SharedSentence::recoveryLinkExpired));
    if (password.size() < kMinPasswordLength)
        throw AuthFailure(sharedSentence(SharedSentence::passwordTooShort));
    AuthUser user = co_await _guard(m_client.auth().updatePassword(password));
    // The reply may lack a usable user; the session's user then stands in, because the profile is
    // looked up by id.
    if (user.id.isEmpty()) {
        const auto current = m_client.auth().currentUser();
        if (!current) throw AuthFailure(sharedSentence(SharedSentence::recoveryLinkExpired));
        user = *current;
    }
    // The password has already changed at this point. A recovery also signs the user in, so the
    // profile is resolved just as in signIn.
    const std::optional<Profile> profile = co_await _resolveOwnProfile(user);
    if (!profile) throw profileNotFound();
    // The recovery link is used up: setting another password needs a new one.
    m_recoveryPending = false;
    _setMe(*profile);
    co_return Profile(*profile);
}

QCoro::Task<> SupabaseTandrelRepository::signOut()
{
    // The client drops the session and its kept tokens before it tells the service, so this
    // device is signed out whatever the service answers; no answer is a failure of signing out.
    try {
        co_await _guard(m_client.auth().signOut());
    } catch (const Failure &) {
    }
    // Runs after a clean sign-out and after a swallowed failure alike, so neither the recovery
    // state nor the profile outlasts the session.
    m_recoveryPending = false;
    _clearMe();
}

QCoro::Task<Profile> SupabaseTandrelRepository::recordPopiaConsent()
{
    const QJsonValue reply = co_await _rpc(QStringLiteral("record_popia_consent"));
    // The procedure answers with the whole profile row, so the current profile is replaced from
    // the reply without a second read.
    const Profile profile = decoded([&] { return _ownProfile(mappers::asRow(reply)); });
    _setMe(profile);
    co_return Profile(profile);
}

QCoro::Task<Profile> SupabaseTandrelRepository::resubmitMentorApplication()
{
    const QJsonValue reply = co_await _rpc(QStringLiteral("resubmit_mentor_application"));
    // As with consent, the reply is the updated row, and a status changed by the resubmission
    // reaches the current profile through it.
    const Profile profile = decoded([&] { return _ownProfile(mappers::asRow(reply)); });
    _setMe(profile);
    co_return Profile(profile);
}

QCoro::Task<Profile> SupabaseTandrelRepository::updateMyProfile(ProfileUpdate update)
{
    // A copy, so the id used below stays the same across the awaits even if the current profile is
    // replaced meanwhile.
    const Profile me = _requireMe();
    std::optional<QStringList> wanted;
    // No list leaves the domains alone, while an empty list removes them all.
    if (update.domainIds) {
        wanted = *update.domainIds;
        // Duplicates go before the count, so a, a, b counts as two against the limit;
        // _replaceDomains also relies on this. The limit is tested before the first write, so a
        // refusal changes nothing.
        wanted->removeDuplicates();
        if (wanted->size() > kMaxDomains) failWith(Refusal::maxDomains);
    }

    const QJsonObject changes = profileChanges(update);
    const QJsonObject row = co_await _guard(
        _table(QStringLiteral("profiles")).eq(QStringLiteral("id"), me.id).updateSingle(changes));
    const Profile profile = decoded([&] { return _ownProfile(row); });
    if (wanted) co_await _replaceDomains(me.id, *wanted);
    // The current profile is replaced last, once the domain change has gone through as well.
    _setMe(profile);
    co_return Profile(profile);
}

QCoro::Task<QList<Domain>> SupabaseTandrelRepository::domainsOf(QString userId)
{
    // An id that is not one cannot name anybody: nobody's interest areas, nothing asked.
    if (!isUuidShaped(userId)) co_return QList<Domain>();
    // The select embeds the linked domain in each link row, so one request brings the names
    // without a second read by id.
    const QList<QJsonObject> rows
        = co_await _guard(_table(QStringLiteral("user_domains"))
                              .select(QStringLiteral("domains(id,name,created_at)"))
                              .eq(QStringLiteral("user_id"), userId)
                              .rows());
    QList<Domain> domains = decoded([&] {
        QList<Domain> out;
        for (const QJsonObject &row : rows) {
            // A link whose domain comes back as null is skipped, since there is no name to show
            // for it.
            if (json::isNone(row.value(QStringLiteral("domains")))) continue;
            out.append(Domain::fromRow(json::object(row, QStringLiteral("domains"))));
        }
        return out;
    });
    // Character-code order: capitals before lower case, whatever the locale.
    std::stable_sort(domains.begin(), domains.end(),
        [](const Domain &a, const Domain &b) { return a.name < b.name; });
    co_return QList<Domain>(domains);
}
