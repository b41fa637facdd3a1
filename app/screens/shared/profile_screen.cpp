/*
 * Shows the signed-in user's profile and runs the actions offered on it. Two sources feed the
 * page: me() asks the repository for the current user at each call, while domains, programmes,
 * organisations and weekly times come from the loaded data. refill() joins them into the list
 * models, in the constructor, after a load and when the signed-in user changes. Editing hands a
 * copy to a ProfileFormState, whose callback leads to finishEditing(), which closes it and reloads
 * after a save. Sign-out and the form's callback hold guarded pointers, since the page can go
 * while they wait.
 */
#include "screens/shared/profile_screen.h"

#include "core/screen_context.h"
#include "enum_table.h"
#include "failures.h"
#include "features/rejected_applicant.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QPointer>
#include <tuple>
#include <utility>

namespace {

// An exception from one of the reads leaves this function, so a load gives the whole result or
// none; lists skipped because of status or role stay empty.
QCoro::Task<ProfileData> loadProfile(RepositoryHandle repo)
{
    const std::optional<Profile> me = repo->currentUser();
    ProfileData data;
    // Signed out meanwhile: nothing to read, and the page is about to go.
    if (!me) co_return data;

    // Both lists arrive as one result, unpacked in argument order: the user's own domains first,
    // then the full list.
    auto domains = loadBoth(repo->domainsOf(me->id), repo->listDomains());
    std::tie(data.ownDomains, data.allDomains) = co_await std::move(domains);
    // A suspended account may not read its programmes, organisations or weekly times; a
    // rejected applicant still needs the page to update and resubmit.
    if (me->status != ProfileStatus::suspended) {
        auto memberships = loadBoth(repo->myCohorts(), repo->myOrganisations());
        std::tie(data.cohorts, data.organisations) = co_await std::move(memberships);
        if (me->role == UserRole::mentor) {
            auto slots = repo->myAvailability();
            data.slots = co_await std::move(slots);
        }
    }
    co_return data;
}

QString orNotAdded(const std::optional<QString> &value)
{
    // Text of blanks alone counts as missing; other text is returned untrimmed.
    return value && !value->trimmed().isEmpty() ? *value : QStringLiteral("Not added yet");
}

// Takes the pointer as a parameter because a coroutine copies its parameters into its own frame,
// whereas a lambda's captures stay in the lambda, which is destroyed with the form. The guard
// covers a page that went away before the form answered.
QCoro::Task<> finishEditingOf(QPointer<ProfileScreenState> screen, bool saved)
{
    if (!screen) co_return;
    auto finishing = screen->finishEditing(saved);
    co_await std::move(finishing);
}

// Indexed by a slot's dayOfWeek, where 0 is Sunday.
const char *const kDayNames[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };

} // namespace

ProfileScreenState::ProfileScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
    , m_details(new ProfileDetailModel(this))
    , m_ownDomains(new DomainModel(this))
    , m_weekdays(new WeekdayTimesModel(this))
    , m_cohorts(new ProfileCohortModel(this))
{
    m_view->setLoader([] { return loadProfile(ScreenContext::current().repoPointer()); });
    m_view->onLoaded<ProfileData>(this, [this](const ProfileData &) { refill(); });
    if (AppScope *scope = AppScope::current())
        connect(scope, &AppScope::meChanged, this, &ProfileScreenState::refill);
    refill();
}

std::optional<Profile> ProfileScreenState::me() const
{
    const ScreenContext context = ScreenContext::current();
    return context.isValid() ? context.repo().currentUser() : std::nullopt;
}

std::optional<ProfileData> ProfileScreenState::loaded() const
{
    const auto *data = m_view->loaded<ProfileData>();
    return data ? std::optional(*data) : std::nullopt;
}

QList<WeekdayTimes> ProfileScreenState::weekdayTimes(const QList<AvailabilitySlot> &slots)
{
    QList<WeekdayTimes> rows;
    // Monday comes first and Sunday last. Slots on days 3, 0 and 3 give two rows: Wed with two
    // times, in the order of the list, then Sun with one. A day without slots gets no row, and a
    // number outside 0 to 6 matches nothing.
    for (const int day : { 1, 2, 3, 4, 5, 6, 0 }) {
        QStringList times;
        for (const AvailabilitySlot &slot : slots)
            if (slot.dayOfWeek == day)
                times.append(slot.startTime.toString() + QChar(0x2013) + slot.endTime.toString());
        if (!times.isEmpty()) rows.append({ QString::fromLatin1(kDayNames[day]), times });
    }
    return rows;
}

void ProfileScreenState::refill()
{
    // The user is read now while the data dates from a load, so either can be present without the
    // other.
    const std::optional<Profile> profile = me();
    const std::optional<ProfileData> data = loaded();

    QList<ProfileDetail> rows;
    // The model uses the label as the row's key, so the labels shown for one role must differ.
    if (profile) {
        if (profile->role == UserRole::mentee) {
            rows.append({ QStringLiteral("location_on"), QStringLiteral("Province"),
                orNotAdded(profile->province) });
            rows.append({ QStringLiteral("apartment"), QStringLiteral("Institution"),
                orNotAdded(profile->institution) });
        }
        if (profile->role == UserRole::mentor) {
            rows.append({ QStringLiteral("apartment"), QStringLiteral("Company"),
                orNotAdded(profile->company) });
            rows.append({ QStringLiteral("work"), QStringLiteral("Job title"),
                orNotAdded(profile->jobTitle) });
            // A stored 0 is a value and gets a count; only a missing number reads as not added.
            rows.append({ QStringLiteral("hourglass_top"), QStringLiteral("Experience"),
                profile->experienceYears ? plural(*profile->experienceYears, QStringLiteral("year"))
                                         : QStringLiteral("Not added yet") });
            rows.append({ QStringLiteral("open_in_new"), QStringLiteral("LinkedIn"),
                orNotAdded(profile->linkedinUrl) });
        }
        rows.append(
            { QStringLiteral("edit_note"), QStringLiteral("Bio"), orNotAdded(profile->bio) });
    }
    m_details->setRows(rows);
    m_ownDomains->setRows(data ? data->ownDomains : QList<Domain>());
    // The role is asked again because the loaded slots can date from before a change of user.
    m_weekdays->setRows(data && isMentor() ? weekdayTimes(data->slots) : QList<WeekdayTimes>());
    m_cohorts->setRows(data ? data->cohorts : QList<Cohort>());
    // Sent after the models are filled, so a handler that looks at them finds the new rows.
    Q_EMIT personChanged();
    Q_EMIT listsChanged();
}

PersonItem ProfileScreenState::person() const
{
    const std::optional<Profile> profile = me();
    return profile ? PersonItem(PersonSummary::fromProfile(*profile)) : PersonItem();
}

QString ProfileScreenState::roleLineText() const
{
    const std::optional<Profile> profile = me();
    return profile ? roleLine(*profile) : QString();
}

QString ProfileScreenState::roleName() const
{
    const std::optional<Profile> profile = me();
    return profile ? enumName(profile->role) : QString();
}

QString ProfileScreenState::statusName() const
{
    const std::optional<Profile> profile = me();
    return profile ? enumName(profile->status) : QString();
}

bool ProfileScreenState::isMentor() const
{
    const std::optional<Profile> profile = me();
    return profile && profile->role == UserRole::mentor;
}

bool ProfileScreenState::isMentee() const
{
    const std::optional<Profile> profile = me();
    return profile && profile->role == UserRole::mentee;
}

bool ProfileScreenState::isAdmin() const
{
    const std::optional<Profile> profile = me();
    return profile && profile->role == UserRole::admin;
}

bool ProfileScreenState::showRejected() const
{
    return isRejectedApplicant(me());
}

QString ProfileScreenState::rejectedMessage() const
{
    const std::optional<Profile> profile = me();
    // The dereference below needs a reason to be present and relies on this test for it.
    if (!isRejectedApplicant(profile)) return {};
    return QStringLiteral("Reason: ") + *profile->rejectionReason
        + QStringLiteral("\nUpdate your profile details below if needed, then resubmit for "
                         "review.");
}

bool ProfileScreenState::showInterests() const
{
    // isAdmin() is also false when nobody is signed in, so me() has to be tested as well.
    return me() && !isAdmin();
}

QString ProfileScreenState::interestsTitle() const
{
    return isMentor() ? QStringLiteral("Areas of expertise") : QStringLiteral("Interests");
}

bool ProfileScreenState::canManageOrganisations() const
{
    const std::optional<ProfileData> data = loaded();
    return data && !data->organisations.isEmpty();
}

QString ProfileScreenState::emailText() const
{
    const std::optional<Profile> profile = me();
    return profile && profile->email && !profile->email->isEmpty()
        ? *profile->email
        : QStringLiteral("Not available");
}

QString ProfileScreenState::memberSinceText() const
{
    const std::optional<Profile> profile = me();
    return profile && profile->createdAt ? Sast::dateWithYear(*profile->createdAt) : QString();
}

void ProfileScreenState::startEditing()
{
    const std::optional<Profile> profile = me();
    const std::optional<ProfileData> data = loaded();
    // The form needs the domain lists, so a press before the first load does nothing, and a second
    // press cannot replace a form in use.
    if (!profile || !data || m_editing) return;
    if (m_form) m_form->deleteLater();
    const QPointer<ProfileScreenState> self(this);
    // Not a coroutine itself: the form keeps this callable, and a coroutine's captures would
    // go with it.
    m_form = new ProfileFormState(
        *profile, data->ownDomains, data->allDomains,
        [self](bool saved) { return finishEditingOf(self, saved); }, this);
    m_editing = true;
    Q_EMIT editingChanged();
}

QCoro::Task<> ProfileScreenState::finishEditing(bool saved)
{
    if (m_editing) {
        m_editing = false;
        Q_EMIT editingChanged();
        // The form calls this from inside its own save or cancel, so it is deleted later rather
        // than at once, after the signal has told the page that editing is over.
        if (m_form) m_form->deleteLater();
    }
    // A cancel stored nothing, so it gets no message and no reload.
    if (!saved) co_return;
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.showMessage(QStringLiteral("Profile saved."));
    auto reload = m_view->reloadAfterAction();
    co_await std::move(reload);
}

void ProfileScreenState::resubmit()
{
    doResubmit();
}

QCoro::Task<> ProfileScreenState::doResubmit()
{
    // Ignored unless the user is a rejected applicant at the moment of the call.
    if (!showRejected()) co_return;
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer()]() -> QCoro::Task<> {
            co_await repo->resubmitMentorApplication();
        },
        { .success = QStringLiteral("Application sent for review again."), .reload = true });
    co_await std::move(task);
}

void ProfileScreenState::signOut()
{
    doSignOut();
}

QCoro::Task<> ProfileScreenState::doSignOut()
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) co_return;
    // The page can go while the question is open, so after the answer only this pointer and locals
    // are used, not the page's members.
    const QPointer<ActionRunner> actions = m_actions;
    auto ask = m_actions->confirm({ QStringLiteral("Sign out?"),
        QStringLiteral("You can sign back in at any time."), QStringLiteral("Sign out"), false });
    const bool confirmed = co_await std::move(ask);
    if (!actions || !confirmed) co_return;

    ActionOptions options;
    // The page goes with the sign-in; it takes no second press meanwhile.
    options.stayBusy = true;
    // The router is held by a guarded pointer because it may be gone by the time the backend
    // answers.
    auto task = actions->run(
        [repo = context.repoPointer(),
            router = QPointer<Router>(&context.router())]() -> QCoro::Task<> {
            // The failure is held back so that the check of the current user runs in either case,
            // then thrown again so that the action runner still learns of it.
            std::exception_ptr failure;
            try {
                co_await repo->signOut();
            } catch (...) {
                failure = std::current_exception();
            }
            // Signing out ends the session on this device whatever the backend answered;
            // the landing page follows even when this page has gone meanwhile.
            if (router && repo && !repo->currentUser()) router->go(Paths::landing());
            if (failure) std::rethrow_exception(failure);
        },
        std::move(options));
    co_await std::move(task);
}

void ProfileScreenState::showPrivacyNotice()
{
    doShowPrivacyNotice();
}

QCoro::Task<> ProfileScreenState::doShowPrivacyNotice()
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) co_return;
    auto notice = context.dialogs().showPrivacyNotice();
    co_await std::move(notice);
}

void ProfileScreenState::openAvailability()
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid() && isMentor()) context.router().go(Paths::availability());
}

void ProfileScreenState::openEvidence(const QString &cohortId)
{
    const ScreenContext context = ScreenContext::current();
    const std::optional<Profile> profile = me();
    // The path joins the chosen programme with the signed-in mentee's own id, so both must be
    // known before it is built.
    if (!context.isValid() || !profile || !isMentee() || cohortId.isEmpty()) return;
    context.router().push(Paths::evidence(cohortId, profile->id));
}

void ProfileScreenState::openOrganisations()
{
    const ScreenContext context = ScreenContext::current();
    // Until data is loaded canManageOrganisations() is false, so an early press does nothing.
    if (context.isValid() && canManageOrganisations())
        context.router().push(Paths::organisations());
}
