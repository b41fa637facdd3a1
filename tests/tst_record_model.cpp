// The list models' base: a new list is applied row by row, so rows that stay keep their
// place in the view (and their delegates) and nothing resets.
#include "screen_state/keyed_submodels.h"
#include "screen_state/record_model.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Tests that compare only order leave the value at 0; keptRowTakesTheNewValues() changes it under
// the same id.
struct Row
{
    QString id;
    int value = 0;
};

class RowModel : public RecordModel<Row>
{
public:
    using RecordModel<Row>::RecordModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        return at(index.row()).id;
    }

protected:
    // Rows of the old and the new list are matched by this key, so a changed value alone does not
    // make a row a new one.
    QString keyOf(const Row &row) const override { return row.id; }
};

QList<Row> rowsOf(const QString &ids)
{
    QList<Row> rows;
    for (const QChar id : ids)
        rows.append({ QString(id), 0 });
    return rows;
}

QString idsOf(const RowModel &model)
{
    QString ids;
    for (const Row &row : model.rows())
        ids += row.id;
    return ids;
}

// A row with rows of its own, each group shown with a model of its own.
struct Group
{
    QString id;
    QList<Row> rows;
};

// Pairs a list of groups with one RowModel for each group, looked up by the group's id.
class GroupModel : public RecordModel<Group>
{
public:
    // Nothing here reads a group through a role; the test goes through at() and submodels.
    QVariant data(const QModelIndex &, int) const override { return {}; }
    // The update gets the groups, how to find a group's key, how to find its rows, and the step
    // that changes this model's own list. That step is handed over, not run before or after, so
    // that new groups have their models filled by the time rowsInserted goes out. It captures by
    // reference and so must run before this method returns.
    void setGroups(const QList<Group> &groups)
    {
        submodels.update(
            groups, [this](const Group &group) { return keyOf(group); },
            [](const Group &group) { return group.rows; }, [&] { setRows(groups); });
    }
    // Passing this makes the group model the QObject parent of the row models, which the test
    // checks with parent().
    KeyedSubmodels<RowModel> submodels { this };

protected:
    QString keyOf(const Group &group) const override { return group.id; }
};

} // namespace

class RecordModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newListIsAppliedRowByRow_data();
    void newListIsAppliedRowByRow();
    void keptRowTakesTheNewValues();
    void eachRowKeepsItsOwnModelWhileListed();
};

// Each number is how many times a signal is sent. "first fill" expects three insertions for three
// rows, so rows go in one at a time.
void RecordModelTest::newListIsAppliedRowByRow_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("moved");
    QTest::newRow("first fill") << ""
                                << "abc" << 3 << 0 << 0;
    QTest::newRow("same list") << "abc"
                               << "abc" << 0 << 0 << 0;
    QTest::newRow("one added at the top") << "abc"
                                          << "xabc" << 1 << 0 << 0;
    QTest::newRow("one added at the end") << "abc"
                                          << "abcx" << 1 << 0 << 0;
    QTest::newRow("one removed inside") << "abc"
                                        << "ac" << 0 << 1 << 0;
    QTest::newRow("emptied") << "abc"
                             << "" << 0 << 3 << 0;
    QTest::newRow("last moved first") << "abc"
                                      << "cab" << 0 << 0 << 1;
    // From "abcd" the rows a and c go, d passes b, and x comes in between: two removals, one move,
    // one insertion.
    QTest::newRow("mixed") << "abcd"
                           << "dxb" << 1 << 2 << 1;
}

void RecordModelTest::newListIsAppliedRowByRow()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, inserted);
    QFETCH(int, removed);
    QFETCH(int, moved);
    RowModel model;
    model.setRows(rowsOf(before));
    // Attached after the first fill, the tester follows the second setRows() and reports a broken
    // model contract as a failure of this test.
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

void RecordModelTest::keptRowTakesTheNewValues()
{
    RowModel model;
    model.setRows({ { QStringLiteral("a"), 1 }, { QStringLiteral("b"), 1 } });
    // Created after the first fill, so that the insertions there cannot be taken for changes.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    model.setRows({ { QStringLiteral("a"), 1 }, { QStringLiteral("b"), 2 } });
    QCOMPARE(model.at(1).value, 2);
    QVERIFY(!changes.isEmpty());

    model.replaceAt(0, { QStringLiteral("a"), 5 });
    QCOMPARE(model.at(0).value, 5);
    QCOMPARE(changes.last().at(0).value<QModelIndex>().row(), 0);
    QCOMPARE(model.rowOf(QStringLiteral("b")), 1);
    // An unknown key gives -1, not row 0, which is a real row.
    QCOMPARE(model.rowOf(QStringLiteral("z")), -1);
}

void RecordModelTest::eachRowKeepsItsOwnModelWhileListed()
{
    GroupModel model;
    // A delegate made for a new row finds the row's model already filled.
    QStringList seenOnInsert;
    // Connected before the first setGroups(), because the test is about what a listener finds
    // during the insertion itself.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
        [&](const QModelIndex &, int first, int last) {
            for (int row = first; row <= last; ++row) {
                RowModel *rows = model.submodels.of(model.at(row).id);
                // A model that is not there yet is noted as "none", so a wrong order shows in the
                // comparison and not as a crash.
                seenOnInsert.append(rows ? idsOf(*rows) : QStringLiteral("none"));
            }
        });
    model.setGroups({ { QStringLiteral("g1"), rowsOf(QStringLiteral("ab")) },
        { QStringLiteral("g2"), rowsOf(QStringLiteral("c")) } });
    QCOMPARE(seenOnInsert, (QStringList { QStringLiteral("ab"), QStringLiteral("c") }));

    // A QPointer turns null when its object is deleted, which is how the checks below see whether
    // a model still lives.
    const QPointer<RowModel> first = model.submodels.of(QStringLiteral("g1"));
    const QPointer<RowModel> second = model.submodels.of(QStringLiteral("g2"));
    QVERIFY(first && second && first != second);
    QCOMPARE(first->parent(), &model);

    // The group that stays keeps its model, refilled; the one that left loses it once
    // pending deletions run (a delegate may still show it until then).
    model.setGroups({ { QStringLiteral("g1"), rowsOf(QStringLiteral("bd")) } });
    // The same pointer, so a view bound to the group's model needs no new one; the next line shows
    // that its rows went from "ab" to "bd".
    QCOMPARE(model.submodels.of(QStringLiteral("g1")), first.data());
    QCOMPARE(idsOf(*first), QStringLiteral("bd"));
    // The lookup forgets g2 at once although the object itself still exists, as the next check
    // shows.
    QCOMPARE(model.submodels.of(QStringLiteral("g2")), nullptr);
    QVERIFY(second);
    // No event loop runs in this test, so the deferred deletions have to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!second);
    QVERIFY(first);
}

QTEST_GUILESS_MAIN(RecordModelTest)
#include "tst_record_model.moc"
