// The outcome chips of the session record's editor: one row per choice, with whether it is
// picked.
#pragma once

#include "features/session_log_choice.h"
#include "screen_state/record_model.h"

#include <QSet>
#include <QtQml/qqmlregistration.h>

class SessionLogChoiceModel : public RecordModel<SessionLogChoice>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the session record's editor")

public:
    enum Role {
        OutcomeIdRole = Qt::UserRole + 1,
        TitleRole,
        LabelRole,
        ArchivedRole,
        SelectedRole
    };

    using RecordModel::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Marks the choice picked or not; its chip changes in place.
    void setPicked(const QString &outcomeId, bool picked);
    void setAllPicked(const QStringList &outcomeIds);

protected:
    QString keyOf(const SessionLogChoice &choice) const override { return choice.id; }

private:
    QSet<QString> m_picked;
};
