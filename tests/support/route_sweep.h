// The stops of the whole-application sweeps: every route of the route table, its parameters
// filled with demo records, opened by each demo role that may open it, at the sweep widths.
// A sweep is one table-driven test over these stops, so a new route is swept without a new
// test (a route whose parameters have no demo record yet fails until it is given one here).
#pragma once

#include <QList>
#include <QMetaType>
#include <QSize>
#include <QString>
#include <memory>

class AppWindowDriver;
class TandrelApp;

struct SweepStop
{
    QString route; // the route's pattern, e.g. "/admin/users/:userId"
    // "visitor", "consent", "reset", "mentee", "mentor", "admin" or "orgadmin"
    QString role;
    QString start; // the start address that signs that role in
    QString location; // the route filled in; empty when the route has no demo record yet
    QString screen; // the screen the page shows
    QSize size; // the window

    // "<role> <route> @<width>", the row's name.
    QString name() const;
};
Q_DECLARE_METATYPE(SweepStop)

// The widths of the window classes a person meets: a phone, a small laptop, a desktop.
QList<int> sweepWidths();
// The window of that width: 390x844, 1024x768, 1440x900.
QSize sweepSize(int width);

// Ordered by role and width, so that consecutive stops share their application.
QList<SweepStop> sweepStops(const QList<int> &widths = sweepWidths());

// The stop of that route (its pattern) and role at that width; without a location (a stop
// that fails to open) when the sweep has none.
SweepStop sweepStopOf(const QString &route, const QString &role, int width = 1024);

// A sweep runs as several ctest tests, each over one contiguous share of its rows: the
// environment's TANDREL_SWEEP_PART "k/n" takes the k-th of n shares (all rows without it).
struct SweepPart
{
    int index = 0; // from 0
    int count = 1;
};
SweepPart sweepPart();
// The rows of this part: contiguous, so that consecutive stops still share their application.
template<typename T> QList<T> sweepShare(const QList<T> &rows)
{
    const SweepPart part = sweepPart();
    const qsizetype begin = rows.size() * part.index / part.count;
    const qsizetype end = rows.size() * (part.index + 1) / part.count;
    return rows.mid(begin, end - begin);
}

// In a sweep's init(): skips a table-driven function that has no rows in this part (a short
// table split four ways leaves some parts without any), which QtTest would otherwise run once
// without data.
void skipFunctionWithoutRowsInThisPart(const QObject &test);

// In a _data function: the column "stop" and one row per stop of this part.
void addSweepRows(const QList<int> &widths = sweepWidths());

// Lets the shown page take its sizes: waits until its scrollers hold their extent.
void waitUntilLaidOut(AppWindowDriver &driver);

// The applications of a sweep: one per start address and window size, kept for the next stop
// that shares them.
class SweepApps
{
public:
    SweepApps();
    ~SweepApps();

    // The application at the stop's location with its pages settled and its data shown, or
    // null with the running test failed.
    TandrelApp *open(const SweepStop &stop);
    // The application of the last open(), if any.
    TandrelApp *current() const;
    // Ends the kept application (after a stop that changed data or left a dialog open).
    void reset();

private:
    std::unique_ptr<TandrelApp> m_app;
    QString m_start;
    QSize m_size;
};
