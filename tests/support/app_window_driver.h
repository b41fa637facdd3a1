// For tests that run the whole application on the offscreen platform: starts it at a launch
// address, and drives its window the way a person does (finds what is shown, scrolls it into
// view, clicks it and types into it).
#pragma once

#include "core/app_scope.h"
#include "instant.h"

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QTest>
#include <functional>
#include <memory>

// Runs one step of a road test, a helper that may fail, and ends the test there when it did.
#define ROAD_STEP(step)                                                                            \
    do {                                                                                           \
        step;                                                                                      \
        if (QTest::currentTestFailed()) return;                                                    \
    } while (false)

class Router;
class TandrelApp;

// The application at the launch address over the build's backend (the demo one answering at
// once, at the services' clock when one is given), its window at that size and exposed; null
// when it did not start.
std::unique_ptr<TandrelApp> startWholeApp(
    const QString &uri, QSize windowSize, AppServices services = {});

class AppWindowDriver
{
public:
    explicit AppWindowDriver(TandrelApp &app);

    // Once per test executable, before its first road: pages appear at once (so each step
    // sees the page it went to), the process is set up as the application's own and every
    // warning is collected from here on.
    static void prepareRoads();
    // After a road, once its application is gone: runs the deletions still pending and hands
    // back the warnings collected meanwhile (the test fails on any).
    static QStringList warningsAfterRoad();
    // The password of every demo account.
    static QString demoPassword();
    // The demo's sign-in aliases, as a person types them.
    static QString demoMenteeAlias() { return QStringLiteral("demo.mentee@demo.tandrel.app"); }
    static QString demoMentorAlias() { return QStringLiteral("demo.mentor@demo.tandrel.app"); }
    static QString demoAdminAlias() { return QStringLiteral("demo.admin@demo.tandrel.app"); }
    // Tuesday 10 March 2026, 10:00 SAST: the roads' clock stands here, and the demo data is
    // laid out around it.
    static Instant demoNow() { return Instant::fromUtc(2026, 3, 10, 8); }

    QQuickWindow *window() const;
    // A dialog or sheet shown but not yet fully open, or closing.
    bool popupInTransition() const;

    // Shown: visible and not faded out.
    static bool shown(const QQuickItem *item);
    // The shown items under `root` (itself included) that pass `take`, in tree order.
    static QList<QQuickItem *> shownItems(
        QQuickItem *root, const std::function<bool(QQuickItem *)> &take);
    // The item's `text` property when it is a string, else empty.
    static QString textOf(const QQuickItem *item);
    // The input inside a labelled field component (its `field` property), or the item itself.
    static QQuickItem *input(QQuickItem *box);
    // The screen of the page the router has on top: the shell's top page while the shell is
    // shown.
    static QString routedScreen(const Router &router);

    // The page on top: the shell's page while the shell is on top, else the root's.
    QQuickItem *topPage() const;
    // Each page is named after the screen it shows.
    QString topScreen() const;
    // Every page the navigators want is made and no entrance runs: the top page is the one
    // shown.
    bool pagesSettled() const;
    // The pages are settled and show their data: no loader view in the window still awaits
    // its first answer, and no loading placeholder is shown.
    bool pageLoaded() const;
    // The shell's navigation that is shown (the bottom bar or the rail), if any.
    QQuickItem *navigation() const;

    // The first shown item of that name under `root` (the top page when not given).
    QQuickItem *named(const QString &name, QQuickItem *root = nullptr) const;
    QList<QQuickItem *> allNamed(const QString &name, QQuickItem *root = nullptr) const;
    // The first shown item under `root` whose text is exactly `text`.
    QQuickItem *withText(const QString &text, QQuickItem *root = nullptr) const;
    // The shown items of that name that show `text` themselves or inside them.
    QList<QQuickItem *> namedShowing(
        const QString &name, const QString &text, QQuickItem *root = nullptr) const;
    // Anything shown in the window with this text or name: messages, dialogs and sheets
    // included.
    QQuickItem *inWindow(const QString &text) const;
    QQuickItem *namedInWindow(const QString &name) const;

    // Scrolls the item into the middle of every list or page it sits in, waits for it to
    // settle inside the window (see settled_target.h: a sheet may still be sliding in) and
    // clicks its centre; false (with a warning naming the reason) when it is missing, hidden,
    // disabled, cannot be brought into view or does not settle.
    bool click(QQuickItem *item);
    // Clicks the item as click() does, runs `between` (which may wait for what the click did),
    // then presses and releases again at the same place, the second press `gapMs` after the
    // first by the events' timestamps: within the double-click time, a double click.
    bool doubleClick(QQuickItem *item, int gapMs, const std::function<void()> &between = {});
    // Clicks the field and types one key press per character, as a keyboard sends them; true
    // when the click gave the field the focus and the field then holds the text.
    bool type(QQuickItem *field, const QString &text);
    // A key pressed and released in the window, once its focus item has settled; false (with
    // a warning) when it did not.
    bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Picks a destination of the shell's navigation by its label.
    bool openDestination(const QString &label);
    // Signs in on the sign-in page as a person does: waits for the page, types the address
    // and the demo password and presses "Sign in"; then waits for the location and the screen
    // the person lands on, each when given. A failed step fails the running test (check
    // QTest::currentTestFailed() after).
    void signIn(const QString &address, const QString &expectedLocation = {},
        const QString &expectedScreen = {});

    // Lets the window lay out and draw one frame.
    void settle();

private:
    static QQuickItem *stackPage(QQuickItem *root, const QString &stackName);
    bool inView(QQuickItem *item) const;
    void bringIntoView(QQuickItem *item);

    TandrelApp &m_app;
};
