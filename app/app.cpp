// TandrelApp: the application root. Owns the AuthState, the router and the scope for the
// whole run, and shows the root window with the theme of the chosen mode.
#include "app.h"

#include "components/asset_provider.h"
#include "components/cursor_blink.h"
#include "components/icon_provider.h"
#include "components/item_accessible.h"
#include "components/text_input_accessible.h"
#include "core/auth_state.h"
#include "core/backend_choice.h"
#include "core/change_counting_repository.h"
#include "core/desktop_services.h"
#include "core/launch_options.h"
#include "navigation/app_router.h"
#include "routes/paths.h"
#include "tandrel_repository.h"
#include "theme/font_preload.h"
#include "theme/theme.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUrlQuery>

namespace {

const QUrl kRootUrl(QStringLiteral("qrc:/qt/qml/Tandrel/AppRoot.qml"));

} // namespace

TandrelApp::TandrelApp(std::unique_ptr<TandrelRepository> repository, ThemeMode themeMode,
    const QString &initialLocation, AppServices services, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_themeMode(themeMode)
{
    Q_ASSERT(m_repository);
    // The AuthState exists before the router, so the router's first guard sees the user the
    // start-up signed in.
    m_auth = std::make_unique<AuthState>(m_repository.get());
    m_router = std::make_unique<Router>(m_auth.get(), initialLocation);
    // The pages get this counting wrapper, while the AuthState above works on the bare repository,
    // so what the AuthState does itself isn't counted as a change.
    m_pageRepository = std::make_unique<ChangeCountingRepository>(m_repository.get());
    m_scope = std::make_unique<AppScope>(
        m_pageRepository.get(), m_auth.get(), m_router.get(), services);
    // The scope is also the connection's context object, so the connection ends with it and the
    // lambda's bare pointer isn't used after the scope is gone.
    connect(m_pageRepository.get(), &ChangeCountingRepository::dataChanged, m_scope.get(),
        [scope = m_scope.get()] { scope->noteDataChanged(); });
    m_cursorBlink = std::make_unique<CursorBlink>();
}

TandrelApp::~TandrelApp()
{
    // The engine goes first: its QML objects may still be bound to the cursor blink, router,
    // AuthState and scope, which must outlive them.
    m_engine.reset();
    m_cursorBlink.reset();
    m_router->dispose();
    m_auth->dispose();
    // The scope holds bare pointers to the router and the AuthState, and the router holds one to
    // the AuthState, so each goes before what it points to. The two repositories follow as
    // members, in reverse order of declaration: the wrapper before the repository it wraps.
    m_scope.reset();
    m_router.reset();
    m_auth.reset();
}

void TandrelApp::prepareProcess()
{
    // Qt Quick Controls takes its style when QML that imports it first loads, so this must run
    // before that.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The one supported locale: English (United States), whatever the machine's.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(15);
    QGuiApplication::setFont(font);
    QGuiApplication::setApplicationDisplayName(title());
    ItemAccessible::install();
    TextInputAccessible::install();
}

void TandrelApp::prepareEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The engine takes ownership of the providers, so each engine needs its own new ones and
    // nothing here deletes them.
    engine.addImageProvider(QStringLiteral("icons"), new IconProvider);
    engine.addImageProvider(QStringLiteral("assets"), new AssetProvider);
}

QString TandrelApp::initialLocation(const QUrl &startUri)
{
    // The path stays encoded, so an escaped question mark (%3F) inside it can't be taken for the
    // start of the query.
    QString path = startUri.path(QUrl::FullyEncoded);
    if (path.isEmpty()) path = Paths::landing();
    if (!path.startsWith(u'/')) path.prepend(u'/');
    QUrlQuery rest;
    const QUrlQuery query(startUri);
    // The launch keys are read once at start; a recovery code is a one-time secret that the
    // backend takes, so neither stays in the location.
    const bool recovery = isRecoveryPath(startUri);
    // Keys are compared decoded, so an escaped spelling of a launch key is dropped too, while the
    // pairs that stay are added back as they came. "/login?theme=dark&tab=2" becomes
    // "/login?tab=2".
    for (const auto &[key, value] : query.queryItems(QUrl::FullyEncoded)) {
        const QString decoded = QUrl::fromPercentEncoding(key.toUtf8());
        if (decoded == u"demo" || decoded == u"scenario" || decoded == u"theme") continue;
        if (recovery && decoded == u"code") continue;
        rest.addQueryItem(key, value);
    }
    if (rest.isEmpty()) return path;
    return path + u'?' + rest.query(QUrl::FullyEncoded);
}

QString TandrelApp::startLocation(const QUrl &startUri, const TandrelRepository &repository)
{
    const QString location = initialLocation(startUri);
    // The whole location is compared: a landing path with only launch keys still counts as a plain
    // start, but one that keeps another query key does not.
    if (location == Paths::landing() && !repository.sessionEndedText().isEmpty())
        return Paths::login();
    return location;
}

bool TandrelApp::start()
{
    font_preload::wait();
    Theme::setStartMode(m_themeMode);
    m_engine = std::make_unique<QQmlApplicationEngine>();
    prepareEngine(*m_engine);
    // Asking for the theme makes the engine create the singleton now, so the mode is set before
    // the root's first bindings read it.
    if (Theme *t = theme()) t->setInitialMode(m_themeMode);
    m_engine->load(kRootUrl);
    // load() returns no result; a failed load shows only as a missing root object, which window()
    // reports as null.
    QQuickWindow *w = window();
    if (!w) return false;
    if (auto *messages = qobject_cast<DesktopMessages *>(m_scope->desktopMessages()))
        connect(messages, &DesktopMessages::messageShown, this, &TandrelApp::showMessage);
    return true;
}

QQuickWindow *TandrelApp::window() const
{
    if (!m_engine || m_engine->rootObjects().isEmpty()) return nullptr;
    return qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
}

Theme *TandrelApp::theme() const
{
    if (!m_engine) return nullptr;
    // The id is negative while the type isn't registered, so callers must expect null even when
    // there is an engine.
    const int typeId = qmlTypeId("Tandrel", 1, 0, "Theme");
    if (typeId < 0) return nullptr;
    return m_engine->singletonInstance<Theme *>(typeId);
}

void TandrelApp::openHandedOverUri(const QString &uri)
{
    m_handedOver.append(uri);
    // While the loop waits on the backend, a new URI is only queued and the running loop picks it
    // up; a second loop could overtake the first.
    if (!m_takingHandedOver) takeHandedOverUris();
}

QCoro::Task<> TandrelApp::takeHandedOverUris()
{
    m_takingHandedOver = true;
    // The application may be destroyed during the wait below, so no member is touched after it
    // until this pointer has been checked.
    QPointer<TandrelApp> self(this);
    while (!m_handedOver.isEmpty()) {
        const QString uri = m_handedOver.takeFirst();
        if (!uri.isEmpty()) {
            co_await takeStartUri(*m_repository, LaunchOptions::fromUri(uri));
            if (!self) co_return;
            m_router->go(initialLocation(QUrl(uri, QUrl::TolerantMode)));
        }
        bringToFront();
    }
    m_takingHandedOver = false;
}

void TandrelApp::bringToFront()
{
    QQuickWindow *w = window();
    if (!w) return;
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->requestActivate();
}

void TandrelApp::showMessage(const QString &text)
{
    // A QML function with untyped parameters takes QVariants, so the text is wrapped to match its
    // signature. Without a window the message is dropped.
    if (QQuickWindow *w = window())
        QMetaObject::invokeMethod(w, "showMessage", Q_ARG(QVariant, QVariant(text)));
}
