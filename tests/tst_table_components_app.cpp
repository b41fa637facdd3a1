// The administration's long tables in the whole application window over the demo data, as an
// administrator meets them with the mouse wheel and the keyboard: turned to the end of the
// page, the last row (the last session or account the backend lists) is made, stands inside
// the window and shows its names; Tab walks on from row after row to the very last, never
// back to the navigation.
#include "app.h"
#include "navigation/app_router.h"
#include "support/app_window_driver.h"
#include "support/run_task.h"
#include "support/table_rows.h"
#include "support/wheel_scroll.h"
#include "tandrel_repository.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// What the last row of a table shows, read from the backend the page reads too.
struct LastRow
{
    int rows = 0;
    QStringList texts; // the names it shows
};

LastRow lastSession(TandrelRepository &repo)
{
    const QList<SessionView> sessions = runTask(repo.adminListSessions());
    if (sessions.isEmpty()) return {};
    const SessionView &last = sessions.constLast();
    return { int(sessions.size()), { last.mentor.name, last.mentee.name } };
}

LastRow lastUser(TandrelRepository &repo)
{
    const QList<UserAdminView> users
        = runTask(repo.adminListUsers(QString(), std::nullopt, std::nullopt));
    if (users.isEmpty()) return {};
    const Profile &last = users.constLast().profile;
    return { int(users.size()), { last.name, last.email.value_or(QString()) } };
}

// The item's rectangle in the scene.
QRectF placeOf(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The row of the table that holds the item, if any.
QQuickItem *rowOf(QQuickItem *item, const QQuickItem *table)
{
    QQuickItem *row = nullptr;
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (!row && p->objectName() == QLatin1String("calmRow")) row = p;
        if (p == table) return row;
    }
    return nullptr;
}

} // namespace

class TableComponentsAppTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void wheelReachesTheLastRow_data();
    void wheelReachesTheLastRow();
    void tabWalksOnToTheLastRow_data();
    void tabWalksOnToTheLastRow();

private:
    void addTables();
    // The administrator's page of the row's table, with its rows; null after a failure.
    QQuickItem *openTable();

    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
    LastRow m_last;
};

void TableComponentsAppTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The tables show the demo data, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void TableComponentsAppTest::cleanup()
{
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void TableComponentsAppTest::addTables()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QSize>("size");
    for (const QSize size : { QSize(1024, 768), QSize(1440, 900) }) {
        const QString at = QStringLiteral(" at %1x%2").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(QStringLiteral("sessions") + at))
            << QStringLiteral("/admin/sessions") << QStringLiteral("AdminSessionsScreen")
            << QStringLiteral("sessionTable") << size;
        QTest::newRow(qPrintable(QStringLiteral("users") + at))
            << QStringLiteral("/admin/users") << QStringLiteral("AdminUsersScreen")
            << QStringLiteral("userTable") << size;
    }
}

QQuickItem *TableComponentsAppTest::openTable()
{
    QFETCH(QString, path);
    QFETCH(QString, screen);
    QFETCH(QString, table);
    QFETCH(QSize, size);
    m_app = startWholeApp(
        QStringLiteral("tandrel://start") + path + QStringLiteral("?demo=admin"), size);
    if (!m_app) {
        QTest::qFail("the application did not start", __FILE__, __LINE__);
        return nullptr;
    }
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    m_last = table == QLatin1String("sessionTable") ? lastSession(m_app->repository())
                                                    : lastUser(m_app->repository());
    if (m_last.rows < 20) {
        QTest::qFail("the demo data lists too few rows for a windowed table", __FILE__, __LINE__);
        return nullptr;
    }
    QQuickItem *found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            if (m_road->topScreen() != screen || !m_road->pagesSettled()) return false;
            found = m_road->named(table);
            return found && found->property("count").toInt() == m_last.rows
                && !m_road->allNamed(QStringLiteral("calmRow"), found).isEmpty();
        },
        10000);
    if (!shown) {
        QTest::qFail(qPrintable(QStringLiteral("%1 did not show its %2 rows in %3")
                                    .arg(path)
                                    .arg(m_last.rows)
                                    .arg(table)),
            __FILE__, __LINE__);
        return nullptr;
    }
    return found;
}

void TableComponentsAppTest::wheelReachesTheLastRow_data()
{
    addTables();
}

void TableComponentsAppTest::wheelReachesTheLastRow()
{
    QQuickItem *table = openTable();
    if (!table) return;
    AppWindowDriver &road = *m_road;
    QQuickItem *scroller = road.named(QStringLiteral("mainColumn"));
    QVERIFY(scroller);
    QVERIFY(wheel_scroll::toEnd(scroller, [&] { road.settle(); }));

    // The last row is made, stands inside the window and the page, and shows its names.
    const QRectF window(QPointF(0, 0), QSizeF(road.window()->size()));
    const QRectF view = placeOf(scroller);
    QQuickItem *last = nullptr;
    const auto lastMade = [&] {
        last = nullptr;
        for (QQuickItem *row : road.allNamed(QStringLiteral("calmRow"), table))
            if (row->property("index").toInt() == m_last.rows - 1) last = row;
        return last != nullptr;
    };
    QTRY_VERIFY2(lastMade(), "the last row is not made");
    QTRY_VERIFY2(window.contains(placeOf(last)) && view.contains(placeOf(last)),
        qPrintable(QStringLiteral("the last row stands at %1 in a window %2 tall")
                       .arg(placeOf(last).top())
                       .arg(window.height())));
    for (const QString &text : std::as_const(m_last.texts))
        QVERIFY2(road.withText(text, last), qPrintable(text));
    const auto blank = table_rows::blankStretch(table);
    QVERIFY2(!blank,
        qPrintable(QStringLiteral("no rows from %1 to %2").arg(blank->first).arg(blank->second)));
}

void TableComponentsAppTest::tabWalksOnToTheLastRow_data()
{
    addTables();
}

void TableComponentsAppTest::tabWalksOnToTheLastRow()
{
    QQuickItem *table = openTable();
    if (!table) return;
    AppWindowDriver &road = *m_road;
    QQuickWindow *window = road.window();
    const QRectF inWindow(QPointF(0, 0), QSizeF(window->size()));

    // Tab through the page's header and filters to the first row.
    for (int i = 0; i < 40 && !rowOf(window->activeFocusItem(), table); ++i)
        QTest::keyClick(window, Qt::Key_Tab);
    QQuickItem *row = rowOf(window->activeFocusItem(), table);
    QVERIFY2(row, "Tab never reached the table");
    QCOMPARE(row->property("index").toInt(), 0);

    // Then on, row by row, each brought into the window, to the last.
    for (int index = 1; index < m_last.rows; ++index) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        row = rowOf(focused, table);
        QVERIFY2(row,
            qPrintable(QStringLiteral("Tab from row %1 went to %2 \"%3\"")
                           .arg(index)
                           .arg(focused ? QString::fromLatin1(focused->metaObject()->className())
                                        : QStringLiteral("nothing"))
                           .arg(focused ? focused->objectName() : QString())));
        QCOMPARE(row->property("index").toInt(), index);
        QTRY_VERIFY2(inWindow.contains(placeOf(row)),
            qPrintable(QStringLiteral("row %1 at %2").arg(index + 1).arg(placeOf(row).top())));
    }
    for (const QString &text : std::as_const(m_last.texts))
        QVERIFY2(road.withText(text, row), qPrintable(text));
}

QTEST_MAIN(TableComponentsAppTest)
#include "tst_table_components_app.moc"
