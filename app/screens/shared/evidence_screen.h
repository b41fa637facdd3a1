// One mentee's evidence of mentoring in one programme: the totals, each outcome's coverage,
// every session with its record and sign-offs, and saving it all as the evidence CSV.
#pragma once

#include "models_evidence.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"
#include "screen_state/record_model.h"
#include "screens/shared/evidence_outcome_model.h"
#include "screens/shared/evidence_session_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class EvidenceScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The route's ids.
    Q_PROPERTY(QString cohortId READ cohortId WRITE setCohortId NOTIFY idsChanged)
    Q_PROPERTY(QString menteeId READ menteeId WRITE setMenteeId NOTIFY idsChanged)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    // Mentor "/mentees", mentee "/profile", administrator "/organisations".
    Q_PROPERTY(QString backPath READ backPath NOTIFY backPathChanged)

    // The header card.
    Q_PROPERTY(QString menteeName READ menteeName NOTIFY headerChanged)
    Q_PROPERTY(QString cohortLine READ cohortLine NOTIFY headerChanged)
    // "" when the evidence lists no mentor.
    Q_PROPERTY(QString mentorLine READ mentorLine NOTIFY headerChanged)
    Q_PROPERTY(QString generatedLine READ generatedLine NOTIFY headerChanged)
    Q_PROPERTY(QString completedValue READ completedValue NOTIFY headerChanged)
    Q_PROPERTY(QString loggedValue READ loggedValue NOTIFY headerChanged)
    Q_PROPERTY(QString confirmedValue READ confirmedValue NOTIFY headerChanged)
    Q_PROPERTY(QString confirmedLabel READ confirmedLabel NOTIFY headerChanged)
    Q_PROPERTY(QString hoursValue READ hoursValue NOTIFY headerChanged)

    Q_PROPERTY(EvidenceOutcomeModel *outcomes READ outcomes CONSTANT)
    Q_PROPERTY(int outcomeCount READ outcomeCount NOTIFY countsChanged)
    Q_PROPERTY(EvidenceSessionModel *sessions READ sessions CONSTANT)
    Q_PROPERTY(int sessionCount READ sessionCount NOTIFY countsChanged)

    // The download panel; the runner is busy while a save runs.
    Q_PROPERTY(QString fileName READ fileName NOTIFY headerChanged)
    // What the saver answered for the last save ("Saved to ..."), "" otherwise.
    Q_PROPERTY(QString savedText READ savedText NOTIFY saveChanged)
    // The last save's failure, "" otherwise.
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveChanged)

public:
    explicit EvidenceScreenState(QObject *parent = nullptr);

    // A name as it goes into a file name: lower case, every run of characters outside a-z
    // and 0-9 made one "-", none at either end, at most kSlugLimit characters.
    static QString slug(const QString &text);
    static constexpr int kSlugLimit = 80;
    // "evidence-<mentee slug>-<programme slug>.csv".
    static QString fileNameOf(const MenteeEvidence &evidence);
    static EvidenceSessionItem sessionOf(const EvidenceSession &session, const QString &shortName);
    static EvidenceOutcomeItem outcomeOf(const EvidenceOutcome &outcome);

    QString cohortId() const { return m_cohortId; }
    void setCohortId(const QString &id);
    QString menteeId() const { return m_menteeId; }
    void setMenteeId(const QString &id);
    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }
    QString backPath() const;

    std::optional<MenteeEvidence> evidence() const;

    QString menteeName() const;
    QString cohortLine() const;
    QString mentorLine() const;
    QString generatedLine() const;
    QString completedValue() const;
    QString loggedValue() const;
    QString confirmedValue() const;
    QString confirmedLabel() const;
    QString hoursValue() const;
    EvidenceOutcomeModel *outcomes() const { return m_outcomes; }
    int outcomeCount() const { return m_outcomes->rowCount(); }
    EvidenceSessionModel *sessions() const { return m_sessions; }
    int sessionCount() const { return m_sessions->rowCount(); }

    QString fileName() const;
    QString savedText() const { return m_savedText; }
    QString saveError() const { return m_saveError; }

    // Saves the evidence shown as the evidence CSV through the CSV saver; the panel then
    // holds the saver's answer or the failure. Ignored while a save runs.
    Q_INVOKABLE void download();
    QCoro::Task<> doDownload();

Q_SIGNALS:
    void idsChanged();
    void backPathChanged();
    // The header card and the file name, after each load.
    void headerChanged();
    void countsChanged();
    void saveChanged();

private:
    void refill();

    QString m_cohortId;
    QString m_menteeId;
    AsyncViewState *m_view;
    ActionRunner *m_actions;
    EvidenceOutcomeModel *m_outcomes;
    EvidenceSessionModel *m_sessions;
    QString m_savedText;
    QString m_saveError;
};
