/*
 * Gives C++ pages and QML one shared access point to the application's objects. The constructor
 * settles each service, either the one passed in or a desktop one it owns, and then registers the
 * scope in s_current, which of(), current() and create() read.
 */
#include "core/app_scope.h"

#include "core/csv_saver.h"
#include "core/desktop_services.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

namespace {

AppScope *s_current = nullptr;

} // namespace

AppScope::AppScope(TandrelRepository *repository, AuthState *auth, Router *router,
    AppServices services, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
    , m_auth(auth)
    , m_router(router)
{
    Q_ASSERT(repository && auth && router);
    // A desktop service is built only where none was given, so an own pointer left null means the
    // service came from outside.
    if (!services.messages) m_ownMessages = std::make_unique<DesktopMessages>();
    if (!services.dialogs) m_ownDialogs = std::make_unique<DesktopDialogs>();
    if (!services.urlOpener) m_ownUrlOpener = std::make_unique<DesktopUrlOpener>();
    if (!services.csvSaver) m_ownCsvSaver = createCsvSaver();
    m_messages = services.messages ? services.messages : m_ownMessages.get();
    m_dialogs = services.dialogs ? services.dialogs : m_ownDialogs.get();
    m_urlOpener = services.urlOpener ? services.urlOpener : m_ownUrlOpener.get();
    m_csvSaver = services.csvSaver ? services.csvSaver : m_ownCsvSaver.get();
    m_clock = services.clock ? services.clock : &Clock::system();

    connect(auth, &AuthState::changed, this, &AppScope::meChanged);
    s_current = this;
}

AppScope::~AppScope()
{
    // If a newer scope has taken over, destroying the older one must not clear it.
    if (s_current == this) s_current = nullptr;
}

AppScope *AppScope::current()
{
    return s_current;
}

AppScope &AppScope::of()
{
    Q_ASSERT_X(s_current, "AppScope::of", "no AppScope exists");
    return *s_current;
}

AppScope *AppScope::create(QQmlEngine *qmlEngine, QJSEngine *jsEngine)
{
    Q_UNUSED(qmlEngine);
    Q_UNUSED(jsEngine);
    Q_ASSERT_X(s_current, "AppScope::create", "the AppScope must exist before QML is loaded");
    // Without this the QML engine could take the singleton for its own and delete it.
    QJSEngine::setObjectOwnership(s_current, QJSEngine::CppOwnership);
    return s_current;
}

Profile AppScope::me() const
{
    const auto user = m_repository->currentUser();
    Q_ASSERT_X(user.has_value(), "AppScope::me", "nobody is signed in");
    return *user;
}

QObject *AppScope::desktopMessages() const
{
    // The cast holds because m_ownMessages is only ever filled with a DesktopMessages; null stays
    // null.
    return static_cast<DesktopMessages *>(m_ownMessages.get());
}

bool AppScope::openExternally(const QUrl &url)
{
    // The opener may report failure after this scope is gone, so the callback holds a weak
    // pointer. An immediate failure is announced below instead.
    const QPointer<AppScope> self(this);
    const bool started = m_urlOpener->openUrl(url, [self] {
        if (self) self->m_messages->showMessage(cannotOpenText());
    });
    if (started) return true;
    m_messages->showMessage(cannotOpenText());
    return false;
}
