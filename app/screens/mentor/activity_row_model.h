// The progress page's activity panel as QML shows it.
#pragma once

#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A label over its value in the activity panel.
struct ActivityRow
{
    QString key;
    QString iconName;
    QString label;
    QString value;
};

class ActivityRowModel : public RecordModel<ActivityRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by the mentee progress page")

public:
    enum Role { IconRole = Qt::UserRole + 1, LabelRole, ValueRole };
    using RecordModel::RecordModel;
    // "iconName", "label", "value".
    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const ActivityRow &row) const override { return row.key; }
};
