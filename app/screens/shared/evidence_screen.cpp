/*
 * Loads one mentee's evidence through the async view and turns it into display texts, two list
 * models and a CSV download. The loaded result stays in the view: the header getters read it
 * through evidence() and answer with an empty string when there is none, while refill() rebuilds
 * both models and then notifies QML. The ids have to be set before a load runs, because the loader
 * reads them at that moment. A download works on its own copy of the evidence and ends in either a
 * saved text or an error.
 */
#include "screens/shared/evidence_screen.h"

#include "core/csv_saver.h"
#include "core/screen_context.h"
#include "enum_table.h"
#include "evidence_csv.h"
#include "format/display_texts.h"
#include "format/record_dates.h"
#include "routes/paths.h"
#include "tandrel_repository.h"

#include <QPointer>

namespace {

// By-value parameters live in the coroutine's own frame, so the repository handle and both ids
// stay valid while the request is awaited, whatever happens to the members they came from.
QCoro::Task<MenteeEvidence> loadEvidence(RepositoryHandle repo, QString cohortId, QString menteeId)
{
    co_return co_await repo->menteeEvidence(cohortId, menteeId);
}

} // namespace

// The view comes before the runner because the runner takes it as an argument; the members are
// declared in the same order, which is the order C++ initialises them in.
EvidenceScreenState::EvidenceScreenState(QObject *parent)
    : QObject(parent)
    , m_view(new AsyncViewState(this))
    , m_actions(new ActionRunner(this, m_view))
    , m_outcomes(new EvidenceOutcomeModel(this))
    , m_sessions(new EvidenceSessionModel(this))
{
    m_view->setLoader([this] {
        return loadEvidence(ScreenContext::current().repoPointer(), m_cohortId, m_menteeId);
    });
    m_view->onLoaded<MenteeEvidence>(this, [this](const MenteeEvidence &) { refill(); });
    // backPath() depends on the viewer's role, so it is announced again when that may have
    // changed. Without a current scope there is nothing to listen to.
    if (AppScope *scope = AppScope::current())
        connect(scope, &AppScope::meChanged, this, &EvidenceScreenState::backPathChanged);
}

QString EvidenceScreenState::slug(const QString &text)
{
    QString out;
    // A rejected character only marks a dash as due. The dash is written when the next kept
    // character arrives and the result is not empty, so runs collapse and neither end gets one:
    // "Life Skills (2026)" gives "life-skills-2026", and the mark left by the closing bracket is
    // never used.
    bool pendingDash = false;
    for (const QChar c : text.toLower()) {
        // Explicit ASCII ranges make an accented letter a separator like a space: "Café Nine"
        // gives "caf-nine".
        const bool kept = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!kept) {
            pendingDash = true;
            continue;
        }
        if (pendingDash && !out.isEmpty()) out.append(QLatin1Char('-'));
        pendingDash = false;
        out.append(c);
    }
    // A file name has room for about 255 characters; a longer one could never be written.
    if (out.size() > kSlugLimit) {
        out.truncate(kSlugLimit);
        // The cut can fall just after a dash. With 79 kept characters, a dash and more text, the
        // first 80 end in that dash and the result shrinks to 79.
        while (out.endsWith(QLatin1Char('-')))
            out.chop(1);
    }
    return out;
}

QString EvidenceScreenState::fileNameOf(const MenteeEvidence &evidence)
{
    // Two slugs at their limit give 9 + 80 + 1 + 80 + 4 = 174 characters, which stays within the
    // room a file name has.
    return QStringLiteral("evidence-") + slug(evidence.mentee.name) + QLatin1Char('-')
        + slug(evidence.cohort.name) + QStringLiteral(".csv");
}

EvidenceOutcomeItem EvidenceScreenState::outcomeOf(const EvidenceOutcome &outcome)
{
    EvidenceOutcomeItem item;
    item.outcomeId = outcome.id;
    item.title = outcome.title;
    item.archived = !outcome.isActive;
    if (outcome.confirmedSessions > 0) {
        item.pillText = QString::number(outcome.confirmedSessions) + QStringLiteral(" confirmed");
        item.pillTone = QStringLiteral("success");
    } else {
        item.pillText = QStringLiteral("Not yet shown");
        item.pillTone = QStringLiteral("neutral");
    }
    return item;
}

EvidenceSessionItem EvidenceScreenState::sessionOf(
    const EvidenceSession &session, const QString &shortName)
{
    EvidenceSessionItem item;
    item.sessionId = session.id;
    item.dateText = Sast::recordDate(session.scheduledAt);
    item.rangeText = Sast::recordRange(session.scheduledAt, session.endsAt);
    item.status = enumName(session.status);
    item.withLine = QStringLiteral("With ") + session.mentorName;
    // A length below one minute is left out, so the line is then just "With " and the mentor's
    // name.
    if (session.minutes >= 1)
        item.withLine
            += QStringLiteral(" · ") + QString::number(session.minutes) + QStringLiteral(" min");
    // Without a log the record fields keep their defaults and hasRecord stays false. Returning
    // here also guards the dereference of session.log below.
    if (!session.log) {
        item.noRecordText = session.status == SessionStatus::noShow
            ? QStringLiteral("No record: the session did not take place.")
            : QStringLiteral("No record yet.");
        return item;
    }
    const EvidenceLog &log = *session.log;
    item.hasRecord = true;
    for (const LoggedOutcome &outcome : log.outcomes)
        item.outcomeTitles.append(outcome.title);
    item.summary = log.summary;
    item.signedLine
        = QStringLiteral("Signed by mentor on ") + Sast::recordStamp(log.mentorSignedAt);
    // This flag also guards the confirmation stamp below, which is dereferenced only when it is
    // present.
    item.confirmed = log.menteeConfirmedAt.has_value();
    item.confirmLine = item.confirmed
        ? QStringLiteral("Confirmed by ") + shortName + QStringLiteral(" on ")
            + Sast::recordStamp(*log.menteeConfirmedAt)
        : QStringLiteral("Waiting for ") + shortName + QStringLiteral(" to confirm");
    return item;
}

void EvidenceScreenState::setCohortId(const QString &id)
{
    if (id == m_cohortId) return;
    m_cohortId = id;
    Q_EMIT idsChanged();
}

void EvidenceScreenState::setMenteeId(const QString &id)
{
    if (id == m_menteeId) return;
    m_menteeId = id;
    Q_EMIT idsChanged();
}

QString EvidenceScreenState::backPath() const
{
    const Viewer viewer = ScreenContext::current().viewer();
    if (viewer.role == UserRole::mentor) return Paths::mentees();
    if (viewer.role == UserRole::mentee) return Paths::profile();
    // Any role other than mentor and mentee ends up here.
    return Paths::organisations();
}

std::optional<MenteeEvidence> EvidenceScreenState::evidence() const
{
    // The caller gets a copy, so a later load cannot change a value already in use; doDownload()
    // relies on this while it waits for the save.
    const auto *loaded = m_view->loaded<MenteeEvidence>();
    return loaded ? std::optional(*loaded) : std::nullopt;
}

void EvidenceScreenState::refill()
{
    // With nothing loaded both lists stay empty, so setRows() clears whatever rows the models held
    // before.
    const auto loaded = evidence();
    QList<EvidenceOutcomeItem> outcomes;
    QList<EvidenceSessionItem> sessions;
    if (loaded) {
        for (const EvidenceOutcome &outcome : loaded->outcomes)
            outcomes.append(outcomeOf(outcome));
        const QString shortName = loaded->mentee.firstName();
        for (const EvidenceSession &session : loaded->sessions)
            sessions.append(sessionOf(session, shortName));
    }
    // The models are filled before any signal goes out: outcomeCount() and sessionCount() read
    // their row counts, and a binding that reacted earlier would pick up the old numbers.
    m_outcomes->setRows(outcomes);
    m_sessions->setRows(sessions);
    Q_EMIT backPathChanged();
    Q_EMIT headerChanged();
    Q_EMIT countsChanged();
}

QString EvidenceScreenState::menteeName() const
{
    const auto loaded = evidence();
    return loaded ? loaded->mentee.name : QString();
}

QString EvidenceScreenState::cohortLine() const
{
    const auto loaded = evidence();
    return loaded ? loaded->cohort.name + QStringLiteral(" · ") + loaded->cohort.orgName
                  : QString();
}

QString EvidenceScreenState::mentorLine() const
{
    const auto loaded = evidence();
    if (!loaded || loaded->mentors.isEmpty()) return {};
    QStringList names;
    for (const PersonSummary &mentor : loaded->mentors)
        names.append(mentor.name);
    // One mentor gives "Mentor A", two give "Mentors A, B".
    return (names.size() == 1 ? QStringLiteral("Mentor ") : QStringLiteral("Mentors "))
        + names.join(QStringLiteral(", "));
}

QString EvidenceScreenState::generatedLine() const
{
    const auto loaded = evidence();
    if (!loaded) return {};
    return QStringLiteral("Generated ") + Sast::recordStamp(loaded->generatedAt)
        + QStringLiteral(" SAST");
}

QString EvidenceScreenState::completedValue() const
{
    const auto loaded = evidence();
    return loaded ? QString::number(loaded->totals.completedSessions) : QString();
}

QString EvidenceScreenState::loggedValue() const
{
    const auto loaded = evidence();
    return loaded ? QString::number(loaded->totals.loggedSessions) : QString();
}

QString EvidenceScreenState::confirmedValue() const
{
    const auto loaded = evidence();
    return loaded ? QString::number(loaded->totals.confirmedSessions) : QString();
}

QString EvidenceScreenState::confirmedLabel() const
{
    const auto loaded = evidence();
    return loaded ? QStringLiteral("Confirmed by ") + loaded->mentee.firstName() : QString();
}

QString EvidenceScreenState::hoursValue() const
{
    const auto loaded = evidence();
    return loaded ? hoursText(loaded->totals.completedMinutes) : QString();
}

QString EvidenceScreenState::fileName() const
{
    const auto loaded = evidence();
    return loaded ? fileNameOf(*loaded) : QString();
}

void EvidenceScreenState::download()
{
    doDownload();
}

QCoro::Task<> EvidenceScreenState::doDownload()
{
    const auto loaded = evidence();
    const ScreenContext context = ScreenContext::current();
    // This check comes before the texts are cleared, so an ignored call leaves the message of the
    // previous save standing.
    if (!loaded || !context.isValid() || m_actions->busy()) co_return;
    m_savedText.clear();
    m_saveError.clear();
    // Announced before the save starts, so the old message disappears while the new save is
    // running.
    Q_EMIT saveChanged();

    QPointer<EvidenceScreenState> self(this);
    CsvSaver *saver = &context.csvSaver();
    const MenteeEvidence shown = *loaded;
    const QString name = fileNameOf(shown);
    // The action captures values and the saver pointer but not this object, so building the CSV
    // never touches a page that has gone away.
    auto task = m_actions->run<QString>(
        [saver, shown, name]() -> QCoro::Task<QString> {
            // Built from what the page shows, so the file holds exactly that.
            const QString csv = evidenceCsv(shown);
            auto save = saver->save(name, csv);
            co_return co_await std::move(save);
        },
        { .quietFailure = true });
    const std::optional<QString> saved = co_await std::move(task);
    // The page may have been destroyed during the wait; no member may be touched before this
    // check.
    if (!self) co_return;
    // Both texts were cleared above, so exactly one branch fills its text and the panel cannot
    // show a success and a failure together.
    if (saved)
        m_savedText = *saved;
    else
        m_saveError = FileCsvSaver::failureText();
    Q_EMIT saveChanged();
}
