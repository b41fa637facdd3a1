// People and domains as the discovery and booking pages read them: field names, "none" as undefined,
// instants as ISO texts.
#include "features/record_maps.h"

#include <QTest>

class RecordMapsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void personCarriesTheNamesAvatarsShow();
    void listsKeepTheirOrder();
};

void RecordMapsTest::personCarriesTheNamesAvatarsShow()
{
    PersonSummary person { QStringLiteral("p-1"), QStringLiteral("Ayanda Dlamini") };
    person.company = QStringLiteral("");
    const QVariantMap map = toVariant(person);
    QCOMPARE(map.value("initials").toString(), person.initials());
    QCOMPARE(map.value("firstName").toString(), person.firstName());
    // Empty and none stay apart: the role line tells them apart.
    QVERIFY(map.value("company").isValid());
    QCOMPARE(map.value("company").toString(), QString(""));
    QVERIFY(!map.value("jobTitle").isValid());
}

void RecordMapsTest::listsKeepTheirOrder()
{
    const QList<Domain> domains { { QStringLiteral("d-2"), QStringLiteral("Law") },
        { QStringLiteral("d-1"), QStringLiteral("Data") } };
    const QVariantList list = toVariantList(domains);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].toMap().value("name").toString(), QStringLiteral("Law"));
    QCOMPARE(list[1].toMap().value("id").toString(), QStringLiteral("d-1"));
    QVERIFY(!list[1].toMap().value("createdAt").isValid());
}

QTEST_GUILESS_MAIN(RecordMapsTest)
#include "tst_record_maps.moc"
