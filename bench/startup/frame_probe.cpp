// tandrel_frame_probe: preloaded (LD_PRELOAD) into every process the start-up benchmark measures,
// ours and other Qt Quick applications alike, so that all are timed the same way. On the first
// frame swapped by any of the process's Qt Quick windows it writes "probe-frame <ms>" (since the
// launch, see launch_clock.h) to standard output and ends the process at once, so that the peak
// memory the launcher reads is the one at that frame too. With TANDREL_PROBE_PRINT_ONLY=1 it
// only writes the line, for a process that ends by itself later. With TANDREL_PROBE_PHASES=1 it
// writes before it "probe-phases", the time each step towards that frame was first reached and
// the process's resident memory by kind at that frame.
#include "core/launch_clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>
#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace {

// The steps to the first frame, in the order they come; the names are the report's.
enum Phase {
    loaded, // the libraries are loaded and this one's constructor runs, before main()
    application, // the application object is being made
    shown, // a Quick window is shown (its QML made, for most applications)
    exposed, // ... and exposed by the platform
    animated, // the GUI thread's work for a frame is done (polish), just before the sync
    syncStart,
    syncEnd,
    renderStart,
    renderEnd,
    swapped,
    phaseCount
};
constexpr const char *kPhaseNames[phaseCount] = { "loaded", "application", "shown", "exposed",
    "animated", "sync-start", "sync-end", "render-start", "render-end", "swapped" };

std::atomic<double> phaseMs[phaseCount];
std::atomic<bool> frameReported { false };

// The first time only: later frames do not move a step of the first.
void mark(Phase phase)
{
    double unset = -1;
    phaseMs[phase].compare_exchange_strong(unset, launch_clock::millisecondsSinceLaunch());
}

void writeOut(const char *text, int length)
{
    for (int written = 0; written < length;) {
        const ssize_t n = write(STDOUT_FILENO, text + written, size_t(length - written));
        if (n <= 0) return;
        written += int(n);
    }
}

// Appends " rss-anon=<MB> rss-file=<MB>" from the kernel's account of the process: the heap and
// other private memory, and the mapped files (the libraries, fonts), at this moment.
int appendResident(char *line, size_t size)
{
    int length = 0;
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char entry[128];
    while (std::fgets(entry, sizeof entry, status)) {
        long kib = 0;
        if (std::sscanf(entry, "RssAnon: %ld", &kib) == 1)
            length += std::snprintf(
                line + length, size - size_t(length), " rss-anon=%.1f", kib / 1024.0);
        else if (std::sscanf(entry, "RssFile: %ld", &kib) == 1)
            length += std::snprintf(
                line + length, size - size_t(length), " rss-file=%.1f", kib / 1024.0);
    }
    std::fclose(status);
    return length;
}

// Runs on the render thread when there is one, as soon as the frame has been swapped.
void reportFrame(bool printOnly, bool phases)
{
    if (frameReported.exchange(true)) return;
    mark(swapped);
    // Straight to the descriptor, each line starting afresh: the application's standard output
    // may hold an unfinished line in its buffer, which _exit never writes.
    char line[512];
    int length = 0;
    if (phases) {
        length = std::snprintf(line, sizeof line, "\nprobe-phases");
        for (int phase = 0; phase < phaseCount; ++phase)
            length += std::snprintf(line + length, sizeof line - size_t(length), " %s=%.1f",
                kPhaseNames[phase], phaseMs[phase].load());
        length += appendResident(line + length, sizeof line - size_t(length));
    }
    length += std::snprintf(line + length, sizeof line - size_t(length), "\nprobe-frame %.1f\n",
        phaseMs[swapped].load());
    writeOut(line, length);
    if (!printOnly) _exit(0);
}

// Sees every event of the GUI thread's objects before they do: a Quick window is watched from
// its show or first expose event on, which comes before its first frame is rendered.
class WindowWatcher : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Expose) return false;
        auto *window = qobject_cast<QQuickWindow *>(watched);
        if (!window) return false;
        mark(type == QEvent::Show ? shown : exposed);
        if (window->property(kWatched).toBool()) return false;
        window->setProperty(kWatched, true);
        watch(window);
        return false;
    }

private:
    void watch(QQuickWindow *window) const
    {
        // Emitted on the render thread when there is one: all are taken where they come.
        const auto at = [window](auto signal, Phase phase) {
            QObject::connect(
                window, signal, window, [phase] { mark(phase); }, Qt::DirectConnection);
        };
        at(&QQuickWindow::afterAnimating, animated);
        at(&QQuickWindow::beforeSynchronizing, syncStart);
        at(&QQuickWindow::afterSynchronizing, syncEnd);
        at(&QQuickWindow::beforeRendering, renderStart);
        at(&QQuickWindow::afterRendering, renderEnd);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [printOnly = m_printOnly, phases = m_phases] { reportFrame(printOnly, phases); },
            Qt::DirectConnection);
    }

    static constexpr const char *kWatched = "_tandrelFrameProbe";
    const bool m_printOnly = qEnvironmentVariable("TANDREL_PROBE_PRINT_ONLY") == u"1";
    const bool m_phases = qEnvironmentVariable("TANDREL_PROBE_PHASES") == u"1";
};

// Called by each application object's constructor, before it makes any window.
void watchWindows()
{
    mark(application);
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new WindowWatcher(app));
}

// A global constructor: the library runs this when it is loaded, before the program's main().
[[maybe_unused]] const bool preRoutineAdded = [] {
    for (std::atomic<double> &ms : phaseMs)
        ms = -1;
    mark(loaded);
    qAddPreRoutine(watchWindows);
    return true;
}();

} // namespace
