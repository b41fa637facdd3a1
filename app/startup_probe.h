// StartupProbe: for the start-up benchmark, reports when the first frame of the signed-in
// home showing its data has been swapped and then ends the run.
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>

class QQuickItem;
class QQuickWindow;
class TandrelApp;

// Only made when TANDREL_REPORT_FIRST_FRAME=1. Prints one line "first-frame <ms>" (milliseconds
// since the process was launched, see launch_clock.h) to standard output for the first frame
// that was synchronised once the home was on screen, settled and showing what it loaded, then
// quits the event loop.
class StartupProbe : public QObject
{
    Q_OBJECT
public:
    static bool requested();
    // Watches the app's window; the app must outlive the probe.
    explicit StartupProbe(TandrelApp &app, QObject *parent = nullptr);

    // Whether every loader view (`AsyncView`) shown below `root` shows its data or its empty
    // view, made; false while one of them still waits or shows an error, and when none is
    // shown. Hidden items and what they hold do not count.
    static bool shownViewsLoaded(const QQuickItem *root);

private:
    // Home shown: a signed-in user whose organisations have answered (the home path is final),
    // at that home, with no page transition running and its views loaded.
    bool homeShown() const;
    void check();

    TandrelApp &m_app;
    QPointer<QQuickWindow> m_window;
    // Set on the GUI thread, read on the render thread while the GUI thread waits for the sync.
    std::atomic<bool> m_armed { false };
    std::atomic<bool> m_frameSyncedWhileArmed { false };
    std::atomic<bool> m_reported { false };
};
