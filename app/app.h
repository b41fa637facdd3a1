// TandrelApp: the application root. Owns the AuthState, the router and the scope for the
// whole run, and shows the root window with the theme of the chosen mode.
#pragma once

#include "core/app_scope.h"
#include "core/theme_mode.h"
#include "routes/paths.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <memory>

class AuthState;
class CursorBlink;
class QQmlApplicationEngine;
class QQmlEngine;
class QQuickWindow;
class Router;
class ChangeCountingRepository;
class TandrelRepository;
class Theme;

class TandrelApp : public QObject
{
    Q_OBJECT
public:
    // The repository serves the whole run; the root's AuthState and router are made here,
    // over it. `initialLocation` is where the router starts ("/" on a desktop start).
    TandrelApp(std::unique_ptr<TandrelRepository> repository, ThemeMode themeMode,
        const QString &initialLocation = Paths::landing(), AppServices services = {},
        QObject *parent = nullptr);
    // Tears down the window first, then the router, then the AuthState.
    ~TandrelApp() override;

    // Loads the root window. False (with the engine's warnings printed) when it could not.
    bool start();

    TandrelRepository &repository() const { return *m_repository; }
    AuthState &auth() const { return *m_auth; }
    Router &router() const { return *m_router; }
    AppScope &scope() const { return *m_scope; }
    // When the text cursors of the run blink.
    CursorBlink &cursorBlink() const { return *m_cursorBlink; }
    QQmlApplicationEngine *engine() const { return m_engine.get(); }
    QQuickWindow *window() const;
    Theme *theme() const;

    // Shows a short message at the bottom of the window (the start-up's fallback note).
    void showMessage(const QString &text);
    // Takes a start URI that a later start of the application handed over: the backend takes
    // it as a start would (a recovery link's code, see takeStartUri), then the router goes to
    // its location (initialLocation) and the window comes to the front. An empty URI (a start
    // from the menu) only brings the window forward. URIs are taken in the order they came.
    void openHandedOverUri(const QString &uri);

    // Before the first engine of the process: Material as the base style, Inter as the font.
    static void prepareProcess();
    // What every engine that loads the application's QML needs: the module's import path
    // and the icon provider.
    static void prepareEngine(QQmlEngine &engine);
    // The location the router starts at: the start URI's path ("/" when it has none) with the
    // query keys that are not launch options.
    static QString initialLocation(const QUrl &startUri);
    // Where the first start of the run begins: initialLocation, except that a plain start
    // ("/") whose kept sign-in the service refused opens the sign-in page, which says the
    // session expired, as it does when the service refuses it later in the run.
    static QString startLocation(const QUrl &startUri, const TandrelRepository &repository);
    // The application window's title.
    static QString title() { return QStringLiteral("Tandrel by Quorvane"); }

private:
    QCoro::Task<> takeHandedOverUris();
    void bringToFront();

    std::unique_ptr<TandrelRepository> m_repository;
    // What the pages reach: the repository, each change it makes counted in the scope.
    std::unique_ptr<ChangeCountingRepository> m_pageRepository;
    std::unique_ptr<AuthState> m_auth;
    std::unique_ptr<Router> m_router;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<CursorBlink> m_cursorBlink;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    ThemeMode m_themeMode;
    QStringList m_handedOver; // waiting for the one before them
    bool m_takingHandedOver = false;
};
