// The application as the in-process benchmarks run it: over the demo backend without its
// simulated wait, its window at a given size, and what its window shows.
#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class MockTandrelRepository;
class QObject;
class QQuickItem;
class QQuickWindow;
class TandrelApp;

namespace bench {

// Once per process, before the QGuiApplication: pages appear at once, and frames are swapped
// on the main thread (the basic render loop) so that the items can be read at each frame.
void prepareProcess();

// The value after the option `name` on the command line (`--runs 3`); empty when not given.
QString optionValue(const QStringList &args, const char *name);

// Once the QGuiApplication is made: makes the default font again, the same. The application
// sets it before there is a screen, when point sizes are taken at a nominal 100 dpi; the
// application's own texts never derive from it, but a flat scene's do, and would then draw at
// 100/96 of their size.
void remakeApplicationFont();

// The application started at `uri` (a tandrel://start address), its window exposed at `size`
// and the signed-in user's data loaded; null when it did not start. `prepare` may change the
// demo data first.
std::unique_ptr<TandrelApp> startApp(const QString &uri, QSize size = { 1280, 860 },
    const std::function<void(MockTandrelRepository &)> &prepare = {});

// tandrel://start<path>?demo=<who>
QString demoStart(const QString &who, const QString &path);

// The page on top: the shell's while the shell is on top, else the root's; null while a
// navigator is still busy.
QQuickItem *topPage(TandrelApp &app);
bool onTop(TandrelApp &app, const QString &screen);
// The page of that screen is on top and shows its data: an item named `ready` is shown, or
// (when empty) no loader view in the window still awaits its data.
bool shows(TandrelApp &app, const QString &screen, const QString &ready = {});

// The first visible object of that name under the root, else the first of that name.
QObject *findNamed(QObject *root, const QString &name);
bool showsNamed(QQuickItem *root, const QString &name);

// Runs the event loop until `done` holds after a swapped frame, or `timeoutMs` passed;
// whether it held.
bool waitForFrame(QQuickWindow *window, const std::function<bool()> &done, int timeoutMs = 20000);
// Runs the event loop until the window has drawn no frame for `quietMs`, or `timeoutMs` passed.
bool waitUntilQuiet(QQuickWindow *window, int quietMs = 300, int timeoutMs = 10000);

} // namespace bench
