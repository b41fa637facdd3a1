/*
 * Turns typed text and two optional filters into one reload key, and lets the view load the
 * account list whenever that key moves. Typed text waits in the field until the debounce fires,
 * while role and status apply at once; both routes end in filtersMoved(). The loader reads the
 * applied values when it runs, and its result goes into the row model, from which the count text
 * is taken.
 */
#include "screens/admin/admin_users_screen.h"

#include "core/screen_context.h"
#include "enum_table.h"
#include "format/common_texts.h"
#include "format/formatters.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <utility>

namespace {

// The value of that declared name ("mentor", "pending"), as QML passes them; none otherwise.
template<typename E> std::optional<E> valueNamed(const QString &name)
{
    // The match is exact and case-sensitive: "mentor" finds its value, "Mentor" finds none.
    for (const E value : enumValues<E>())
        if (enumName(value) == name) return value;
    return std::nullopt;
}

// Takes its arguments by value: they, and the repository handle, live while the call runs.
QCoro::Task<QList<UserAdminView>> loadUsers(RepositoryHandle repo, QString search,
    std::optional<UserRole> role, std::optional<ProfileStatus> status)
{
    // The parameters sit in the coroutine frame, so the references the repository call may take
    // stay valid across the suspension.
    co_return co_await repo->adminListUsers(search, role, status);
}

} // namespace

AdminUsersScreenState::AdminUsersScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_users(new UserAdminModel(this))
{
    m_debounce.setInterval(kSearchDelayMs);
    // The wait dies with the state, so a search never fires for a page that went.
    connect(&m_debounce, &Debounce::timeout, this, &AdminUsersScreenState::applySearch);

    // Captures only the state and reads the filters at call time, so a reload started later uses
    // the filters of that moment.
    m_view->setLoader([this] {
        return loadUsers(ScreenContext::current().repoPointer(), m_searchText, m_role, m_status);
    });
    m_view->setEmptyTest<QList<UserAdminView>>(
        [](const QList<UserAdminView> &users) { return users.isEmpty(); });
    // The model is filled before the signal, because countText() counts the model's rows.
    m_view->onLoaded<QList<UserAdminView>>(this, [this](const QList<UserAdminView> &users) {
        m_users->setUsers(users);
        Q_EMIT countChanged();
    });
    // Comes after the loader, the empty test and the result handler are in place. The starting key
    // is three empty strings, the unfiltered list.
    m_view->setReloadKey(loadKey());
}

// Must hold every value the loader passes on; a filter left out here could change without the key
// changing.
QVariantList AdminUsersScreenState::loadKey() const
{
    return { m_searchText, roleName(), statusName() };
}

void AdminUsersScreenState::filtersMoved()
{
    // The signal goes out even when the key stays equal: "ann" retyped as "ann " trims to the same
    // search, yet bindings are still notified.
    Q_EMIT filtersChanged();
    m_view->setReloadKey(loadKey());
}

void AdminUsersScreenState::setFieldText(const QString &text)
{
    if (text == m_fieldText) return;
    m_fieldText = text;
    Q_EMIT fieldTextChanged();
    // Each edit starts the debounce again; the applied search is left alone until it fires.
    m_debounce.start();
}

void AdminUsersScreenState::applySearch()
{
    m_searchText = m_fieldText.trimmed();
    filtersMoved();
}

void AdminUsersScreenState::setRole(std::optional<UserRole> role)
{
    if (role == m_role) return;
    m_role = role;
    filtersMoved();
}

void AdminUsersScreenState::setStatus(std::optional<ProfileStatus> status)
{
    if (status == m_status) return;
    m_status = status;
    filtersMoved();
}

QString AdminUsersScreenState::roleName() const
{
    return m_role ? enumName(*m_role) : QString();
}

void AdminUsersScreenState::setRoleName(const QString &name)
{
    if (name.isEmpty()) {
        setRole(std::nullopt);
        return;
    }
    // An undeclared name is ignored and the current filter stays; only the empty name removes it.
    if (const auto role = valueNamed<UserRole>(name)) setRole(role);
}

QString AdminUsersScreenState::statusName() const
{
    return m_status ? enumName(*m_status) : QString();
}

void AdminUsersScreenState::setStatusName(const QString &name)
{
    if (name.isEmpty()) {
        setStatus(std::nullopt);
        return;
    }
    if (const auto status = valueNamed<ProfileStatus>(name)) setStatus(status);
}

QString AdminUsersScreenState::roleLabel() const
{
    return m_role ? roleLook(*m_role).label : QString();
}

QString AdminUsersScreenState::statusLabel() const
{
    return m_status ? profileStatusLook(*m_status).label : QString();
}

bool AdminUsersScreenState::filtered() const
{
    // Looks at the applied search, not the field, so the empty-result texts do not change while
    // typing is still settling.
    return !m_searchText.isEmpty() || m_role || m_status;
}

QString AdminUsersScreenState::countText() const
{
    return plural(m_users->rowCount(), QStringLiteral("user"));
}

QString AdminUsersScreenState::emptyTitle() const
{
    return filtered() ? QStringLiteral("No users match") : QStringLiteral("No users yet");
}

QString AdminUsersScreenState::emptyMessage() const
{
    return filtered() ? QStringLiteral("Try another name or email, or clear the filters.")
                      : QStringLiteral("People appear here once they register.");
}

void AdminUsersScreenState::setFilterSheet(QQmlComponent *component)
{
    if (component == m_filterSheet) return;
    m_filterSheet = component;
    Q_EMIT filterSheetChanged();
}

void AdminUsersScreenState::clear()
{
    // Otherwise a pending timeout would run applySearch() once more on the emptied field.
    m_debounce.stop();
    if (!m_fieldText.isEmpty()) {
        m_fieldText.clear();
        Q_EMIT fieldTextChanged();
    }
    // The members are reset directly rather than through setRole() and setStatus(), so the key
    // moves once, for all three together, and not once per filter.
    m_searchText.clear();
    m_role.reset();
    m_status.reset();
    filtersMoved();
}

void AdminUsersScreenState::open(const QString &userId)
{
    const ScreenContext context = ScreenContext::current();
    if (context.isValid()) context.router().push(Paths::adminUser(userId));
}

void AdminUsersScreenState::openFilters()
{
    doOpenFilters();
}

QCoro::Task<> AdminUsersScreenState::doOpenFilters()
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid()) co_return;
    SheetRequest request { QStringLiteral("Filter users"), m_filterSheet };
    // Nothing after this wait touches the state, so the page may go while the sheet is open.
    auto sheet = context.dialogs().showAdaptiveSheet(std::move(request));
    // Each choice applied while it was open; how it closed says nothing more.
    co_await std::move(sheet);
}
