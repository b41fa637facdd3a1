// Times the demo backend's operations whose cost grows with the data, on the demo data set
// and on synthetic sets 10× and 100× its size, and reports the 100×/10× ratio of each. A
// ratio near 10 is linear growth; n log n stays well under 20; anything over 40 is flagged.
#include "mock/mock_tandrel_repository.h"
#include "scaled_fixture.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Runs a fixed list of repository calls against three data sets and prints a table of median
// times. operations() pairs each name with a closure; main() builds one repository per scale
// factor, hands each closure to medianMicros() and stores the result by operation and factor. The
// times at factors 10 and 100 give the growth ratio, which decides both the mark in the table and
// the exit code; the time at factor 1 is only shown.
constexpr double kFlagRatio = 40.0;

// run has to bear repetition on the same repository: medianMicros() calls it between 5 and 300
// times.
struct Operation
{
    const char *name;
    std::function<void(MockTandrelRepository &)> run;
};

template<typename T> void finish(QCoro::Task<T> task)
{
    (void)runTask(std::move(task));
}

const QString kCohort = QStringLiteral("0a200000-0000-4000-8000-000000000001");

// The closures capture ids and the time by value, because they run after this function has
// returned. Where a closure signs in, it does so on each run, so that cost is part of the sample.
QList<Operation> operations(const Instant &now)
{
    const QString mentor = FixtureSet::demoMentorId();
    const QString mentee = FixtureSet::demoMenteeId();
    return {
        { "listMentors search+filters",
            [](MockTandrelRepository &r) {
                r.signInAs(FixtureSet::demoMenteeId());
                finish(r.listMentors({ QStringLiteral("d0000000-0000-4000-8000-000000000001") },
                    true, 1, QStringLiteral("engineer")));
            } },
        { "openSlots three weeks",
            [mentor, now](
                MockTandrelRepository &r) { finish(r.openSlots(mentor, now, now.addDays(21))); } },
        { "mySessions",
            [mentee](MockTandrelRepository &r) {
                r.signInAs(mentee);
                finish(r.mySessions(std::nullopt));
            } },
        { "adminStats",
            [](MockTandrelRepository &r) {
                r.signInAs(FixtureSet::demoAdminId());
                finish(r.adminStats());
            } },
        { "adminListUsers",
            [](MockTandrelRepository &r) {
                r.signInAs(FixtureSet::demoAdminId());
                finish(r.adminListUsers(QStringLiteral("ma"), std::nullopt, std::nullopt));
            } },
        { "platformEngagement",
            [](MockTandrelRepository &r) {
                r.signInAs(FixtureSet::demoAdminId());
                finish(r.platformEngagement());
            } },
        { "myMenteeAnalytics",
            [mentor](MockTandrelRepository &r) {
                r.signInAs(mentor);
                finish(r.myMenteeAnalytics());
            } },
        { "menteeProgress",
            [mentee](MockTandrelRepository &r) {
                r.signInAs(FixtureSet::demoAdminId());
                finish(r.menteeProgress(mentee));
            } },
        { "cohortAtRisk",
            [](MockTandrelRepository &r) {
                r.signInAs(FixtureSet::demoAdminId());
                finish(r.cohortAtRisk(kCohort));
            } },
        { "menteeEvidence",
            [mentee](MockTandrelRepository &r) {
                r.signInAs(FixtureSet::demoAdminId());
                finish(r.menteeEvidence(kCohort, mentee));
            } },
    };
}

// Median time of one call in microseconds, over enough repetitions to be stable.
double medianMicros(const Operation &op, MockTandrelRepository &repo)
{
    std::vector<double> samples;
    QElapsedTimer total;
    total.start();
    // Takes at least five samples whatever they cost, then stops at 400 ms in total or 300
    // samples, whichever comes first. A 200 ms call gets five samples, a 2 ms call about 200.
    while (samples.size() < 5 || (total.elapsed() < 400 && samples.size() < 300)) {
        QElapsedTimer one;
        one.start();
        op.run(repo);
        samples.push_back(double(one.nsecsElapsed()) / 1000.0);
    }
    // Orders the samples only as far as needed to put the middle one in place. With an even count
    // that is the upper of the two middle values: index 3 of 6 samples.
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Instant now = Instant::fromUtc(2026, 3, 10, 8);
    // Declared outside the loop because each repository is given its address and must not outlive
    // it.
    FixedClock clock(now);
    const int factors[] = { 1, 10, 100 };
    const QList<Operation> ops = operations(now);
    std::vector<std::vector<double>> times(size_t(ops.size()), std::vector<double>(3));

    for (int f = 0; f < 3; ++f) {
        // Each size gets its own repository, destroyed at the end of the pass, so nothing an
        // operation changes in it reaches the next size.
        MockTandrelRepository repo(MockScenario::normal, scaledFixture(now, factors[f]),
            MockOptions { &clock, std::chrono::milliseconds(0) });
        // Progress goes to stderr, so that stdout holds just the table.
        std::fprintf(stderr, "data set %3d×: %lld profiles, %lld sessions\n", factors[f],
            qlonglong(repo.data().profiles.size()), qlonglong(repo.data().sessions.size()));
        for (qsizetype i = 0; i < ops.size(); ++i)
            times[size_t(i)][size_t(f)] = medianMicros(ops[i], repo);
    }

    QTextStream out(stdout);
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QStringLiteral("operation"), -30)
               .arg(QStringLiteral("demo µs"), 12)
               .arg(QStringLiteral("10× µs"), 12)
               .arg(QStringLiteral("100× µs"), 12)
               .arg(QStringLiteral("100×/10×"), 10);
    bool flagged = false;
    for (qsizetype i = 0; i < ops.size(); ++i) {
        const auto &t = times[size_t(i)];
        // A 10× median of zero gives ratio 0, which is not flagged, instead of a division by zero.
        // With 50 µs and 2100 µs the ratio is 42 and the row is marked.
        const double ratio = t[1] > 0 ? t[2] / t[1] : 0;
        const bool flag = ratio > kFlagRatio;
        flagged = flagged || flag;
        out << QStringLiteral("%1 %2 %3 %4 %5%6\n")
                   .arg(QString::fromLatin1(ops[i].name), -30)
                   .arg(t[0], 12, 'f', 1)
                   .arg(t[1], 12, 'f', 1)
                   .arg(t[2], 12, 'f', 1)
                   .arg(ratio, 10, 'f', 1)
                   .arg(flag ? QStringLiteral("  <- grows too fast") : QString());
    }
    out.flush();
    // One flagged row is enough for exit code 1, so a script can tell the outcome without reading
    // the table.
    return flagged ? 1 : 0;
}
