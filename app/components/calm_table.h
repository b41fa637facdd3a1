// The quiet table's columns and the widths of its cells (`CalmColumn`, `CalmColumnSet`), the
// number of rows its model holds (`CalmRowCount`), the part of a long table that shows
// (`VisiblePart`) and the order of its made rows (`CalmRowOrder`), for QML.
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlListProperty>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>
#include <optional>
#include <vector>

class QQuickWindow;

// How a column takes its share of a line.
struct CalmColumnSize
{
    int flex = 1;
    std::optional<double> width; // fixed width in logical pixels; wins over flex

    bool operator==(const CalmColumnSize &other) const = default;
};

// One column of a CalmTable, declared in its `columns` list:
//     columns: [CalmColumn { label: "When"; flex: 3; role: "whenText" },
//               CalmColumn { label: "Status"; width: 136; delegate: statusCell }]
// flex defaults to 1 (a negative one counts as 0); without a width (or with a negative or
// unset one) the column takes its share by flex; endAligned defaults to false. A cell shows
// its row's value of `role` as a text, or, with a delegate, an object made from it for the
// row (see CalmTable.qml).
class CalmColumn : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY changed)
    // The header shows labels upper-cased.
    Q_PROPERTY(QString headerLabel READ headerLabel NOTIFY changed)
    Q_PROPERTY(int flex READ flex WRITE setFlex NOTIFY changed)
    // -1 while the column has no fixed width.
    Q_PROPERTY(double width READ width WRITE setWidth RESET resetWidth NOTIFY changed)
    Q_PROPERTY(bool endAligned READ endAligned WRITE setEndAligned NOTIFY changed)
    // The name of the model role a text cell shows.
    Q_PROPERTY(QString role READ role WRITE setRole NOTIFY changed)
    // Made for each row instead of a text; it declares `required property var model`.
    Q_PROPERTY(QQmlComponent *delegate READ delegate WRITE setDelegate NOTIFY changed)

public:
    using QObject::QObject;

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    QString headerLabel() const { return m_label.toUpper(); }
    int flex() const { return m_size.flex; }
    void setFlex(int flex);
    double width() const { return m_size.width.value_or(-1); }
    void setWidth(double width);
    void resetWidth();
    bool endAligned() const { return m_endAligned; }
    void setEndAligned(bool endAligned);
    QString role() const { return m_role; }
    void setRole(const QString &role);
    QQmlComponent *delegate() const { return m_delegate; }
    void setDelegate(QQmlComponent *delegate);

    const CalmColumnSize &size() const { return m_size; }

Q_SIGNALS:
    void changed();

private:
    QString m_label;
    CalmColumnSize m_size;
    bool m_endAligned = false;
    QString m_role;
    QPointer<QQmlComponent> m_delegate;
};

// Space between two cells of a line.
inline constexpr double kCalmCellGap = 16;

// The width of each cell in a line whose content is lineWidth wide: a fixed width as it is,
// and what the fixed widths and the gaps leave shared among the other columns by flex.
QList<double> calmCellWidths(const QList<CalmColumnSize> &columns, double lineWidth);

// The columns of one CalmTable (its `columns` list) and the widths they give its cells.
class CalmColumnSet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlListProperty<CalmColumn> columns READ columns NOTIFY changed)
    // How many columns there are; notified whenever the list or one of its columns changes.
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    using QObject::QObject;

    QQmlListProperty<CalmColumn> columns();
    int count() const { return int(m_columns.size()); }
    QList<CalmColumnSize> sizes() const;
    Q_INVOKABLE QList<double> cellWidths(double lineWidth) const;

    void append(CalmColumn *column);
    void clear();

Q_SIGNALS:
    void changed();

private:
    static void append(QQmlListProperty<CalmColumn> *list, CalmColumn *column);
    static qsizetype count(QQmlListProperty<CalmColumn> *list);
    static CalmColumn *at(QQmlListProperty<CalmColumn> *list, qsizetype index);
    static void clear(QQmlListProperty<CalmColumn> *list);

    QList<QPointer<CalmColumn>> m_columns;
};

// How many rows a table's list model holds, followed as rows come and go.
//     CalmRowCount { id: rows; model: table.model }   // rows.count
class CalmRowCount : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Anything but a QAbstractItemModel (null included) holds no rows.
    Q_PROPERTY(QObject *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QObject::QObject;

    QObject *model() const { return m_object; }
    void setModel(QObject *model);
    int count() const { return m_count; }
    // The rows of that model now, for a binding that may run before `model` is given.
    Q_INVOKABLE static int rowsOf(QObject *model);

Q_SIGNALS:
    void modelChanged();
    void countChanged();

private:
    void recount();

    QPointer<QObject> m_object;
    QPointer<QAbstractItemModel> m_model;
    std::vector<QMetaObject::Connection> m_connections;
    int m_count = 0;
};

// The vertical stretch of an item that shows: the part of it inside the window and inside
// every Flickable whose content holds it, in the item's own coordinates. It follows the item
// wherever it goes: it watches the item's ancestors, so a scroller that scrolls or resizes, a
// column that moves the item, a new parent (a page that places its sections once they are
// made) or a new window are seen at once, whenever they happen.
//     VisiblePart { id: shown; item: frame }   // shown.top, shown.height, shown.flickable
class VisiblePart : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Null: nothing is watched (top and height 0).
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
    // The nearest Flickable whose content holds the item, if any.
    Q_PROPERTY(QQuickItem *flickable READ flickable NOTIFY flickableChanged)
    // Where the shown stretch begins, from the item's top (negative when it begins above it),
    // and how tall it is; 0 tall while the item is in no window.
    Q_PROPERTY(double top READ top NOTIFY spanChanged)
    Q_PROPERTY(double height READ height NOTIFY spanChanged)

public:
    using QObject::QObject;

    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    QQuickItem *flickable() const { return m_flickable; }
    double top() const { return m_top; }
    double height() const { return m_height; }

Q_SIGNALS:
    void itemChanged();
    void flickableChanged();
    void spanChanged();

private:
    // One of the item's ancestors (or the item itself), watched for moves and a new parent.
    struct Link
    {
        QPointer<QQuickItem> item;
        bool viewport = false; // a Flickable whose content holds the links below it
        std::vector<QMetaObject::Connection> connections;
    };

    // Drops the links from `from` up, then links the ancestors from `parent` up.
    void relink(std::size_t from, QQuickItem *parent);
    void parentChangedAt(QQuickItem *link);
    void watchWindow();
    void measure();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickItem> m_flickable;
    // From the item up to the root of its tree.
    std::vector<Link> m_links;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowHeight;
    QMetaObject::Connection m_itemWindow;
    double m_top = 0;
    double m_height = 0;
};

// Keeps the made rows of a long table in the order of their `index` among their siblings. A
// list adds each row it makes after the others, so after a scroll the rows made again would
// come last, and Tab from above the table would enter it at a row further down.
class CalmRowOrder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Moves the row among its siblings of the same name to its place by index.
    Q_INVOKABLE void place(QQuickItem *row) const;
};
