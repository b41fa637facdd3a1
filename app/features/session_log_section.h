// The session record card's state: loads a completed session's log (and, for its mentor, the
// programme's outcomes), says what the viewer's role and the record's state call for, opens
// the editor sheet and runs the mentee's confirmation.
#pragma once

#include "enum_table.h"
#include "features/editor_sheet.h"
#include "models_programme.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// Who looks at the record: the session's mentor, its mentee, or an administrator.
enum class SessionLogViewer { mentor, mentee, admin };

template<> struct EnumTable<SessionLogViewer>
{
    static constexpr std::string_view typeName = "SessionLogViewer";
    static constexpr std::array<EnumEntry<SessionLogViewer>, 3> entries { {
        { SessionLogViewer::mentor, "mentor", "mentor" },
        { SessionLogViewer::mentee, "mentee", "mentee" },
        { SessionLogViewer::admin, "admin", "admin" },
    } };
};

// What the card loads: the record, none while nobody wrote one, and the programme's active
// outcomes, empty unless loaded for the mentor.
struct SessionLogData
{
    std::optional<SessionLog> log;
    QList<CohortOutcome> outcomes;
};

// What the editor starts from.
struct SessionLogEditorInput
{
    QString sessionId;
    std::optional<SessionLog> log;
    QList<CohortOutcome> outcomes;
};

class SessionLogSectionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sessionId READ sessionId WRITE setSessionId NOTIFY inputChanged)
    // The session's programme: null, undefined or an empty text for none.
    Q_PROPERTY(QVariant cohortId READ cohortIdValue WRITE setCohortIdValue NOTIFY inputChanged)
    // "mentor", "mentee" or "admin".
    Q_PROPERTY(QString viewer READ viewerName WRITE setViewerName NOTIFY inputChanged)
    // First names.
    Q_PROPERTY(QString mentorName READ mentorName WRITE setMentorName NOTIFY inputChanged)
    Q_PROPERTY(QString menteeName READ menteeName WRITE setMenteeName NOTIFY inputChanged)
    // The editor in its sheet: the QML sets its component, the editor reads its input.
    Q_PROPERTY(EditorSheet *editor READ editor CONSTANT)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    // The mentee's confirmation: busy while it (and the reload after it) runs.
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)

    Q_PROPERTY(bool hasLog READ hasLog NOTIFY recordChanged)
    // Without a record: the sentence, and whether the mentor's button stands beside it.
    Q_PROPERTY(QString introText READ introText NOTIFY inputChanged)
    Q_PROPERTY(bool canRecord READ canRecord NOTIFY recordChanged)
    // With a record.
    Q_PROPERTY(QString summary READ summary NOTIFY recordChanged)
    Q_PROPERTY(QStringList outcomeTitles READ outcomeTitles NOTIFY recordChanged)
    Q_PROPERTY(bool confirmed READ confirmed NOTIFY recordChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY recordChanged)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY recordChanged)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY recordChanged)
    // The mentor's sentence under a confirmed record; empty otherwise.
    Q_PROPERTY(QString lockText READ lockText NOTIFY recordChanged)

    Q_PROPERTY(QString recordLabel READ recordLabel CONSTANT)
    Q_PROPERTY(QString editLabel READ editLabel CONSTANT)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)

public:
    explicit SessionLogSectionState(QObject *parent = nullptr);

    QString sessionId() const { return m_sessionId; }
    void setSessionId(const QString &id);
    std::optional<QString> cohortId() const { return m_cohortId; }
    void setCohortId(const std::optional<QString> &id);
    QVariant cohortIdValue() const;
    void setCohortIdValue(const QVariant &value);
    SessionLogViewer viewer() const { return m_viewer; }
    void setViewer(SessionLogViewer viewer);
    QString viewerName() const { return enumName(m_viewer); }
    void setViewerName(const QString &name);
    QString mentorName() const { return m_mentorName; }
    void setMentorName(const QString &name);
    QString menteeName() const { return m_menteeName; }
    void setMenteeName(const QString &name);
    EditorSheet *editor() const { return m_editor; }
    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }

    // The loaded record; none before the first load and while no record exists.
    std::optional<SessionLog> log() const;
    QList<CohortOutcome> outcomes() const;

    bool hasLog() const { return log().has_value(); }
    QString introText() const;
    bool canRecord() const;
    QString summary() const;
    QStringList outcomeTitles() const;
    bool confirmed() const;
    QString statusText() const;
    bool canEdit() const;
    bool canConfirm() const;
    QString lockText() const;

    static QString recordLabel() { return QStringLiteral("Record session log"); }
    static QString editLabel() { return QStringLiteral("Edit log"); }
    static QString confirmLabel() { return QStringLiteral("Confirm this record is accurate"); }

    // The sentence without a record, and the status line of a record, for this viewer.
    static QString introFor(
        SessionLogViewer viewer, const QString &mentorName, const QString &menteeName);
    static QString statusFor(SessionLogViewer viewer, const SessionLog &log,
        const QString &mentorName, const QString &menteeName);

    // Opens the editor in a sheet; after a save, says so and reloads. Completes when done.
    Q_INVOKABLE void edit();
    QCoro::Task<> doEdit();
    // The mentee's confirmation; ignored while one is under way.
    Q_INVOKABLE void confirm();
    QCoro::Task<> doConfirm();

Q_SIGNALS:
    void inputChanged();
    // What the card says of the loaded record: after each load and each change of input.
    void recordChanged();

private:
    QString m_sessionId;
    std::optional<QString> m_cohortId;
    SessionLogViewer m_viewer = SessionLogViewer::mentee;
    QString m_mentorName;
    QString m_menteeName;
    AsyncViewState *m_view;
    ActionRunner *m_actions;
    EditorSheet *m_editor;
};
