// The bars of a horizontal bar chart: each bar's label, count, optional icon and colour key,
// and its share of the largest count, which fills its track.
#pragma once

#include "screen_state/record_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

struct BarDatum
{
    QString key;
    QString label;
    qint64 value = 0;
    // "" for a bar without an icon.
    QString iconName;
    // A session status's declared name whose tone colours the bar, or "" for the chart's own
    // colour.
    QString status;
};

class BarChartModel : public RecordModel<BarDatum>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filled by a screen's state")
    // The largest count; 0 when there are no bars or every count is 0 (the chart then says
    // its empty text instead).
    Q_PROPERTY(qint64 largest READ largest NOTIFY largestChanged)

public:
    enum Role {
        LabelRole = Qt::UserRole + 1,
        ValueTextRole,
        // value / largest, 0 when the largest is 0.
        FractionRole,
        IconNameRole,
        StatusRole,
        // "<label>: <value>".
        AccessibleLabelRole,
    };

    using RecordModel<BarDatum>::RecordModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setBars(const QList<BarDatum> &bars);
    qint64 largest() const { return m_largest; }

Q_SIGNALS:
    void largestChanged();

protected:
    QString keyOf(const BarDatum &bar) const override { return bar.key; }

private:
    qint64 m_largest = 0;
};
