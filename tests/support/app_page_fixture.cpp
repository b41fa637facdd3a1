/*
 * Keeps one whole application per case and lets events run until the router's path and the page
 * drawn agree. The driver refers to the application, so it is dropped first.
 */
#include "support/app_page_fixture.h"

#include "app.h"
#include "navigation/app_router.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

AppPageFixture::AppPageFixture() = default;

AppPageFixture::~AppPageFixture()
{
    m_road.reset();
    m_app.reset();
}

bool AppPageFixture::open(
    const QString &start, const QString &location, const QString &screen, QSize size)
{
    m_road.reset();
    m_app.reset();
    m_app = startWholeApp(start, size);
    if (!m_app) return false;
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    if (m_app->router().path() != location) m_app->router().go(location);
    return QTest::qWaitFor([&] {
        return m_app->router().path() == location && m_road->pagesSettled()
            && m_road->topScreen() == screen && m_road->pageLoaded();
    });
}

QStringList AppPageFixture::close()
{
    m_road.reset();
    m_app.reset();
    // Taken once the application is gone, so that warnings raised while it is torn down count too.
    return AppWindowDriver::warningsAfterRoad();
}

QQuickItem *AppPageFixture::focused() const
{
    // Needs an application that open() has started: before it and after close() there is no
    // driver.
    return m_road->window()->activeFocusItem();
}

void AppPageFixture::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_road->window(), key, modifiers);
    m_road->settle();
}
