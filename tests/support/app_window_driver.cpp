/*
 * Starts the application inside the test process and drives its window with synthetic mouse and
 * key events. Lookups search the shown items, by default under the page that the root stack or the
 * shell's stack has on top. click() scrolls, waits for rest and then presses; type(),
 * openDestination() and signIn() build on it. Clicks and keys end in settle(), so the next lookup
 * sees a window that has handled them. prepareRoads() comes before the first start, and
 * warningsAfterRoad() after the application is destroyed.
 */
#include "support/app_window_driver.h"

#include "app.h"
#include "core/backend_choice.h"
#include "core/launch_options.h"
#include "navigation/app_router.h"
#include "support/item_tree.h"
#include "support/popup_probe.h"
#include "support/qml_harness.h"
#include "support/run_task.h"
#include "support/settled_target.h"

#include <QPointer>
#include <QTest>
#include <algorithm>

std::unique_ptr<TandrelApp> startWholeApp(
    const QString &uri, QSize windowSize, AppServices services)
{
    const LaunchOptions options = LaunchOptions::fromUri(uri);
    BackendSettings settings;
    settings.clock = services.clock;
    settings.demoLatency = std::chrono::milliseconds(0);
    // The backend is made by a task, which is run to its end here because the application takes a
    // finished repository.
    StartupRepository startup = runTask(createRepository(options, settings));
    if (!startup.repository) return nullptr;
    auto app = std::make_unique<TandrelApp>(std::move(startup.repository), options.themeMode,
        TandrelApp::initialLocation(QUrl(uri)), services);
    if (!app->start() || !app->window()) return nullptr;
    app->window()->resize(windowSize);
    // Exposure is waited for after the resize, so that callers get a window already showing and
    // asked for their size.
    if (!QTest::qWaitForWindowExposed(app->window())) return nullptr;
    return app;
}

AppWindowDriver::AppWindowDriver(TandrelApp &app)
    : m_app(app)
{
}

void AppWindowDriver::prepareRoads()
{
    qputenv("TANDREL_REDUCED_MOTION", "1");
    TandrelApp::prepareProcess();
    QmlHarness::installWarningCollector();
}

QStringList AppWindowDriver::warningsAfterRoad()
{
    // Deferred deletions normally wait for an event loop to run; sending them here lets warnings
    // from those destructors reach the list taken next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return QmlHarness::takeWarnings();
}

QString AppWindowDriver::demoPassword()
{
    return QStringLiteral("demo-password");
}

// The QTest macros leave only this function when they fail, so the caller's test would run on:
// wrap the call in ROAD_STEP to stop there.
void AppWindowDriver::signIn(
    const QString &address, const QString &expectedLocation, const QString &expectedScreen)
{
    QTRY_COMPARE(topScreen(), QStringLiteral("LoginScreen"));
    QTRY_VERIFY(named(QStringLiteral("emailField")));
    QVERIFY(type(input(named(QStringLiteral("emailField"))), address));
    QVERIFY(type(input(named(QStringLiteral("passwordField"))), demoPassword()));
    QQuickItem *button = named(QStringLiteral("signInButton"));
    // A missing button ends here too: textOf() gives an empty string for null, and the comparison
    // fails.
    QCOMPARE(textOf(button), QStringLiteral("Sign in"));
    QVERIFY(click(button));
    if (!expectedLocation.isEmpty()) {
        QTRY_COMPARE(m_app.router().location(), expectedLocation);
    }
    if (!expectedScreen.isEmpty()) {
        QTRY_COMPARE(topScreen(), expectedScreen);
    }
}

QQuickWindow *AppWindowDriver::window() const
{
    return m_app.window();
}

bool AppWindowDriver::shown(const QQuickItem *item)
{
    return isShown(item);
}

QList<QQuickItem *> AppWindowDriver::shownItems(
    QQuickItem *root, const std::function<bool(QQuickItem *)> &take)
{
    QList<QQuickItem *> found;
    collectItems(
        root, [&](QQuickItem *item) { return shown(item) && take(item); }, found);
    return found;
}

QString AppWindowDriver::textOf(const QQuickItem *item)
{
    const QVariant value = item ? item->property("text") : QVariant();
    // The type is checked first because toString() would turn a number into text: a `text` of 3
    // gives an empty string here, not "3".
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QQuickItem *AppWindowDriver::input(QQuickItem *box)
{
    if (!box) return nullptr;
    // An item without a `field` property yields null here, and is then taken as the input itself.
    QQuickItem *inner = box->property("field").value<QQuickItem *>();
    return inner ? inner : box;
}

// Asks the router's entries and not the drawn items, so it can name a screen before its page is
// made. A visible shell without pages of its own falls back to the root's last entry.
QString AppWindowDriver::routedScreen(const Router &router)
{
    if (router.shellVisible() && !router.shellPageEntries().isEmpty())
        return router.shellPageEntries().constLast().screen;
    return router.rootPageEntries().isEmpty() ? QString()
                                              : router.rootPageEntries().constLast().screen;
}

QQuickItem *AppWindowDriver::topPage() const
{
    QQuickItem *page = stackPage(window()->contentItem(), QStringLiteral("rootStack"));
    // The shell is itself a page of the root stack, known by its key; the page a person sees is
    // then one stack further in. The result is null while that inner stack has no page.
    if (page && page->property("pageKey").toString() == Router::shellKey())
        page = stackPage(page, QStringLiteral("shellStack"));
    return page;
}

QString AppWindowDriver::topScreen() const
{
    QQuickItem *page = topPage();
    return page ? page->objectName() : QString();
}

bool AppWindowDriver::pagesSettled() const
{
    // Both levels must be at rest: the root stack can be idle while the shell's own stack still
    // changes pages. A missing stack or a root without a current page counts as unsettled, but a
    // root page other than the shell needs no second look.
    const auto stacks = shownItems(window()->contentItem(),
        [](QQuickItem *i) { return i->objectName() == QStringLiteral("rootStack"); });
    if (stacks.isEmpty() || stacks.constFirst()->property("busy").toBool()) return false;
    auto *page = stacks.constFirst()->property("currentPage").value<QQuickItem *>();
    if (!page) return false;
    if (page->property("pageKey").toString() != Router::shellKey()) return true;
    const auto shell = shownItems(
        page, [](QQuickItem *i) { return i->objectName() == QStringLiteral("shellStack"); });
    return !shell.isEmpty() && !shell.constFirst()->property("busy").toBool();
}

bool AppWindowDriver::pageLoaded() const
{
    if (!pagesSettled()) return false;
    const auto waiting = shownItems(window()->contentItem(), [](QQuickItem *item) {
        // QML gives its types generated class names with a changing number at the end, such as
        // LoadingSkeleton_QMLTYPE_7, so only the start is compared.
        const QByteArrayView type(item->metaObject()->className());
        if (type.startsWith("LoadingSkeleton_QML")) return true;
        return type.startsWith("AsyncView_QML")
            && item->property("status").toString() == QStringLiteral("loading");
    });
    return waiting.isEmpty();
}

QQuickItem *AppWindowDriver::navigation() const
{
    for (const char *name : { "navigationBar", "navigationRail" })
        if (QQuickItem *item = named(QString::fromLatin1(name), window()->contentItem()))
            return item;
    return nullptr;
}

QQuickItem *AppWindowDriver::named(const QString &name, QQuickItem *root) const
{
    const auto all = allNamed(name, root);
    return all.isEmpty() ? nullptr : all.constFirst();
}

QList<QQuickItem *> AppWindowDriver::allNamed(const QString &name, QQuickItem *root) const
{
    return shownItems(
        root ? root : topPage(), [&](QQuickItem *item) { return item->objectName() == name; });
}

QQuickItem *AppWindowDriver::withText(const QString &text, QQuickItem *root) const
{
    // The match is on the whole text, case included. An empty `text` would also match items that
    // have no string text at all.
    const auto all = shownItems(
        root ? root : topPage(), [&](QQuickItem *item) { return textOf(item) == text; });
    return all.isEmpty() ? nullptr : all.constFirst();
}

QList<QQuickItem *> AppWindowDriver::namedShowing(
    const QString &name, const QString &text, QQuickItem *root) const
{
    QList<QQuickItem *> found;
    // Each item is passed as the root of the inner search, so a card is found by a label anywhere
    // inside it.
    for (QQuickItem *item : allNamed(name, root))
        if (textOf(item) == text || withText(text, item)) found.append(item);
    return found;
}

QQuickItem *AppWindowDriver::inWindow(const QString &text) const
{
    return withText(text, window()->contentItem());
}

QQuickItem *AppWindowDriver::namedInWindow(const QString &name) const
{
    return named(name, window()->contentItem());
}

bool AppWindowDriver::popupInTransition() const
{
    // Popups are not items, so the item search cannot find them; they are looked for among the
    // window's child objects. Visible but not opened holds both while one enters and while it
    // leaves.
    const QList<QObject *> objects = window()->findChildren<QObject *>();
    return std::any_of(objects.cbegin(), objects.cend(), [](const QObject *o) {
        return o->inherits("QQuickPopup") && o->property("visible").toBool()
            && !o->property("opened").toBool();
    });
}

bool AppWindowDriver::click(QQuickItem *item)
{
    if (!shown(item) || !item->isEnabled() || item->width() <= 0 || item->height() <= 0)
        return false;
    // The waits below run the event loop, in which a list may destroy its row; the guarded pointer
    // then turns null and does not dangle.
    const QPointer<QQuickItem> target(item);
    const bool reachable = QTest::qWaitFor(
        [&] {
            if (!target) return false;
            // Scrolled again at each try, since the content may still grow or move while it is
            // being laid out.
            bringIntoView(target);
            return inView(target);
        },
        SettledTarget::kDeadlineMs);
    if (!reachable) {
        qWarning("AppWindowDriver::click: %s cannot be brought into view",
            qPrintable(PopupProbe::describe(target)));
        return false;
    }
    // A dialog still fading in takes the press as one outside it, and a sheet still sliding
    // moves the control from under the pointer: wait for it to settle, as a person would.
    if (const QString fault = SettledTarget::waitFor(target); !fault.isEmpty()) {
        qWarning("AppWindowDriver::click: %s", qPrintable(fault));
        return false;
    }
    // Checked a second time because the item may have moved since it was scrolled into view.
    if (!inView(target)) {
        qWarning("AppWindowDriver::click: %s came to rest out of view",
            qPrintable(PopupProbe::describe(target)));
        return false;
    }
    // Measured only after the waits: an item at rest at (100, 40), 80 wide and 30 high, is pressed
    // at (140, 55).
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    settle();
    return true;
}

bool AppWindowDriver::doubleClick(QQuickItem *item, int gapMs, const std::function<void()> &between)
{
    if (!shown(item) || !item->isEnabled() || item->width() <= 0 || item->height() <= 0)
        return false;
    if (!QTest::qWaitFor([this] { return !popupInTransition(); }, 2000)) return false;
    bringIntoView(item);
    if (!inView(item)) return false;
    // Fixed before the first press, so the second lands on the same spot even when `between` moves
    // or removes the item.
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, at);
    const int firstPress = QTest::lastMouseTimestamp;
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, at, 1);
    if (between) between();
    // QTest moves its clock on by the double-click time after each release; the second
    // press is timed from the first one instead.
    QTest::lastMouseTimestamp = firstPress;
    // With the first press stamped 1000 and a gap of 200, this one is stamped 1200, however long
    // `between` took.
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, at, gapMs);
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, at, 1);
    settle();
    return true;
}

bool AppWindowDriver::type(QQuickItem *field, const QString &text)
{
    // The field should start empty: typing adds to what it holds, so "ab" already there and "c"
    // typed fails the comparison at the end.
    if (!click(field) || !field->hasActiveFocus()) return false;
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    settle();
    return field->property("text").toString() == text;
}

bool AppWindowDriver::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // With no focus item there is nothing to wait for and the key goes straight to the window.
    // True means the key was sent, not that something used it.
    if (QQuickItem *focused = window()->activeFocusItem()) {
        if (const QString fault = SettledTarget::waitFor(focused, SettledTarget::Aim::Keys);
            !fault.isEmpty()) {
            qWarning("AppWindowDriver::pressKey: %s", qPrintable(fault));
            return false;
        }
    }
    QTest::keyClick(window(), key, modifiers);
    settle();
    return true;
}

bool AppWindowDriver::openDestination(const QString &label)
{
    QQuickItem *nav = navigation();
    // Searched inside the navigation only, so the same words on the page are not clicked instead.
    return nav && click(withText(label, nav));
}

void AppWindowDriver::settle()
{
    // Pending events go first, so that the frame waited for next shows their effect. Whether a
    // frame came is not passed on to the caller.
    QCoreApplication::processEvents();
    [[maybe_unused]] const bool drawn = SettledTarget::nextFrame(window());
}

QQuickItem *AppWindowDriver::stackPage(QQuickItem *root, const QString &stackName)
{
    const auto stacks
        = shownItems(root, [&](QQuickItem *i) { return i->objectName() == stackName; });
    return stacks.isEmpty() ? nullptr
                            : stacks.constFirst()->property("currentPage").value<QQuickItem *>();
}

// The item's centre is inside the window and inside every clipping list it sits in.
bool AppWindowDriver::inView(QQuickItem *item) const
{
    // Only the centre counts, as that is where clicks land: an item half cut off by a list's edge
    // still passes while its middle shows.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    if (!QRectF(QPointF(0, 0), QSizeF(window()->size())).contains(centre)) return false;
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->clip()) continue;
        if (!p->mapRectToScene(QRectF(0, 0, p->width(), p->height())).contains(centre))
            return false;
    }
    return true;
}

// Moves each scrolling ancestor so that the item stands in its middle (as far as it goes).
void AppWindowDriver::bringIntoView(QQuickItem *item)
{
    // Goes from the innermost scroller outwards. Each move is settled before the next ancestor is
    // measured, so the outer one sees the item where the inner one has put it.
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (!p->inherits("QQuickFlickable")) continue;
        auto *content = p->property("contentItem").value<QQuickItem *>();
        if (!content) continue;
        const QRectF place
            = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const auto scroll = [&](const char *offset, const char *origin, const char *extent,
                                qreal size, qreal centre) {
            const qreal full = p->property(extent).toReal();
            // Content that fits is left alone; this also keeps the upper bound below from falling
            // under the lower one.
            if (full <= size) return;
            // The origin is read and not taken as 0, because a list view can move it as its rows
            // change.
            const qreal start = p->property(origin).toReal();
            // For an origin of 0, content of 2000 and a view of 600, a centre at 1500 gives 1200;
            // one at 100 gives -200, held at 0, and one at 1900 gives 1600, held at 1400.
            const qreal wanted = qBound(start, centre - size / 2, start + full - size);
            p->setProperty(offset, wanted);
        };
        scroll("contentY", "originY", "contentHeight", p->height(), place.center().y());
        scroll("contentX", "originX", "contentWidth", p->width(), place.center().x());
        settle();
    }
}
