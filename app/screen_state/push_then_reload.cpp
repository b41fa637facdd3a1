#include "screen_state/push_then_reload.h"

#include "core/screen_context.h"
#include "navigation/app_router.h"
#include "screen_state/async_view.h"

#include <QPointer>
#include <QSet>
#include <memory>

namespace {

QSet<QString> pageKeys(const Router &router)
{
    QSet<QString> keys;
    for (const PageEntry &page : router.rootPageEntries())
        keys.insert(page.key);
    for (const PageEntry &page : router.shellPageEntries())
        keys.insert(page.key);
    return keys;
}

} // namespace

void pushThenReload(QObject *owner, AsyncViewState *view, const QString &location)
{
    const ScreenContext context = ScreenContext::current();
    if (!context.isValid() || !owner) return;
    Router *router = &context.router();
    const QSet<QString> before = pageKeys(*router);
    router->push(location);
    // The pushed page is the one whose key was not there before; none when the router went
    // elsewhere instead (this page is then gone too).
    QString pushed;
    for (const QString &key : pageKeys(*router))
        if (!before.contains(key)) pushed = key;
    if (pushed.isEmpty()) return;

    const QPointer<AsyncViewState> target(view);
    auto watch = std::make_shared<QMetaObject::Connection>();
    *watch
        = QObject::connect(router, &Router::pagesChanged, owner, [router, pushed, watch, target] {
              if (pageKeys(*router).contains(pushed)) return;
              QObject::disconnect(*watch);
              // Shown again after a change, the view has just begun its own reload.
              if (!target || target->loading()) return;
              auto reload = target->doReload();
              Q_UNUSED(reload);
          });
}
