/*
 * Passes each request on to the AppScope, which is held by a weak pointer and so reads as null
 * once destroyed. The reference accessors need a live scope, while viewer, showMessage,
 * openExternally and repoPointer also work without one.
 */
#include "core/screen_context.h"

ScreenContext ScreenContext::current()
{
    return ScreenContext(AppScope::current());
}

ScreenContext::ScreenContext(AppScope *scope)
    : m_scope(scope)
{
}

TandrelRepository &ScreenContext::repo() const
{
    // Q_ASSERT vanishes in release builds, so callers check isValid() before taking the reference.
    Q_ASSERT(isValid());
    return *m_scope->repo();
}

RepositoryHandle ScreenContext::repoPointer() const
{
    // Without a scope the handle is empty: nothing throws here, only at its first use.
    return RepositoryHandle(m_scope ? m_scope->repo() : nullptr);
}

Router &ScreenContext::router() const
{
    // Needs a scope and its router, but not a repository.
    Q_ASSERT(m_scope && m_scope->router());
    return *m_scope->router();
}

MessageService &ScreenContext::messages() const
{
    Q_ASSERT(m_scope);
    return m_scope->messages();
}

DialogService &ScreenContext::dialogs() const
{
    Q_ASSERT(m_scope);
    return m_scope->dialogs();
}

CsvSaver &ScreenContext::csvSaver() const
{
    Q_ASSERT(m_scope);
    return m_scope->csvSaver();
}

const Clock &ScreenContext::clock() const
{
    Q_ASSERT(m_scope);
    return m_scope->clock();
}

AppScope &ScreenContext::scope() const
{
    Q_ASSERT(m_scope);
    return *m_scope;
}

Viewer ScreenContext::viewer() const
{
    if (!isValid()) return {};
    return Viewer::of(m_scope->repo()->currentUser());
}

void ScreenContext::showMessage(const QString &text) const
{
    if (m_scope) m_scope->messages().showMessage(text);
}

bool ScreenContext::openExternally(const QUrl &url) const
{
    // Without a scope the answer is false and nothing is opened.
    return m_scope && m_scope->openExternally(url);
}
