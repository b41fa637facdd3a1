// The quiet table's column description and the widths of its cells, for QML as the
// `CalmTableLayout` singleton.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One column. In QML a column is a plain object {label, flex, width, endAligned}; flex
// defaults to 1, a missing width means none, endAligned defaults to false.
struct CalmColumn
{
    QString label;
    int flex = 1;
    std::optional<double> width; // fixed width in logical pixels; wins over flex
    bool endAligned = false;

    static CalmColumn fromVariant(const QVariant &value);
    // The header shows labels upper-cased.
    QString headerLabel() const { return label.toUpper(); }
};

// Space between two cells of a line.
inline constexpr double kCalmCellGap = 16;

// The width of each cell in a line whose content is lineWidth wide: a fixed width as it is,
// and what the fixed widths and the gaps leave shared among the other columns by flex.
QList<double> calmCellWidths(const QList<CalmColumn> &columns, double lineWidth);

class CalmTableLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The columns as the table draws them: {label, headerLabel, flex, width (undefined
    // when none), endAligned}.
    Q_INVOKABLE QVariantList columns(const QVariantList &columns) const;
    Q_INVOKABLE QVariantList cellWidths(const QVariantList &columns, double lineWidth) const;

    static QList<CalmColumn> columnsOf(const QVariantList &columns);
};
