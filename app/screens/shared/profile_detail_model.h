// The profile page's details card as QML shows it.
#pragma once

#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One labelled value of the details card.
struct ProfileDetail
{
    QString iconName;
    QString label;
    QString value;
};

class ProfileDetailModel : public RecordModel<ProfileDetail>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the profile page")
public:
    enum Role { IconNameRole = Qt::UserRole + 1, LabelRole, ValueRole };
    using RecordModel::RecordModel;
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const ProfileDetail &row) const override { return row.label; }
};
