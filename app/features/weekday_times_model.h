// Weekly times by weekday as the profile pages list them: "Mon" and that day's times as texts
// ("09:00–10:00"), both as a list (for chips) and joined into one line.
#pragma once

#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

struct WeekdayTimes
{
    QString day;
    QStringList times;
};

class WeekdayTimesModel : public RecordModel<WeekdayTimes>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a profile page's state")

public:
    // `timesText`: the times joined by ", ".
    enum Role { DayRole = Qt::UserRole + 1, TimesRole, TimesTextRole };

    using RecordModel<WeekdayTimes>::RecordModel;

    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex &index, int role) const override;

protected:
    QString keyOf(const WeekdayTimes &row) const override { return row.day; }
};
