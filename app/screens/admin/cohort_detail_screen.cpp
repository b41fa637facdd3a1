/*
 * Loads a programme as one bundle and spreads it over the page: refresh() fills the four list
 * models, while the summary texts are read from the bundle the view holds. Changes to members and
 * matches go through one action runner, which is asked to reload after success, so lists are not
 * edited locally. The chosen pair is kept as ids and looked up in the choice models on each read,
 * so it follows whatever roster was loaded last.
 */
#include "screens/admin/cohort_detail_screen.h"

#include "core/screen_context.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "format/validators.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <algorithm>
#include <utility>

namespace {

// The four reads start together and are awaited in this order, so the failure reported is
// the first one in it.
QCoro::Task<CohortBundle> loadBundle(RepositoryHandle repo, QString cohortId)
{
    auto all = waitAll(repo->getCohort(cohortId), repo->cohortStats(cohortId),
        repo->cohortMembers(cohortId), repo->cohortAssignments(cohortId));
    // The names take the results by position, so their order must match the calls above and,
    // below, the fields of CohortBundle.
    auto [cohort, stats, roster, matches] = co_await std::move(all);
    co_return CohortBundle { std::move(cohort), std::move(stats), std::move(roster),
        std::move(matches) };
}

QList<CohortRosterEntry> membersOf(const QList<CohortRosterEntry> &roster, CohortRole role)
{
    QList<CohortRosterEntry> members;
    for (const CohortRosterEntry &entry : roster)
        if (entry.member.memberRole == role) members.append(entry);
    // Sorting ignores case, so "bob" comes after "Alice"; a stable sort keeps people with equal
    // names in roster order.
    std::stable_sort(
        members.begin(), members.end(), [](const CohortRosterEntry &a, const CohortRosterEntry &b) {
            return a.person.name.compare(b.person.name, Qt::CaseInsensitive) < 0;
        });
    return members;
}

} // namespace

CohortDetailScreenState::CohortDetailScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
    , m_matches(new CohortMatchModel(this))
    , m_roster(new CohortRosterModel(this))
    , m_mentorChoices(new MemberChoiceModel(this))
    , m_menteeChoices(new MemberChoiceModel(this))
{
    // The id is read when a load runs. setCohortId() only stores it and signals, so it has to be
    // set before the load that should use it.
    m_view->setLoader(
        [this] { return loadBundle(ScreenContext::current().repoPointer(), m_cohortId); });
    m_view->onLoaded<CohortBundle>(this, [this](const CohortBundle &bundle) { refresh(bundle); });
    // canMatch waits for the runner.
    connect(m_actions, &ActionRunner::busyChanged, this, &CohortDetailScreenState::choiceChanged);
    // error() reads the runner's text directly, so its change has to be passed on for bindings to
    // this state to update.
    connect(
        m_actions, &ActionRunner::errorTextChanged, this, &CohortDetailScreenState::errorChanged);
}

void CohortDetailScreenState::setOrgId(const QString &id)
{
    if (id == m_orgId) return;
    m_orgId = id;
    Q_EMIT idsChanged();
}

void CohortDetailScreenState::setCohortId(const QString &id)
{
    if (id == m_cohortId) return;
    m_cohortId = id;
    Q_EMIT idsChanged();
}

void CohortDetailScreenState::setImportSheet(QQmlComponent *component)
{
    if (component == m_importSheet) return;
    m_importSheet = component;
    Q_EMIT importSheetChanged();
}

void CohortDetailScreenState::refresh(const CohortBundle &bundle)
{
    // All models are filled before any signal, because the counts, the match panel and the chosen
    // rows are read from them.
    m_roster->setRows(bundle.roster);
    m_matches->setRows(bundle.matches);
    m_mentorChoices->setRows(membersOf(bundle.roster, CohortRole::mentor));
    m_menteeChoices->setRows(membersOf(bundle.roster, CohortRole::mentee));
    Q_EMIT summaryChanged();
    Q_EMIT listsChanged();
    // The chosen ids have not changed, but their rows may have moved or gone with the new roster.
    Q_EMIT choiceChanged();
}

QString CohortDetailScreenState::name() const
{
    const auto bundle = loaded();
    return bundle ? bundle->cohort.name : QString();
}

QString CohortDetailScreenState::description() const
{
    const auto bundle = loaded();
    return bundle ? bundle->cohort.description.value_or(QString()) : QString();
}

// The pills keep their words whatever the count ("1 mentors").
QString CohortDetailScreenState::mentorsText() const
{
    const auto bundle = loaded();
    return bundle ? QString::number(bundle->stats.mentorCount) + QStringLiteral(" mentors")
                  : QString();
}

QString CohortDetailScreenState::menteesText() const
{
    const auto bundle = loaded();
    return bundle ? QString::number(bundle->stats.menteeCount) + QStringLiteral(" mentees")
                  : QString();
}

QString CohortDetailScreenState::matchedText() const
{
    const auto bundle = loaded();
    return bundle ? QString::number(bundle->stats.totalAssignments) + QStringLiteral(" matched")
                  : QString();
}

QString CohortDetailScreenState::completionText() const
{
    const auto bundle = loaded();
    // The rate is printed unscaled: 75 gives "75% completion rate".
    return bundle
        ? QString::number(bundle->stats.completionRate) + QStringLiteral("% completion rate")
        : QString();
}

QString CohortDetailScreenState::noSessionsTitle() const
{
    const auto bundle = loaded();
    // Without a bundle or without such mentees the text is empty, which is how the page knows
    // there is no warning.
    if (!bundle || bundle->stats.menteesWithNoSessions.isEmpty()) return {};
    return plural(bundle->stats.menteesWithNoSessions.size(), QStringLiteral("mentee"))
        + QStringLiteral(" with no sessions yet");
}

QString CohortDetailScreenState::noSessionsMessage() const
{
    const auto bundle = loaded();
    if (!bundle || bundle->stats.menteesWithNoSessions.isEmpty()) return {};
    QStringList names;
    for (const PersonSummary &person : bundle->stats.menteesWithNoSessions)
        names.append(person.name);
    // Two mentees, Ann and Ben, give "Follow up early: Ann, Ben."
    return QStringLiteral("Follow up early: ") + names.join(QStringLiteral(", "))
        + QLatin1Char('.');
}

void CohortDetailScreenState::setMemberEmail(const QString &text)
{
    if (text == m_memberEmail) return;
    m_memberEmail = text;
    Q_EMIT memberEmailChanged();
}

QString CohortDetailScreenState::memberRole() const
{
    return m_memberRole == CohortRole::mentor ? QStringLiteral("mentor") : QStringLiteral("mentee");
}

void CohortDetailScreenState::setMemberRole(const QString &role)
{
    // Anything other than exactly "mentor" selects mentee, the empty string included.
    const CohortRole next
        = role == QStringLiteral("mentor") ? CohortRole::mentor : CohortRole::mentee;
    if (next == m_memberRole) return;
    m_memberRole = next;
    Q_EMIT memberRoleChanged();
}

bool CohortDetailScreenState::showMatchPanel() const
{
    return !m_mentorChoices->isEmpty() && !m_menteeChoices->isEmpty();
}

QString CohortDetailScreenState::chosenMentorId() const
{
    // The stored id stays even when its member is not listed; it reads as empty for now and counts
    // again if a later roster brings the member back.
    return mentorIndex() >= 0 ? m_mentorId : QString();
}

QString CohortDetailScreenState::chosenMenteeId() const
{
    return menteeIndex() >= 0 ? m_menteeId : QString();
}

bool CohortDetailScreenState::canMatch() const
{
    return !m_actions->busy() && !chosenMentorId().isEmpty() && !chosenMenteeId().isEmpty();
}

void CohortDetailScreenState::chooseMentor(const QString &memberId)
{
    if (memberId == m_mentorId) return;
    // The id is not checked against the list here, since chosenMentorId() does that on reading. An
    // empty id clears the choice.
    m_mentorId = memberId;
    Q_EMIT choiceChanged();
}

void CohortDetailScreenState::chooseMentee(const QString &memberId)
{
    if (memberId == m_menteeId) return;
    m_menteeId = memberId;
    Q_EMIT choiceChanged();
}

void CohortDetailScreenState::openEvidence(const QString &profileId)
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid() && !profileId.isEmpty())
        context.router().push(Paths::evidence(m_cohortId, profileId));
}

void CohortDetailScreenState::addMember()
{
    // The task is dropped on purpose by the callable wrappers: a QCoro coroutine starts at once
    // and runs on without its Task object.
    doAddMember();
}

QCoro::Task<> CohortDetailScreenState::doAddMember()
{
    if (m_actions->busy()) co_return;
    const QString message = Validators::email(m_memberEmail).value_or(QString());
    // Stored before the early return below, so a valid address also clears the message left by an
    // earlier attempt.
    if (message != m_memberEmailError) {
        m_memberEmailError = message;
        Q_EMIT memberEmailErrorChanged();
    }
    if (!message.isEmpty()) co_return;

    // The page can be closed while the request runs; the guarded pointer then turns null and the
    // form is left alone.
    const QPointer<CohortDetailScreenState> self(this);
    // The inputs are copied into the lambda, so edits made meanwhile do not alter the request.
    // Captures belong to the lambda object and not to the coroutine frame, so the work relies on
    // the runner keeping the lambda until it ends.
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), cohortId = m_cohortId,
            email = m_memberEmail.trimmed(), role = m_memberRole, self]() -> QCoro::Task<> {
            auto add = repo->addCohortMemberByEmail(cohortId, email, role);
            co_await std::move(add);
            // Reached only when the add succeeded; an exception from the await skips it and leaves
            // the address in the field for correction.
            if (self) self->setMemberEmail(QString());
        },
        { .success = QStringLiteral("Member added to cohort."),
            .reload = true,
            .failureInline = true });
    co_await std::move(task);
}

void CohortDetailScreenState::createMatch()
{
    doCreateMatch();
}

QCoro::Task<> CohortDetailScreenState::doCreateMatch()
{
    // Checked again here because the call can arrive while the runner is busy or after a chosen
    // member has left the roster.
    if (!canMatch()) co_return;
    const AssignmentInput input { .cohortId = m_cohortId,
        .mentorMemberId = chosenMentorId(),
        .menteeMemberId = chosenMenteeId() };
    const QPointer<CohortDetailScreenState> self(this);
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), input, self]() -> QCoro::Task<> {
            auto create = repo->createAssignment(input);
            co_await std::move(create);
            // The same mentor can be matched with the next mentee at once.
            if (self) self->chooseMentee(QString());
        },
        { .success = QStringLiteral("Mentor assigned."), .reload = true, .failureInline = true });
    co_await std::move(task);
}

void CohortDetailScreenState::removeMatch(const QString &assignmentId)
{
    doRemoveMatch(assignmentId);
}

// Takes the id by value: a reference parameter would dangle once the wrapper has returned and the
// coroutine is suspended.
QCoro::Task<> CohortDetailScreenState::doRemoveMatch(QString assignmentId)
{
    // Unlike adding and matching, removal does not ask for its failure to be shown inline.
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), assignmentId]() -> QCoro::Task<> {
            co_await repo->removeAssignment(assignmentId);
        },
        { .success = QStringLiteral("Assignment removed."), .reload = true });
    co_await std::move(task);
}

void CohortDetailScreenState::removeMember(const QString &memberId)
{
    doRemoveMember(memberId);
}

QCoro::Task<> CohortDetailScreenState::doRemoveMember(QString memberId)
{
    const int row = m_roster->rowOf(memberId);
    if (row < 0 || m_actions->busy()) co_return;
    // Copied, not referenced, because the roster's rows may be replaced while the question is
    // open; the name is still needed for the success text.
    const PersonSummary person = m_roster->at(row).person;
    const QString fullName = person.name;
    const QPointer<CohortDetailScreenState> self(this);
    auto ask = m_actions->confirm(ConfirmRequest { .title
        = QStringLiteral("Remove ") + person.firstName() + QStringLiteral(" from this cohort?"),
        .message = QStringLiteral("Any mentor or mentee assignments for ") + fullName
            + QStringLiteral(" in this cohort will also be removed."),
        .confirmLabel = QStringLiteral("Remove"),
        .destructive = true });
    const bool confirmed = co_await std::move(ask);
    // The state may be gone by the time the question is answered, so this test must come before
    // m_actions is touched again.
    if (!confirmed || !self) co_return;
    auto task = m_actions->run(
        [repo = ScreenContext::current().repoPointer(), memberId]() -> QCoro::Task<> {
            co_await repo->removeCohortMember(memberId);
        },
        { .success = fullName + QStringLiteral(" removed."), .reload = true });
    co_await std::move(task);
}

void CohortDetailScreenState::importCsv()
{
    doImportCsv();
}

QCoro::Task<> CohortDetailScreenState::doImportCsv()
{
    const ScreenContext context = ScreenContext::current();
    if (m_actions->busy() || !context.isValid()) co_return;
    const QPointer<CohortDetailScreenState> self(this);
    // The sheet does the import itself; this coroutine only waits for the value it closes with.
    auto sheet = context.dialogs().showAdaptiveSheet(
        SheetRequest { QStringLiteral("Import cohort members (CSV)"), m_importSheet });
    const std::optional<QVariant> closed = co_await std::move(sheet);
    // Only "Done" after an import says that the roster changed.
    if (!self || !closed || closed->typeId() != QMetaType::Bool || !closed->toBool()) co_return;
    // The work is empty: running it through the runner serves only to get the reload that follows
    // a successful action.
    auto reload = m_actions->run([]() -> QCoro::Task<> { co_return; }, { .reload = true });
    co_await std::move(reload);
}
