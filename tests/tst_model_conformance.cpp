// Every list model the pages show, under QAbstractItemModelTester: filled with a few rows,
// changed to another list by its keys (rows that went, rows moved, new rows), narrowed to one
// row and emptied. After each change the model reads exactly as a new model given that list at
// once, so the row-by-row change lands on the same rows in the same order.
#include "app_list_models.h"
#include "enum_table.h"
#include "features/domain_model.h"
#include "features/message_model.h"
#include "features/open_slot_model.h"
#include "features/outcome_model.h"
#include "features/session_log_choice_model.h"
#include "features/session_model.h"
#include "features/slot_day_model.h"
#include "features/weekday_times_model.h"
#include "screen_state/icon_text_model.h"
#include "screen_state/list_model_registry.h"
#include "screen_state/metric_tile_model.h"
#include "screens/admin/admin_session_model.h"
#include "screens/admin/at_risk_model.h"
#include "screens/admin/audit_entry_model.h"
#include "screens/admin/bar_chart_model.h"
#include "screens/admin/cohort_match_model.h"
#include "screens/admin/cohort_roster_model.h"
#include "screens/admin/drifting_mentee_model.h"
#include "screens/admin/kpi_tile_model.h"
#include "screens/admin/member_choice_model.h"
#include "screens/admin/mentor_engagement_model.h"
#include "screens/admin/org_admin_model.h"
#include "screens/admin/organisation_model.h"
#include "screens/admin/programme_card_model.h"
#include "screens/admin/stale_request_model.h"
#include "screens/admin/user_admin_model.h"
#include "screens/admin/week_meter_model.h"
#include "screens/mentee/mentor_model.h"
#include "screens/mentee/review_model.h"
#include "screens/mentor/activity_row_model.h"
#include "screens/mentor/availability_models.h"
#include "screens/mentor/cohort_progress_model.h"
#include "screens/mentor/help_request_model.h"
#include "screens/mentor/mentee_card_model.h"
#include "screens/mentor/picker_day_model.h"
#include "screens/shared/evidence_outcome_model.h"
#include "screens/shared/evidence_session_model.h"
#include "screens/shared/notification_model.h"
#include "screens/shared/profile_cohort_model.h"
#include "screens/shared/profile_detail_model.h"
#include "screens/shared/session_status_models.h"
#include "shell/nav_destination_model.h"
#include "support/fake_repository.h"
#include "support/screen_scope.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A model of one kind, and how to make it show the rows of these keys in this order.
struct ModelCase
{
    // Each call gives a new, empty model owned by the caller. The change test calls it once for
    // the model it keeps and once more per step for the model it compares against.
    std::function<std::unique_ptr<QAbstractItemModel>()> make;
    // The model passed in must come from this same case's make: the implementations downcast with
    // static_cast, which checks nothing at run time.
    std::function<void(QAbstractItemModel &, const QList<int> &)> show;
};

// The name has to be spelled exactly as the class registers itself, because everyListModelHasACase
// compares the two as plain strings. It also labels the case's row in the test output.
struct NamedModelCase
{
    QString name;
    ModelCase model;
};

// The same number gives the same key in every list, so key 3 in two successive lists is one record
// that stayed, "row-3", and not a removal plus an insertion.
QString key(int k)
{
    return QStringLiteral("row-%1").arg(k);
}

// The text depends on the number alone, so a record that stays from one list to the next also
// keeps its text.
QString name(int k)
{
    return QStringLiteral("Name %1").arg(k);
}

// A fixed moment, so that times derived from it are the same on every run. The cases read it only
// once a test asks for them, after this constant has been initialised.
const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

// A model over records, given the list through the change path every such model shares.
template<typename Model, typename MakeRow> ModelCase recordCase(MakeRow makeRow)
{
    using Row = typename std::decay_t<decltype(std::declval<const Model &>().rows())>::value_type;
    // The row type is taken from what Model::rows() returns, with const and reference stripped, so
    // a case names only its model and a function from number to row. The concrete pointer converts
    // to the base pointer that ModelCase::make promises.
    return { [] { return std::make_unique<Model>(); },
        [makeRow](QAbstractItemModel &model, const QList<int> &keys) {
            // The whole list is built first and handed over in one call, so the model itself has
            // to work out which rows went, moved or arrived.
            QList<Row> rows;
            for (const int k : keys)
                rows.append(makeRow(k));
            // Two casts are needed: down to the concrete model the case made, then to its
            // RecordModel base, so that setRows is looked up there and not among the members of
            // Model.
            static_cast<RecordModel<Row> &>(static_cast<Model &>(model)).setRows(rows);
        } };
}

// What a delegate would read of every row: each role's value, objects by their class.
QString describe(const QVariant &value)
{
    // A role without a value gets a text of its own, so it does not read the same as a role that
    // returns an empty string.
    if (!value.isValid()) return QStringLiteral("<none>");
    // The kept model and the new one may hold different objects for the same row, so comparing
    // addresses could fail on equal rows. The class name is compared instead, which means two
    // objects of one class read alike.
    if (value.metaType().flags() & QMetaType::PointerToQObject) {
        const QObject *object = value.value<QObject *>();
        return object ? QString::fromLatin1(object->metaObject()->className())
                      : QStringLiteral("<null>");
    }
    if (value.metaType().id() == QMetaType::QVariantList) {
        QStringList parts;
        for (const QVariant &item : value.toList())
            parts << describe(item);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    // QMap iterates in key order, so equal maps give equal text however they were filled, for
    // instance {a=1,b=2}.
    if (value.metaType().id() == QMetaType::QVariantMap) {
        QStringList parts;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts << it.key() + QLatin1Char('=') + describe(it.value());
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    // Numbers, booleans, strings and dates end here. A type with no conversion to text falls
    // through and reads as its type name.
    if (value.canConvert<QString>()) return value.toString();
    return QString::fromLatin1(value.typeName());
}

// Gives one string per top-level row, with cells of the form role:value joined by a bar. Only
// column 0 is read, as these are list models. Keeping rows as separate strings lets a failed
// comparison point at the row that differs.
QStringList readAll(const QAbstractItemModel &model)
{
    QStringList rows;
    const QHash<int, QByteArray> roles = model.roleNames();
    // A QHash has no dependable iteration order, so the role ids are sorted. Otherwise two models
    // with the same roles could list their cells in different orders and compare as unequal.
    QList<int> ids = roles.keys();
    std::sort(ids.begin(), ids.end());
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (const int role : ids)
            cells << QString::fromLatin1(roles.value(role)) + QLatin1Char(':')
                    + describe(model.data(model.index(row, 0), role));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Shared by the SessionModel and AdminSessionModel cases. The mentor is the same for every number,
// while the id, the time and the mentee's name vary: number 1 is scheduled one day after kNow, on
// 7 January at 09:30 UTC.
SessionView sessionView(int k)
{
    SessionView view;
    view.session.id = key(k);
    view.session.menteeId = QStringLiteral("mentee");
    view.session.mentorId = QStringLiteral("mentor");
    view.session.scheduledAt = kNow.addDays(k);
    view.mentor.id = QStringLiteral("mentor");
    view.mentor.name = QStringLiteral("The Mentor");
    view.mentee.id = QStringLiteral("mentee-%1").arg(k);
    view.mentee.name = name(k);
    return view;
}

// Shared by the UserAdminModel and MentorModel cases, so users in both lists have the mentor role.
Profile profile(int k)
{
    return FakeRepository::profile(key(k), UserRole::mentor, name(k));
}

// The remainder keeps the day within 0 to 6. The numbers used by the steps, 1 to 5, each fall on a
// different day.
AvailabilitySlot slot(int k)
{
    AvailabilitySlot s;
    s.id = key(k);
    s.dayOfWeek = k % 7;
    return s;
}

} // namespace

// Lets Qt Test store a ModelCase in a data column and fetch it again. The macro specialises a Qt
// template, so it stands outside the unnamed namespace and ahead of the first use of the column.
Q_DECLARE_METATYPE(ModelCase)

// The QML module's type registration, generated with the module.
void qml_register_types_Tandrel();

// One test checks that the list of cases is complete, and the other runs once per case through the
// data function that shares its name. A new list model therefore needs only an entry in
// makeModelCases to be covered by both.
class ModelConformanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyListModelHasACase();
    void changesKeepTheModelWhole_data();
    void changesKeepTheModelWhole();
};

namespace {

// Every model's case, by the model's class name.
QList<NamedModelCase> makeModelCases()
{
    QList<NamedModelCase> list;
    // Takes the case by value and moves it into the list, so each entry owns its two functions.
    const auto add = [&list](const char *name, ModelCase model) {
        list.append({ QString::fromLatin1(name), std::move(model) });
    };

    // The text is the only field that differs between these rows.
    add("IconTextModel", recordCase<IconTextModel>([](int k) {
        IconText line;
        line.text = name(k);
        return line;
    }));
    add("MetricTileModel", recordCase<MetricTileModel>([](int k) {
        MetricTileItem tile;
        tile.key = key(k);
        return tile;
    }));
    add("DomainModel", recordCase<DomainModel>([](int k) {
        Domain domain;
        domain.id = key(k);
        domain.name = name(k);
        return domain;
    }));
    add("OpenSlotModel", recordCase<OpenSlotModel>([](int k) {
        OpenSlot open;
        open.mentorId = QStringLiteral("mentor");
        open.startsAt = kNow.addDays(k);
        // The slots last an hour and start a day apart, so they never overlap: number 1 runs from
        // 09:30 to 10:30 UTC on 7 January.
        open.endsAt = open.startsAt.addHours(1);
        open.slotId = key(k);
        return open;
    }));
    add("OutcomeModel", recordCase<OutcomeModel>([](int k) {
        OutcomeRow row;
        row.id = key(k);
        return row;
    }));
    // A named function serves as the row maker just as a lambda does, since recordCase accepts
    // anything callable with a number.
    add("SessionModel", recordCase<SessionModel>(sessionView));
    add("SessionLogChoiceModel", recordCase<SessionLogChoiceModel>([](int k) {
        SessionLogChoice choice;
        choice.id = key(k);
        return choice;
    }));
    add("SlotDayModel", recordCase<SlotDayModel>([](int k) {
        SlotDay day;
        day.sastDay = key(k);
        day.header = name(k);
        return day;
    }));
    add("WeekdayTimesModel", recordCase<WeekdayTimesModel>([](int k) {
        WeekdayTimes row;
        row.day = key(k);
        // The times are equal in every row, so only the day tells one row from another.
        row.times = { QStringLiteral("09:00") };
        return row;
    }));
    add("AuditEntryModel", recordCase<AuditEntryModel>([](int k) {
        AuditEntryRow row;
        row.id = key(k);
        return row;
    }));
    add("BarChartModel", recordCase<BarChartModel>([](int k) {
        BarDatum bar;
        bar.key = key(k);
        return bar;
    }));
    add("CohortRosterModel", recordCase<CohortRosterModel>([](int k) {
        CohortRosterEntry entry;
        entry.member.id = key(k);
        return entry;
    }));
    add("CohortMatchModel", recordCase<CohortMatchModel>([](int k) {
        CohortAssignmentView match;
        match.assignment.id = key(k);
        return match;
    }));
    add("MemberChoiceModel", recordCase<MemberChoiceModel>([](int k) {
        CohortRosterEntry entry;
        entry.member.id = key(k);
        return entry;
    }));
    add("WeekMeterModel", recordCase<WeekMeterModel>([](int k) {
        WeekMeter row;
        row.key = key(k);
        return row;
    }));
    add("StaleRequestModel", recordCase<StaleRequestModel>([](int k) {
        StaleRequestCard row;
        row.key = key(k);
        return row;
    }));
    add("DriftingMenteeModel", recordCase<DriftingMenteeModel>([](int k) {
        DriftingMenteeCard row;
        row.person.summary.id = key(k);
        row.person.summary.name = name(k);
        return row;
    }));
    add("MentorEngagementModel", recordCase<MentorEngagementModel>([](int k) {
        MentorEngagementCard row;
        row.id = key(k);
        return row;
    }));
    add("KpiTileModel", recordCase<KpiTileModel>([](int k) {
        KpiTile tile;
        tile.key = key(k);
        return tile;
    }));
    add("AtRiskModel", recordCase<AtRiskModel>([](int k) {
        AtRiskMentee mentee;
        mentee.id = key(k);
        return mentee;
    }));
    add("ProgrammeCardModel", recordCase<ProgrammeCardModel>([](int k) {
        CohortSummary summary;
        summary.cohort.id = key(k);
        summary.cohort.name = name(k);
        return summary;
    }));
    add("OrgAdminModel", recordCase<OrgAdminModel>([](int k) {
        OrgAdminSummary admin;
        admin.id = key(k);
        return admin;
    }));
    add("OrganisationModel", recordCase<OrganisationModel>([](int k) {
        Organisation org;
        org.id = key(k);
        org.name = name(k);
        return org;
    }));
    add("UserAdminModel", recordCase<UserAdminModel>([](int k) {
        UserAdminView view;
        view.profile = profile(k);
        return view;
    }));
    add("MentorModel", recordCase<MentorModel>([](int k) {
        MentorSummary mentor;
        mentor.profile = profile(k);
        return mentor;
    }));
    add("ReviewModel", recordCase<ReviewModel>([](int k) {
        ReviewRow row;
        row.key = key(k);
        return row;
    }));
    add("WeeklySlotModel", recordCase<WeeklySlotModel>(slot));
    {
        // Each day row shows a list of its own, which lives as long as the test.
        static WeeklySlotModel daySlots;
        // The lambda can use daySlots without capturing it because the variable is static.
        add("DayModel", recordCase<DayModel>([](int k) {
            DayRow row;
            // Gives a weekday from 1 to 7: number 1 becomes 2, 5 becomes 6 and 7 would wrap round
            // to 1. Numbers 1 to 5 stay distinct.
            row.weekday = 1 + k % 7;
            // All rows point at the same inner list, so the rows differ by weekday alone.
            row.slots = &daySlots;
            return row;
        }));
    }
    add("ExceptionModel", recordCase<ExceptionModel>([](int k) {
        AvailabilityOverride exception;
        exception.id = key(k);
        exception.date = QDate(2026, 1, 6).addDays(k);
        return exception;
    }));
    add("PickerDayModel", recordCase<PickerDayModel>([](int k) {
        PickerDay day;
        // Numbers 1 to 5 give 2 to 6 January, which all lie in one month and so agree with inMonth
        // being true.
        day.date = QDate(2026, 1, 1).addDays(k);
        day.inMonth = true;
        return day;
    }));
    add("HelpRequestModel", recordCase<HelpRequestModel>([](int k) {
        HelpRequestItem item;
        item.sessionId = key(k);
        return item;
    }));
    add("CohortProgressModel", recordCase<CohortProgressModel>([](int k) {
        CohortProgressItem item;
        item.cohortId = key(k);
        return item;
    }));
    add("ActivityRowModel", recordCase<ActivityRowModel>([](int k) {
        ActivityRow row;
        row.key = key(k);
        return row;
    }));
    add("MenteeCardModel", recordCase<MenteeCardModel>([](int k) {
        MenteeCardItem card;
        card.menteeId = key(k);
        return card;
    }));
    add("AdminSessionModel", recordCase<AdminSessionModel>(sessionView));
    add("EvidenceOutcomeModel", recordCase<EvidenceOutcomeModel>([](int k) {
        EvidenceOutcomeItem item;
        item.outcomeId = key(k);
        return item;
    }));
    add("EvidenceSessionModel", recordCase<EvidenceSessionModel>([](int k) {
        EvidenceSessionItem item;
        item.sessionId = key(k);
        return item;
    }));
    add("NotificationModel", recordCase<NotificationModel>([](int k) {
        NotificationRow row;
        row.notification.id = key(k);
        // A higher number is an older notification: number 3 was created three seconds before
        // kNow, at 09:29:57.
        row.notification.createdAt = kNow.addSecs(-k);
        return row;
    }));
    add("NotificationTypeCountModel", recordCase<NotificationTypeCountModel>([](int k) {
        // Keyed by the type: as many keys as there are types.
        const QList<NotificationType> types = enumValues<NotificationType>();
        // The remainder keeps the index inside the list of types. Numbers 1 to 5 stay distinct
        // only while there are at least five types; with four, 1 and 5 would share a type. The
        // number also serves as the count.
        return NotificationTypeCount { types.at(k % types.size()), k };
    }));
    add("ProfileDetailModel", recordCase<ProfileDetailModel>([](int k) {
        ProfileDetail row;
        row.label = name(k);
        return row;
    }));
    add("ProfileCohortModel", recordCase<ProfileCohortModel>([](int k) {
        Cohort cohort;
        cohort.id = key(k);
        cohort.name = name(k);
        return cohort;
    }));
    add("StatusChipModel", recordCase<StatusChipModel>([](int k) {
        StatusChip chip;
        chip.status = key(k);
        chip.text = name(k);
        return chip;
    }));
    add("StatusCountModel", recordCase<StatusCountModel>([](int k) {
        StatusCount row;
        row.status = key(k);
        row.label = name(k);
        row.count = k;
        return row;
    }));
    add("NavDestinationModel", recordCase<NavDestinationModel>([](int k) {
        NavDestination destination;
        // Number 1 becomes the path "/row-1".
        destination.path = QLatin1Char('/') + key(k);
        destination.label = name(k);
        return destination;
    }));
    // This model takes its list through setMessages instead of setRows, so it cannot use
    // recordCase. Because of the day markers its row count need not equal the number of keys.
    add("MessageModel",
        ModelCase { [] { return std::make_unique<MessageModel>(); },
            [](QAbstractItemModel &model, const QList<int> &keys) {
                // Oldest first, some on a day of their own, so that day markers come and go.
                QList<int> sorted = keys;
                // Sorting turns the step 3, 4, 1, 5 into 1, 3, 4, 5. For this model the steps
                // therefore insert and remove messages but never reorder them.
                std::sort(sorted.begin(), sorted.end());
                QList<Message> messages;
                for (const int k : sorted) {
                    Message message;
                    message.id = key(k);
                    message.sessionId = QStringLiteral("session");
                    // Odd numbers are sent by "me" and even ones by "other", so the lists mix both
                    // senders.
                    message.senderId = k % 2 ? QStringLiteral("me") : QStringLiteral("other");
                    message.body = name(k);
                    // Ten hours apart from 09:30, counted in UTC, number 1 falls on 6 January at
                    // 19:30, 2 and 3 on 7 January, 4 and 5 on 8 January. Dropping 2 leaves 3 as
                    // the first message of its day, and dropping both empties that day.
                    message.sentAt = kNow.addHours(10 * k);
                    messages.append(message);
                }
                static_cast<MessageModel &>(model).setMessages(messages);
            } });
    return list;
}

// Built on the first call and then shared by both tests. That first call comes from inside a
// running test, so the static model behind the DayModel case is created after the application
// object exists.
const QList<NamedModelCase> &modelCases()
{
    static const QList<NamedModelCase> cases = makeModelCases();
    return cases;
}

} // namespace

// Qt Test runs this once, before the other tests and their data functions.
void ModelConformanceTest::initTestCase()
{
    // Registering the module's types links every model of the module into this test, and
    // with it each model's entry in the registry.
    qml_register_types_Tandrel();
}

// Checks both directions: each known model must have a case, and each case must name a registered
// model. Both lists of faults are gathered before the single verification, so one run reports
// everything.
void ModelConformanceTest::everyListModelHasACase()
{
    QStringList named;
    for (const NamedModelCase &each : modelCases())
        named << each.name;
    const QStringList registered = ListModelRegistry::names();
    // Every model the application's sources define (listed from them at build time), and
    // every one that registers.
    QStringList models { TANDREL_APP_LIST_MODELS };
    // Adds only names not already present, so a model that is both listed at build time and
    // registered is reported once.
    for (const QString &model : registered)
        if (!models.contains(model)) models << model;
    QStringList withoutCase;
    for (const QString &model : std::as_const(models))
        if (!named.contains(model)) withoutCase << model;
    // A misspelt case name lands here, and the model it was meant for then also appears among
    // those without a case.
    QStringList unregistered;
    for (const QString &model : std::as_const(named))
        if (!registered.contains(model)) unregistered << model;
    QStringList faults;
    if (!withoutCase.isEmpty())
        faults << QStringLiteral("list models without a case here: ")
                + withoutCase.join(QStringLiteral(", "));
    if (!unregistered.isEmpty())
        faults << QStringLiteral("cases of models that do not register with TANDREL_LIST_MODEL: ")
                + unregistered.join(QStringLiteral(", "));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void ModelConformanceTest::changesKeepTheModelWhole_data()
{
    QTest::addColumn<ModelCase>("model");
    // One data row per model, so a failure names the model and the remaining models still get
    // their run.
    for (const NamedModelCase &named : modelCases())
        QTest::newRow(qPrintable(named.name)) << named.model;
}

void ModelConformanceTest::changesKeepTheModelWhole()
{
    QFETCH(ModelCase, model);
    // Started before the first model is made and declared ahead of them all, so it is still there
    // when the models are destroyed.
    ScreenScope scope;
    scope.at(kNow).own<FakeRepository>();
    scope.start();

    // This one model lives through all the steps, which is what makes it take changes instead of a
    // first fill.
    const std::unique_ptr<QAbstractItemModel> changed = model.make();
    // Attached while the model is still empty, so it watches the very first insertion too. In
    // Fatal mode a broken model contract aborts the program at once. Being declared after the
    // model, the tester is destroyed before it.
    QAbstractItemModelTester tester(
        changed.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Filled; changed by keys (2 went, 3 moved up, 4 and 5 are new, 1 moved down); narrowed;
    // changed back by keys the other way; emptied; filled again.
    const QList<QList<int>> steps { { 1, 2, 3 }, { 3, 4, 1, 5 }, { 5 }, { 2, 5, 1 }, {}, { 1, 2 } };
    // The order matters, because each step starts from the rows the previous one left. Going from
    // 5 to 2, 5, 1, for example, keeps row 5 while one row goes in before it and another after it.
    // The last step shows that an emptied model can be filled again.
    for (const QList<int> &keys : steps) {
        model.show(*changed, keys);
        // The reference model is new for each step and sees only this list, so nothing from
        // earlier steps can reach it.
        const std::unique_ptr<QAbstractItemModel> fresh = model.make();
        model.show(*fresh, keys);
        // Compared with the new model and not with the number of keys, since MessageModel may show
        // day markers as well. A failed comparison leaves the function, so later steps do not run
        // for that model.
        QCOMPARE(changed->rowCount(), fresh->rowCount());
        QCOMPARE(readAll(*changed), readAll(*fresh));
    }
}

// Supplies main, which creates the application object and runs the test class. The moc file has to
// be included below because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(ModelConformanceTest)
#include "tst_model_conformance.moc"
