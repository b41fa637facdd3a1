// Short lines each led by an icon, as a page lists them: the steps after a registration that
// waits for review, the facts in a mentor's header. Each text appears once in a list.
#pragma once

#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct IconText
{
    QString iconName;
    QString text;
};

class IconTextModel : public RecordModel<IconText>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a state")

public:
    enum Role { IconNameRole = Qt::UserRole + 1, TextRole };

    using RecordModel<IconText>::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const IconText &line) const override { return line.text; }
};
