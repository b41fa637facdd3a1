// How every page reaches the repository, the AuthState, the signed-in profile, the router and
// the services. One per run, made by the application before any QML is loaded.
#pragma once

#include "clock.h"
#include "core/app_services.h"
#include "core/auth_state.h"
#include "tandrel_repository.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;
class Router;

// The services AppScope hands out; any not given is the desktop's own.
struct AppServices
{
    MessageService *messages = nullptr;
    DialogService *dialogs = nullptr;
    UrlOpener *urlOpener = nullptr;
    CsvSaver *csvSaver = nullptr;
    const Clock *clock = nullptr;
};

class AppScope : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(TandrelRepository *repo READ repo CONSTANT)
    Q_PROPERTY(AuthState *auth READ auth CONSTANT)
    Q_PROPERTY(Router *router READ router CONSTANT)
    // QML reaches the router's own properties: the metaobject needs its whole type.
    Q_MOC_INCLUDE("navigation/app_router.h")

public:
    // None of the pointers is owned; all must outlive the scope.
    AppScope(TandrelRepository *repository, AuthState *auth, Router *router,
        AppServices services = {}, QObject *parent = nullptr);
    ~AppScope() override;

    // The scope of the run; asserted: reaching it before it exists is a programming error.
    static AppScope &of();
    static AppScope *current();
    // The QML singleton is the scope of the run (which QML does not own).
    static AppScope *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    TandrelRepository *repo() const { return m_repository; }
    AuthState *auth() const { return m_auth; }
    Router *router() const { return m_router; }
    // The repository's current user; asserted: only for pages that need a signed-in user.
    Profile me() const;

    MessageService &messages() const { return *m_messages; }
    DialogService &dialogs() const { return *m_dialogs; }
    UrlOpener &urlOpener() const { return *m_urlOpener; }
    CsvSaver &csvSaver() const { return *m_csvSaver; }
    const Clock &clock() const { return *m_clock; }
    // The desktop's message service when no other was given (QML listens to it), else null.
    QObject *desktopMessages() const;

    // How many changes of stored data the pages have made (each operation that may change
    // data and succeeded, as ChangeCountingRepository counts them). A page kept in the stack
    // that shows data older than this when it becomes current again reloads.
    int dataRevision() const { return m_dataRevision; }
    void noteDataChanged() { ++m_dataRevision; }

    Q_INVOKABLE void showMessage(const QString &text) { m_messages->showMessage(text); }
    // Opens the address outside the application (the call, a LinkedIn page, any link); when
    // nothing on the desktop can open it, says so with a short message, at once or when the
    // desktop's opener fails later. The address itself is never logged or shown. False when
    // it failed at once.
    bool openExternally(const QUrl &url);
    static QString cannotOpenText()
    {
        return QStringLiteral(
            "We could not open your browser. Check that a web browser is installed.");
    }

Q_SIGNALS:
    // Passes AuthState::changed on: the signed-in user changed.
    void meChanged();

private:
    TandrelRepository *m_repository;
    AuthState *m_auth;
    Router *m_router;
    std::unique_ptr<MessageService> m_ownMessages;
    std::unique_ptr<DialogService> m_ownDialogs;
    std::unique_ptr<UrlOpener> m_ownUrlOpener;
    std::unique_ptr<CsvSaver> m_ownCsvSaver;
    MessageService *m_messages;
    DialogService *m_dialogs;
    UrlOpener *m_urlOpener;
    CsvSaver *m_csvSaver;
    const Clock *m_clock;
    int m_dataRevision = 0;
};
