// A programme's matches as its page lists them: mentee and mentor, and the mentor's role line.
#pragma once

#include "models_programme.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class CohortMatchModel : public RecordModel<CohortAssignmentView>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the programme page's state")

public:
    enum Role {
        AssignmentIdRole = Qt::UserRole + 1,
        MenteeIdRole,
        MenteeInitialsRole,
        TitleRole,
        SubtitleRole,
    };
    using RecordModel<CohortAssignmentView>::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const CohortAssignmentView &match) const override { return match.assignment.id; }
};
