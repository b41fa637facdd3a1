// Programmes by id and name, as the profile page lists them.
#pragma once

#include "models_programme.h"
#include "screen_state/record_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class ProfileCohortModel : public RecordModel<Cohort>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a screen's state")
public:
    // Starts above Qt::UserRole because the lower numbers belong to Qt's own roles.
    enum Role { CohortIdRole = Qt::UserRole + 1, NameRole };
    using RecordModel::RecordModel;
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    // Keyed by id, so two programmes with the same name stay apart and a renamed one keeps its
    // key.
    QString keyOf(const Cohort &cohort) const override { return cohort.id; }
};
