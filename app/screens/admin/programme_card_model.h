// An organisation's programmes as its page's cards show them: name, description and the member and
// match counts.
#pragma once

#include "models_programme.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class ProgrammeCardModel : public RecordModel<CohortSummary>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the organisation page's state")

public:
    enum Role {
        CohortIdRole = Qt::UserRole + 1,
        NameRole,
        DescriptionRole,
        MembersTextRole,
        MatchesTextRole,
        AccessibleLabelRole,
    };
    using RecordModel<CohortSummary>::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "1 member" / "<n> members", "1 match" / "<n> matches".
    static QString membersText(qint64 count);
    static QString matchesText(qint64 count);

protected:
    QString keyOf(const CohortSummary &summary) const override { return summary.cohort.id; }
};
