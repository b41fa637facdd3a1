// Records as QML reads them: field names, "none" as undefined, instants as ISO texts and
// enumerations by their declared names.
#include "features/record_maps.h"

#include <QTest>

class RecordMapsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sessionViewCarriesItsPartsAndLeavesNoneUndefined();
    void personCarriesTheNamesAvatarsShow();
    void listsKeepTheirOrder();
};

void RecordMapsTest::sessionViewCarriesItsPartsAndLeavesNoneUndefined()
{
    SessionView view;
    view.session.id = QStringLiteral("s-1");
    view.session.status = SessionStatus::inProgress;
    view.session.scheduledAt = Instant::parse(QStringLiteral("2025-03-07T08:00:00.000123Z"));
    view.session.durationMinutes = 45;
    view.mentor = PersonSummary { QStringLiteral("m-1"), QStringLiteral("Thabo Nkosi") };
    view.mentee = PersonSummary { QStringLiteral("e-1"), QStringLiteral("Lerato Mokoena") };
    view.unreadMessages = 3;

    const QVariantMap map = toVariant(view);
    const QVariantMap session = map.value("session").toMap();
    QCOMPARE(session.value("status").toString(), QStringLiteral("inProgress"));
    QCOMPARE(session.value("scheduledAt").toString(), view.session.scheduledAt->toIso());
    QCOMPARE(session.value("endsAt").toString(), view.session.endsAt()->toIso());
    QCOMPARE(session.value("durationMinutes").toLongLong(), 45);
    QVERIFY(session.contains("endedAt"));
    QVERIFY(!session.value("endedAt").isValid());
    QCOMPARE(map.value("mentor").toMap().value("name").toString(), QStringLiteral("Thabo Nkosi"));
    QCOMPARE(map.value("mentee").toMap().value("id").toString(), QStringLiteral("e-1"));
    QVERIFY(!map.value("myFeedback").isValid());
    QVERIFY(!map.value("lastMessage").isValid());
    QCOMPARE(map.value("unreadMessages").toLongLong(), 3);

    view.myFeedback
        = Feedback { QStringLiteral("f-1"), QStringLiteral("s-1"), QStringLiteral("e-1"), 4 };
    QCOMPARE(toVariant(view).value("myFeedback").toMap().value("rating").toLongLong(), 4);
}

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
