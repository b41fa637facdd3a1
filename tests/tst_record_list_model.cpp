// The list models' base: a new list is applied row by row, so rows that stay keep their
// place in the view (and their delegates) and nothing resets.
#include "components/record_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// The id says which row this is; the value is what may change while the row stays the same row.
struct Row
{
    QString id;
    int value = 0;
};

class RowModel : public RecordListModel<Row>
{
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        // QAbstractItemModelTester also asks with invalid indexes and with other roles, and at()
        // must not be reached with row -1.
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        return at(index.row()).id;
    }

protected:
    QString keyOf(const Row &row) const override { return row.id; }
};

// One row for each character, so "abc" gives the ids a, b and c, all with value 0. A letter used
// twice would give two rows with one key; the lists below have none.
QList<Row> rowsOf(const QString &ids)
{
    QList<Row> rows;
    for (const QChar id : ids)
        rows.append({ QString(id), 0 });
    return rows;
}

// The reverse of rowsOf(), so a model's order can be compared with the text it was made from.
QString idsOf(const RowModel &model)
{
    QString ids;
    for (const Row &row : model.rows())
        ids += row.id;
    return ids;
}

} // namespace

class RecordListModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newListIsAppliedRowByRow_data();
    void newListIsAppliedRowByRow();
    void keptRowTakesTheNewValues();
};

// The numbers count signals, not rows: emptying "abc" has to give three removals of one row each,
// and a single signal for the whole range would fail.
void RecordListModelTest::newListIsAppliedRowByRow_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("moved");
    QTest::newRow("first fill") << "" << "abc" << 3 << 0 << 0;
    QTest::newRow("same list") << "abc" << "abc" << 0 << 0 << 0;
    QTest::newRow("one added at the top") << "abc" << "xabc" << 1 << 0 << 0;
    QTest::newRow("one added at the end") << "abc" << "abcx" << 1 << 0 << 0;
    QTest::newRow("one removed inside") << "abc" << "ac" << 0 << 1 << 0;
    QTest::newRow("emptied") << "abc" << "" << 0 << 3 << 0;
    // Taking c to the front is one move; taking a and b behind it would be two.
    QTest::newRow("last moved first") << "abc" << "cab" << 0 << 0 << 1;
    // Rows a and c leave, which makes two removals and "bd". Moving d before b gives "db", and
    // inserting x between them gives "dxb".
    QTest::newRow("mixed") << "abcd" << "dxb" << 1 << 2 << 1;
}

void RecordListModelTest::newListIsAppliedRowByRow()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, inserted);
    QFETCH(int, removed);
    QFETCH(int, moved);
    RowModel model;
    // Filled before the spies exist, so only the change from before to after is counted.
    model.setRows(rowsOf(before));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);

    model.setRows(rowsOf(after));

    QCOMPARE(idsOf(model), after);
    QCOMPARE(model.rowCount(), after.size());
    QCOMPARE(resets.count(), 0);
    QCOMPARE(inserts.count(), inserted);
    QCOMPARE(removes.count(), removed);
    QCOMPARE(moves.count(), moved);
}

void RecordListModelTest::keptRowTakesTheNewValues()
{
    RowModel model;
    model.setRows({ { QStringLiteral("a"), 1 }, { QStringLiteral("b"), 1 } });
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    model.setRows({ { QStringLiteral("a"), 1 }, { QStringLiteral("b"), 2 } });
    QCOMPARE(model.at(1).value, 2);
    // Only asks for some change signal, since how many are sent is left open.
    QVERIFY(!changes.isEmpty());

    model.replaceAt(0, { QStringLiteral("a"), 5 });
    QCOMPARE(model.at(0).value, 5);
    // The first argument of dataChanged is the top left index. The last signal is read because the
    // setRows() above has already left entries in the spy.
    QCOMPARE(changes.last().at(0).value<QModelIndex>().row(), 0);
    QCOMPARE(model.rowOf(QStringLiteral("b")), 1);
    QCOMPARE(model.rowOf(QStringLiteral("z")), -1);
}

QTEST_GUILESS_MAIN(RecordListModelTest)
#include "tst_record_list_model.moc"
