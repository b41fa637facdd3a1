// StartupProbe: for the start-up benchmark, reports when the first frame of the signed-in
// home showing its data has been swapped and then ends the run.
#include "startup_probe.h"

#include "app.h"
#include "core/auth_state.h"
#include "core/launch_clock.h"
#include "navigation/app_router.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>

namespace {

struct ViewCount
{
    int loaded = 0;
    int waiting = 0;
};

// An `AsyncView` is found by the loader it shows its content with, its only child of that name.
void countShownViews(const QQuickItem *item, ViewCount &count)
{
    for (const QQuickItem *child : item->childItems()) {
        if (!child->isVisible()) continue;
        if (child->objectName() == u"asyncShown") {
            const QString status = item->property("status").toString();
            const bool made = child->property("item").value<QObject *>() != nullptr;
            if ((status == u"data" || status == u"empty") && made)
                ++count.loaded;
            else
                ++count.waiting;
        }
        countShownViews(child, count);
    }
}

} // namespace

bool StartupProbe::requested()
{
    return qEnvironmentVariable("TANDREL_REPORT_FIRST_FRAME") == u"1";
}

StartupProbe::StartupProbe(TandrelApp &app, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_window(app.window())
{
    Q_ASSERT(m_window);
    connect(&app.router(), &Router::pagesChanged, this, &StartupProbe::check);
    connect(&app.router(), &Router::locationChanged, this, &StartupProbe::check);
    connect(&app.auth(), &AuthState::changed, this, &StartupProbe::check);
    // A frame counts only when its scene was taken from the items after the home was shown;
    // both handlers run on the render thread (the GUI thread is blocked during the sync).
    connect(
        m_window, &QQuickWindow::beforeSynchronizing, this,
        [this] {
            if (m_armed) m_frameSyncedWhileArmed = true;
        },
        Qt::DirectConnection);
    connect(
        m_window, &QQuickWindow::frameSwapped, this,
        [this] {
            if (!m_frameSyncedWhileArmed || m_reported.exchange(true)) return;
            const double ms = launch_clock::millisecondsSinceLaunch();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [ms] {
                    std::printf("first-frame %.1f\n", ms);
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    // Each frame is looked at just before its scene is taken from the items, so that the first
    // one showing the loaded home is the one reported.
    connect(
        m_window, &QQuickWindow::afterAnimating, this, &StartupProbe::check, Qt::DirectConnection);
    // A page transition ends between frames: look again after each one.
    connect(
        m_window, &QQuickWindow::frameSwapped, this, &StartupProbe::check, Qt::QueuedConnection);
    check();
}

bool StartupProbe::homeShown() const
{
    const AuthState &auth = m_app.auth();
    const auto user = auth.user();
    if (!user) return false;
    if (user->role != UserRole::admin && auth.loadedForUserId() != user->id) return false;
    if (m_app.router().path() != auth.homePath()) return false;
    for (QObject *stack : m_window->findChildren<QObject *>()) {
        const QString name = stack->objectName();
        if ((name == u"rootStack" || name == u"shellStack") && stack->property("busy").toBool())
            return false;
    }
    return shownViewsLoaded(m_window->contentItem());
}

bool StartupProbe::shownViewsLoaded(const QQuickItem *root)
{
    ViewCount count;
    if (root && root->isVisible()) countShownViews(root, count);
    return count.loaded > 0 && count.waiting == 0;
}

void StartupProbe::check()
{
    if (!m_window || m_reported) return;
    const bool shown = homeShown();
    if (shown == m_armed) return;
    m_armed = shown;
    if (!shown) m_frameSyncedWhileArmed = false;
    // Nothing else may be pending: ask for a frame that shows the home.
    if (shown) m_window->update();
}
