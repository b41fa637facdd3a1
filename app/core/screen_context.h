// What a screen's state reaches, all from the run's AppScope: the repository, who is signed
// in, the router, short messages, dialogs, the URL opener, the CSV saver and the clock.
#pragma once

#include "core/app_scope.h"
#include "core/repository_handle.h"
#include "core/viewer.h"

#include <QPointer>

class ScreenContext
{
public:
    // The run's scope; an empty context before one exists (a state made outside a run).
    static ScreenContext current();
    explicit ScreenContext(AppScope *scope = nullptr);

    // False without a scope or repository: a state then does nothing.
    bool isValid() const { return m_scope && m_scope->repo(); }
    // The accessors below assert isValid().
    TandrelRepository &repo() const;
    // Held across an await: a task must not keep a plain reference to the repository. Any use
    // of the handle throws once the repository is gone, so loads and actions need no check.
    RepositoryHandle repoPointer() const;
    Router &router() const;
    MessageService &messages() const;
    DialogService &dialogs() const;
    CsvSaver &csvSaver() const;
    const Clock &clock() const;
    // The run's clock, or the system's own without a scope (a state made outside a run).
    const Clock &clockOrSystem() const { return isValid() ? clock() : Clock::system(); }
    AppScope &scope() const;

    // Who is signed in now; nobody without a scope.
    Viewer viewer() const;
    // A short message; nothing without a scope.
    void showMessage(const QString &text) const;
    // Opens the address outside the application (see AppScope::openExternally).
    bool openExternally(const QUrl &url) const;

private:
    QPointer<AppScope> m_scope;
};
