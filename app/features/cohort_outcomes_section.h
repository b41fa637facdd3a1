// The state of a programme's outcomes list: loads every outcome (archived ones included),
// says which row buttons can act, and adds, edits, archives, restores and reorders them.
#pragma once

#include "features/editor_sheet.h"
#include "features/outcome_model.h"
#include "models_programme.h"
#include "screen_state/action_runner.h"
#include "screen_state/async_view.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the outcome editor starts from: the programme, and the outcome when editing one.
struct OutcomeEditorInput
{
    QString cohortId;
    std::optional<CohortOutcome> outcome;
};

class CohortOutcomesSectionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString cohortId READ cohortId WRITE setCohortId NOTIFY cohortIdChanged)
    // The editor in its sheet: the QML sets its component, the editor reads its input.
    Q_PROPERTY(EditorSheet *editor READ editor CONSTANT)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    // Busy while an archive, restore or move is in flight; every button is disabled then.
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY rowsChanged)
    // The rows, in the backend's order.
    Q_PROPERTY(OutcomeModel *rows READ rowModel CONSTANT)

    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString emptyMessage READ emptyMessage CONSTANT)
    Q_PROPERTY(QString addLabel READ addLabel CONSTANT)
    Q_PROPERTY(QString archivedLabel READ archivedLabel CONSTANT)

public:
    explicit CohortOutcomesSectionState(QObject *parent = nullptr);

    QString cohortId() const { return m_cohortId; }
    void setCohortId(const QString &id);
    EditorSheet *editor() const { return m_editor; }
    AsyncViewState *view() const { return m_view; }
    ActionRunner *actions() const { return m_actions; }

    // The loaded outcomes; empty before the first load.
    QList<CohortOutcome> outcomes() const;
    QList<OutcomeRow> rows() const { return m_rows->rows(); }
    OutcomeModel *rowModel() const { return m_rows; }
    bool isEmpty() const { return outcomes().isEmpty(); }

    static QString emptyTitle() { return QStringLiteral("No outcomes yet"); }
    static QString emptyMessage()
    {
        return QStringLiteral("Add what this programme wants mentees to achieve. Mentors tick "
                              "them off in session logs.");
    }
    static QString addLabel() { return QStringLiteral("Add outcome"); }
    static QString archivedLabel() { return QStringLiteral("Archived"); }

    // An empty id adds a new outcome; otherwise the loaded outcome with that id is edited.
    // setActive and move are ignored while another change is in flight.
    Q_INVOKABLE void edit(const QString &outcomeId = QString());
    QCoro::Task<> doEdit(QString outcomeId = QString());
    Q_INVOKABLE void setActive(const QString &outcomeId, bool isActive);
    QCoro::Task<> doSetActive(QString outcomeId, bool isActive);
    Q_INVOKABLE void move(const QString &outcomeId, int direction);
    QCoro::Task<> doMove(QString outcomeId, int direction);

Q_SIGNALS:
    void cohortIdChanged();
    void rowsChanged();

private:
    std::optional<CohortOutcome> findOutcome(const QString &outcomeId) const;
    // The rows of the loaded outcomes as the buttons stand now; busy disables them all.
    QList<OutcomeRow> rowsNow() const;
    void refreshRows();

    QString m_cohortId;
    AsyncViewState *m_view;
    ActionRunner *m_actions;
    EditorSheet *m_editor;
    OutcomeModel *m_rows;
};
