// The state of a programme's needs-attention list: the mentees the backend names, each with
// the reasons, the last session's SAST date and the mentor, and the way to their evidence.
#pragma once

#include "models_reports.h"
#include "screen_state/async_view.h"
#include "screen_state/record_model.h"
#include "screens/admin/at_risk_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class NeedsAttentionSectionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString cohortId READ cohortId WRITE setCohortId NOTIFY cohortIdChanged)
    Q_PROPERTY(AsyncViewState *view READ view CONSTANT)
    Q_PROPERTY(AtRiskModel *mentees READ mentees CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY listChanged)

public:
    explicit NeedsAttentionSectionState(QObject *parent = nullptr);

    QString cohortId() const { return m_cohortId; }
    void setCohortId(const QString &id);
    AsyncViewState *view() const { return m_view; }
    AtRiskModel *mentees() const { return m_mentees; }
    int count() const { return m_mentees->rowCount(); }

    // Pushes the mentee's evidence in this programme.
    Q_INVOKABLE void openEvidence(const QString &menteeId);

Q_SIGNALS:
    void cohortIdChanged();
    void listChanged();

private:
    QString m_cohortId;
    AsyncViewState *m_view;
    AtRiskModel *m_mentees;
};
