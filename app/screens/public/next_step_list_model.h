// The rows of "What happens next" after a registration that waits for review: an icon name
// and a sentence each.
#pragma once

#include "components/record_list_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct NextStep
{
    QString iconName;
    QString text;
};

class NextStepListModel : public RecordListModel<NextStep>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a state")

public:
    enum Role { IconNameRole = Qt::UserRole + 1, TextRole };

    using RecordListModel<NextStep>::RecordListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const NextStep &step) const override { return step.text; }
};
