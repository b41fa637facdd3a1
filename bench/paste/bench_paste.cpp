// bench_paste: what a paste costs the window. Into each field, in the application's window, it
// pastes (the clipboard and a real Ctrl+V) the largest text a person pastes there, and against
// it a 1 kB text into the same field, and reports for each the longest time the window went
// without a frame from the key press until it is quiet, and the latency of a letter typed
// after it (the key press to the frame that shows it): medians of --runs, and the ratio of
// large to small. The largest text is the largest the member CSV sheet accepts, and 100,000
// characters without a blank for the other fields (they cut it to their limit).
//   --fields csv,csvfield,chat,name,bio
//                                  the fields (all when not given); csvfield is the member CSV
//                                  field given the largest file it lays out itself
//   --sizes 20000,50000 [--fields name] [--blanks]
//                                  instead, the longest frame gap of a paste of each size (of
//                                  the file's rows for csv, of one word or, with --blanks,
//                                  words for the others), to find the largest text a field
//                                  lays out without a frame over about 100 ms
// Runs over the demo backend without its wait, with reduced motion, on the basic render loop.
#include "app.h"
#include "components/paste_limit.h"
#include "median.h"
#include "mock/fixture_set.h"
#include "screens/admin/csv_import_sheet.h"
#include "support/app_window_driver.h"
#include "support/bench_app.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

const QString kCohortId = QStringLiteral("0a200000-0000-4000-8000-000000000001");
const QString kSessionId = QStringLiteral("c0000000-0000-4000-8000-000000000001");
constexpr int kSmallText = 1000;
constexpr int kLargeText = 100'000;

// Member rows of about 600 characters, cut to exactly `length`.
QString fileRows(qsizetype length)
{
    QString text;
    text.reserve(length + 700);
    for (int row = 1; text.size() < length; ++row)
        text += QStringLiteral("Member %1,member%1@example.org,MENTEE,").arg(row)
            + QString(520, QLatin1Char('b')) + QStringLiteral(",Analyst,Ovra,3,,Gauteng\n");
    text.truncate(length);
    return text;
}

// One word of `length` letters, or words of seven letters and a blank.
QString words(qsizetype length, bool blanks)
{
    QString text(length, QLatin1Char('w'));
    if (blanks)
        for (qsizetype at = 7; at < length; at += 8)
            text[at] = QLatin1Char(' ');
    return text;
}

struct Field
{
    QString name;
    QString start; // the launch address
    // Opens the field's form once the page shows; the field's box (or the field) by name.
    std::function<bool(AppWindowDriver &)> open;
    QString boxName;
    bool file = false;
    // The largest text pasted: the field's own limit for a file (less the header line it
    // starts with), else kLargeText.
    qsizetype largest = kLargeText;
};

QList<Field> allFields()
{
    const QString organisation = FixtureSet::demoOrganisationId();
    const auto clickNamed = [](const QString &name) {
        return [name](AppWindowDriver &driver) {
            return QTest::qWaitFor([&] { return driver.named(name) != nullptr; }, 20000)
                && driver.click(driver.named(name));
        };
    };
    const QString cohort = bench::demoStart(QStringLiteral("admin"),
        QStringLiteral("/organisations/") + organisation + QStringLiteral("/cohorts/") + kCohortId);
    const qsizetype header = CsvImportSheetState::headerLine().size() + 1;
    return {
        // The largest file the sheet takes (it holds it and shows its start), and the largest
        // the field itself lays out.
        { QStringLiteral("csv"), cohort, clickNamed(QStringLiteral("importCsvButton")),
            QStringLiteral("csvField"), true, kLargestFieldText - header },
        { QStringLiteral("csvfield"), cohort, clickNamed(QStringLiteral("importCsvButton")),
            QStringLiteral("csvField"), true, kLargestShownFileText - header },
        { QStringLiteral("chat"),
            bench::demoStart(QStringLiteral("mentee"),
                QStringLiteral("/sessions/") + kSessionId + QStringLiteral("/chat")),
            [](AppWindowDriver &) { return true; }, QStringLiteral("chatField") },
        { QStringLiteral("name"),
            bench::demoStart(QStringLiteral("mentor"), QStringLiteral("/profile")),
            clickNamed(QStringLiteral("editButton")), QStringLiteral("nameField") },
        { QStringLiteral("bio"),
            bench::demoStart(QStringLiteral("mentor"), QStringLiteral("/profile")),
            clickNamed(QStringLiteral("editButton")), QStringLiteral("bioField") },
    };
}

// Frame swaps of the window, on the main thread (the basic render loop).
class FrameLog
{
public:
    explicit FrameLog(QQuickWindow *window)
        : m_window(window)
    {
        m_clock.start();
        m_connection = QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] { m_swaps.append(m_clock.nsecsElapsed() / 1e6); }, Qt::DirectConnection);
    }
    ~FrameLog() { QObject::disconnect(m_connection); }
    double now() const { return m_clock.nsecsElapsed() / 1e6; }
    // Runs the event loop until no frame came for `quietMs` (at most `capMs`).
    void waitQuiet(int quietMs = 400, int capMs = 60000) const
    {
        QElapsedTimer cap;
        cap.start();
        while (cap.elapsed() < capMs) {
            QTest::qWait(20);
            const double last = m_swaps.isEmpty() ? 0 : m_swaps.constLast();
            if (now() - last >= quietMs) return;
        }
    }
    // Runs the event loop until a frame is swapped after `since`; its time.
    std::optional<double> frameAfter(double since, int capMs = 60000) const
    {
        QEventLoop loop;
        std::optional<double> at;
        const auto connection = QObject::connect(
            m_window, &QQuickWindow::frameSwapped, &loop,
            [&] {
                if (!at) at = now();
                loop.quit();
            },
            Qt::DirectConnection);
        for (double swap : m_swaps)
            if (swap > since) at = swap;
        if (!at) {
            QTimer::singleShot(capMs, &loop, &QEventLoop::quit);
            m_window->update();
            loop.exec();
        }
        QObject::disconnect(connection);
        return at;
    }
    // The longest time without a frame between `since` and the last frame.
    double longestGap(double since) const
    {
        double gap = 0;
        double previous = since;
        for (double swap : m_swaps) {
            if (swap <= since) continue;
            gap = std::max(gap, swap - previous);
            previous = swap;
        }
        return gap;
    }

private:
    QQuickWindow *m_window;
    QElapsedTimer m_clock;
    QList<double> m_swaps;
    QMetaObject::Connection m_connection;
};

struct Cost
{
    double gapMs = 0;
    double keyMs = 0;
    qsizetype kept = 0;
};

class Stand
{
public:
    bool open(const Field &field)
    {
        m_app = bench::startApp(field.start);
        if (!m_app) return false;
        m_driver = std::make_unique<AppWindowDriver>(*m_app);
        if (!QTest::qWaitFor([&] { return m_driver->pageLoaded(); }, 20000)) return false;
        QTest::qWait(300);
        if (!field.open(*m_driver)) return false;
        QQuickItem *box = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (box = m_driver->namedInWindow(field.boxName)) != nullptr; }, 20000))
            return false;
        QTest::qWait(500);
        m_input = AppWindowDriver::input(box);
        if (!m_input || !m_driver->click(m_input)) return false;
        m_start = m_input->property("text").toString();
        m_log = std::make_unique<FrameLog>(m_app->window());
        m_log->waitQuiet();
        return true;
    }

    // Pastes `text` at the end of the field's first text, then types a letter.
    Cost paste(const QString &text)
    {
        QQuickWindow *window = m_app->window();
        m_input->setProperty("text", m_start);
        m_input->setProperty("cursorPosition", int(m_start.size()));
        m_input->forceActiveFocus();
        m_log->waitQuiet();
        QGuiApplication::clipboard()->setText(text);
        Cost cost;
        const double pressed = m_log->now();
        QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
        m_log->frameAfter(pressed);
        m_log->waitQuiet();
        cost.gapMs = m_log->longestGap(pressed);
        // The member CSV sheet holds a file too large for its field, which it then hides.
        QObject *sheet = bench::findNamed(window, QStringLiteral("csvImportState"));
        const bool held = sheet && sheet->property("held").toBool();
        cost.kept = held ? sheet->property("text").toString().size()
                         : m_input->property("length").toInt();
        if (!held) {
            const double typed = m_log->now();
            QTest::keyClick(window, Qt::Key_Z);
            if (const auto shown = m_log->frameAfter(typed)) cost.keyMs = *shown - typed;
            m_log->waitQuiet();
        }
        // A field's own large text goes before the next round.
        if (held) QMetaObject::invokeMethod(sheet, "clearText");
        m_input->setProperty("text", m_start);
        m_log->waitQuiet();
        return cost;
    }

private:
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_driver;
    std::unique_ptr<FrameLog> m_log;
    QQuickItem *m_input = nullptr;
    QString m_start;
};

QList<Field> chosen(const QString &names)
{
    QList<Field> fields;
    for (const Field &field : allFields())
        if (names.isEmpty() || names.split(u',').contains(field.name)) fields.append(field);
    return fields;
}

QString largeText(const Field &field, qsizetype size, bool blanks)
{
    return field.file ? fileRows(size) : words(size, blanks);
}

int runPastes(const QList<Field> &fields, int runs)
{
    std::printf("%-6s %9s %9s %12s %12s %7s %12s %12s %7s\n", "field", "pasted", "kept",
        "gap large ms", "gap 1 kB ms", "ratio", "key large ms", "key 1 kB ms", "ratio");
    for (const Field &field : fields) {
        Stand stand;
        if (!stand.open(field)) {
            std::fprintf(stderr, "%s did not open\n", qPrintable(field.name));
            return 1;
        }
        const qsizetype size = field.largest;
        const QString large = largeText(field, size, false);
        const QString small = largeText(field, kSmallText, false);
        QList<double> gapLarge, gapSmall, keyLarge, keySmall;
        qsizetype kept = 0;
        for (int run = 0; run < runs; ++run) {
            const Cost big = stand.paste(large);
            const Cost little = stand.paste(small);
            gapLarge.append(big.gapMs);
            keyLarge.append(big.keyMs);
            gapSmall.append(little.gapMs);
            keySmall.append(little.keyMs);
            kept = big.kept;
        }
        const double gl = median(gapLarge), gs = median(gapSmall);
        const double kl = median(keyLarge), ks = median(keySmall);
        std::printf("%-6s %9lld %9lld %12.1f %12.1f %7.2f %12.1f %12.1f %7.2f\n",
            qPrintable(field.name), static_cast<long long>(size), static_cast<long long>(kept), gl,
            gs, gs > 0 ? gl / gs : 0.0, kl, ks, ks > 0 ? kl / ks : 0.0);
        std::fflush(stdout);
    }
    return 0;
}

int runSizes(const QList<Field> &fields, const QStringList &sizes, bool blanks, int runs)
{
    std::printf("%-6s %9s %9s %12s %12s\n", "field", "pasted", "kept", "gap ms", "key ms");
    for (const Field &field : fields) {
        Stand stand;
        if (!stand.open(field)) {
            std::fprintf(stderr, "%s did not open\n", qPrintable(field.name));
            return 1;
        }
        for (const QString &size : sizes) {
            const QString text = largeText(field, size.toLongLong(), blanks);
            QList<double> gaps, keys;
            qsizetype kept = 0;
            for (int run = 0; run < runs; ++run) {
                const Cost cost = stand.paste(text);
                gaps.append(cost.gapMs);
                keys.append(cost.keyMs);
                kept = cost.kept;
            }
            std::printf("%-6s %9lld %9lld %12.1f %12.1f\n", qPrintable(field.name),
                static_cast<long long>(text.size()), static_cast<long long>(kept), median(gaps),
                median(keys));
            std::fflush(stdout);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::prepareProcess();
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    const auto value = [&](const char *name) { return bench::optionValue(args, name); };
    const int runs = value("--runs").isEmpty() ? 3 : std::max(1, value("--runs").toInt());
    const QList<Field> fields = chosen(value("--fields"));
    if (fields.isEmpty()) {
        std::fprintf(stderr,
            "usage: bench_paste [--fields csv,chat,name,bio] [--sizes N,N "
            "[--blanks]] [--runs N]\n");
        return 2;
    }
    if (const QString sizes = value("--sizes"); !sizes.isEmpty())
        return runSizes(fields, sizes.split(u','), args.contains(QStringLiteral("--blanks")), runs);
    return runPastes(fields, runs);
}
