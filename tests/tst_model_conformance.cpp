// Every list model the pages show, under QAbstractItemModelTester: filled with a few rows,
// changed to another list by its keys (rows that went, rows moved, new rows), narrowed to one
// row and emptied. After each change the model reads exactly as a new model given that list at
// once, so the row-by-row change lands on the same rows in the same order.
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
#include "screen_state/metric_tile_model.h"
#include "screens/admin/admin_domain_model.h"
#include "screens/admin/admin_session_model.h"
#include "screens/admin/audit_entry_model.h"
#include "screens/admin/bar_chart_model.h"
#include "screens/admin/cohort_detail_screen.h"
#include "screens/admin/engagement_lists.h"
#include "screens/admin/kpi_tile_model.h"
#include "screens/admin/needs_attention_section.h"
#include "screens/admin/organisation_detail_screen.h"
#include "screens/admin/organisations_screen.h"
#include "screens/admin/user_admin_model.h"
#include "screens/mentee/mentor_model.h"
#include "screens/mentee/review_model.h"
#include "screens/mentor/availability_models.h"
#include "screens/mentor/date_exception_editor.h"
#include "screens/mentor/mentee_progress_screen.h"
#include "screens/mentor/mentees_screen.h"
#include "screens/shared/evidence_screen.h"
#include "screens/shared/notification_model.h"
#include "screens/shared/profile_screen.h"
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
    std::function<std::unique_ptr<QAbstractItemModel>()> make;
    std::function<void(QAbstractItemModel &, const QList<int> &)> show;
};

QString key(int k)
{
    return QStringLiteral("row-%1").arg(k);
}

QString name(int k)
{
    return QStringLiteral("Name %1").arg(k);
}

const Instant kNow = Instant::fromUtc(2026, 1, 6, 9, 30);

// A model over records, given the list through the change path every such model shares.
template<typename Model, typename MakeRow> ModelCase recordCase(MakeRow makeRow)
{
    using Row = typename std::decay_t<decltype(std::declval<const Model &>().rows())>::value_type;
    return { [] { return std::make_unique<Model>(); },
        [makeRow](QAbstractItemModel &model, const QList<int> &keys) {
            QList<Row> rows;
            for (const int k : keys)
                rows.append(makeRow(k));
            static_cast<RecordModel<Row> &>(static_cast<Model &>(model)).setRows(rows);
        } };
}

// What a delegate would read of every row: each role's value, objects by their class.
QString describe(const QVariant &value)
{
    if (!value.isValid()) return QStringLiteral("<none>");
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
    if (value.metaType().id() == QMetaType::QVariantMap) {
        QStringList parts;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            parts << it.key() + QLatin1Char('=') + describe(it.value());
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    if (value.canConvert<QString>()) return value.toString();
    return QString::fromLatin1(value.typeName());
}

QStringList readAll(const QAbstractItemModel &model)
{
    QStringList rows;
    const QHash<int, QByteArray> roles = model.roleNames();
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

Profile profile(int k)
{
    return FakeRepository::profile(key(k), UserRole::mentor, name(k));
}

AvailabilitySlot slot(int k)
{
    AvailabilitySlot s;
    s.id = key(k);
    s.dayOfWeek = k % 7;
    return s;
}

} // namespace

Q_DECLARE_METATYPE(ModelCase)

class ModelConformanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changesKeepTheModelWhole_data();
    void changesKeepTheModelWhole();
};

void ModelConformanceTest::changesKeepTheModelWhole_data()
{
    QTest::addColumn<ModelCase>("model");

    QTest::newRow("IconTextModel") << recordCase<IconTextModel>([](int k) {
        IconText line;
        line.text = name(k);
        return line;
    });
    QTest::newRow("MetricTileModel") << recordCase<MetricTileModel>([](int k) {
        MetricTileItem tile;
        tile.key = key(k);
        return tile;
    });
    QTest::newRow("DomainModel") << recordCase<DomainModel>([](int k) {
        Domain domain;
        domain.id = key(k);
        domain.name = name(k);
        return domain;
    });
    QTest::newRow("OpenSlotModel") << recordCase<OpenSlotModel>([](int k) {
        OpenSlot open;
        open.mentorId = QStringLiteral("mentor");
        open.startsAt = kNow.addDays(k);
        open.endsAt = open.startsAt.addHours(1);
        open.slotId = key(k);
        return open;
    });
    QTest::newRow("OutcomeModel") << recordCase<OutcomeModel>([](int k) {
        OutcomeRow row;
        row.id = key(k);
        return row;
    });
    QTest::newRow("SessionModel") << recordCase<SessionModel>(sessionView);
    QTest::newRow("SessionLogChoiceModel") << recordCase<SessionLogChoiceModel>([](int k) {
        SessionLogChoice choice;
        choice.id = key(k);
        return choice;
    });
    QTest::newRow("SlotDayModel") << recordCase<SlotDayModel>([](int k) {
        SlotDay day;
        day.sastDay = key(k);
        day.header = name(k);
        return day;
    });
    QTest::newRow("WeekdayTimesModel") << recordCase<WeekdayTimesModel>([](int k) {
        WeekdayTimes row;
        row.day = key(k);
        row.times = { QStringLiteral("09:00") };
        return row;
    });
    QTest::newRow("AdminDomainModel") << recordCase<AdminDomainModel>([](int k) {
        Domain domain;
        domain.id = key(k);
        domain.name = name(k);
        return domain;
    });
    QTest::newRow("AuditEntryModel") << recordCase<AuditEntryModel>([](int k) {
        AuditEntryRow row;
        row.id = key(k);
        return row;
    });
    QTest::newRow("BarChartModel") << recordCase<BarChartModel>([](int k) {
        BarDatum bar;
        bar.key = key(k);
        return bar;
    });
    QTest::newRow("CohortRosterModel") << recordCase<CohortRosterModel>([](int k) {
        CohortRosterEntry entry;
        entry.member.id = key(k);
        return entry;
    });
    QTest::newRow("CohortMatchModel") << recordCase<CohortMatchModel>([](int k) {
        CohortAssignmentView match;
        match.assignment.id = key(k);
        return match;
    });
    QTest::newRow("MemberChoiceModel") << recordCase<MemberChoiceModel>([](int k) {
        CohortRosterEntry entry;
        entry.member.id = key(k);
        return entry;
    });
    QTest::newRow("WeekMeterModel") << recordCase<WeekMeterModel>([](int k) {
        WeekMeter row;
        row.key = key(k);
        return row;
    });
    QTest::newRow("StaleRequestModel") << recordCase<StaleRequestModel>([](int k) {
        StaleRequestCard row;
        row.key = key(k);
        return row;
    });
    QTest::newRow("DriftingMenteeModel") << recordCase<DriftingMenteeModel>([](int k) {
        DriftingMenteeCard row;
        row.person.summary.id = key(k);
        row.person.summary.name = name(k);
        return row;
    });
    QTest::newRow("MentorEngagementModel") << recordCase<MentorEngagementModel>([](int k) {
        MentorEngagementCard row;
        row.id = key(k);
        return row;
    });
    QTest::newRow("KpiTileModel") << recordCase<KpiTileModel>([](int k) {
        KpiTile tile;
        tile.key = key(k);
        return tile;
    });
    QTest::newRow("AtRiskModel") << recordCase<AtRiskModel>([](int k) {
        AtRiskMentee mentee;
        mentee.id = key(k);
        return mentee;
    });
    QTest::newRow("ProgrammeCardModel") << recordCase<ProgrammeCardModel>([](int k) {
        CohortSummary summary;
        summary.cohort.id = key(k);
        summary.cohort.name = name(k);
        return summary;
    });
    QTest::newRow("OrgAdminModel") << recordCase<OrgAdminModel>([](int k) {
        OrgAdminSummary admin;
        admin.id = key(k);
        return admin;
    });
    QTest::newRow("OrganisationModel") << recordCase<OrganisationModel>([](int k) {
        Organisation org;
        org.id = key(k);
        org.name = name(k);
        return org;
    });
    QTest::newRow("UserAdminModel") << recordCase<UserAdminModel>([](int k) {
        UserAdminView view;
        view.profile = profile(k);
        return view;
    });
    QTest::newRow("MentorModel") << recordCase<MentorModel>([](int k) {
        MentorSummary mentor;
        mentor.profile = profile(k);
        return mentor;
    });
    QTest::newRow("ReviewModel") << recordCase<ReviewModel>([](int k) {
        ReviewRow row;
        row.key = key(k);
        return row;
    });
    QTest::newRow("WeeklySlotModel") << recordCase<WeeklySlotModel>(slot);
    {
        // Each day row shows a list of its own, which lives as long as the test.
        static WeeklySlotModel daySlots;
        QTest::newRow("DayModel") << recordCase<DayModel>([](int k) {
            DayRow row;
            row.weekday = 1 + k % 7;
            row.slots = &daySlots;
            return row;
        });
    }
    QTest::newRow("ExceptionModel") << recordCase<ExceptionModel>([](int k) {
        AvailabilityOverride exception;
        exception.id = key(k);
        exception.date = QDate(2026, 1, 6).addDays(k);
        return exception;
    });
    QTest::newRow("BlockableSlotModel") << recordCase<BlockableSlotModel>(slot);
    QTest::newRow("PickerDayModel") << recordCase<PickerDayModel>([](int k) {
        PickerDay day;
        day.date = QDate(2026, 1, 1).addDays(k);
        day.inMonth = true;
        return day;
    });
    QTest::newRow("HelpRequestModel") << recordCase<HelpRequestModel>([](int k) {
        HelpRequestItem item;
        item.sessionId = key(k);
        return item;
    });
    QTest::newRow("CohortProgressModel") << recordCase<CohortProgressModel>([](int k) {
        CohortProgressItem item;
        item.cohortId = key(k);
        return item;
    });
    QTest::newRow("ActivityRowModel") << recordCase<ActivityRowModel>([](int k) {
        ActivityRow row;
        row.key = key(k);
        return row;
    });
    QTest::newRow("MenteeCardModel") << recordCase<MenteeCardModel>([](int k) {
        MenteeCardItem card;
        card.menteeId = key(k);
        return card;
    });
    QTest::newRow("AdminSessionModel") << recordCase<AdminSessionModel>(sessionView);
    QTest::newRow("EvidenceOutcomeModel") << recordCase<EvidenceOutcomeModel>([](int k) {
        EvidenceOutcomeItem item;
        item.outcomeId = key(k);
        return item;
    });
    QTest::newRow("EvidenceSessionModel") << recordCase<EvidenceSessionModel>([](int k) {
        EvidenceSessionItem item;
        item.sessionId = key(k);
        return item;
    });
    QTest::newRow("NotificationModel") << recordCase<NotificationModel>([](int k) {
        NotificationRow row;
        row.notification.id = key(k);
        row.notification.createdAt = kNow.addSecs(-k);
        return row;
    });
    QTest::newRow("NotificationTypeCountModel")
        << recordCase<NotificationTypeCountModel>([](int k) {
               // Keyed by the type: as many keys as there are types.
               const QList<NotificationType> types = enumValues<NotificationType>();
               return NotificationTypeCount { types.at(k % types.size()), k };
           });
    QTest::newRow("ProfileDetailModel") << recordCase<ProfileDetailModel>([](int k) {
        ProfileDetail row;
        row.label = name(k);
        return row;
    });
    QTest::newRow("ProfileCohortModel") << recordCase<ProfileCohortModel>([](int k) {
        Cohort cohort;
        cohort.id = key(k);
        cohort.name = name(k);
        return cohort;
    });
    QTest::newRow("StatusChipModel") << recordCase<StatusChipModel>([](int k) {
        StatusChip chip;
        chip.status = key(k);
        chip.text = name(k);
        return chip;
    });
    QTest::newRow("StatusCountModel") << recordCase<StatusCountModel>([](int k) {
        StatusCount row;
        row.status = key(k);
        row.label = name(k);
        row.count = k;
        return row;
    });
    QTest::newRow("NavDestinationModel") << recordCase<NavDestinationModel>([](int k) {
        NavDestination destination;
        destination.path = QLatin1Char('/') + key(k);
        destination.label = name(k);
        return destination;
    });
    QTest::newRow("MessageModel") << ModelCase { [] { return std::make_unique<MessageModel>(); },
        [](QAbstractItemModel &model, const QList<int> &keys) {
            // Oldest first, some on a day of their own, so that day markers come and go.
            QList<int> sorted = keys;
            std::sort(sorted.begin(), sorted.end());
            QList<Message> messages;
            for (const int k : sorted) {
                Message message;
                message.id = key(k);
                message.sessionId = QStringLiteral("session");
                message.senderId = k % 2 ? QStringLiteral("me") : QStringLiteral("other");
                message.body = name(k);
                message.sentAt = kNow.addHours(10 * k);
                messages.append(message);
            }
            static_cast<MessageModel &>(model).setMessages(messages);
        } };
}

void ModelConformanceTest::changesKeepTheModelWhole()
{
    QFETCH(ModelCase, model);
    ScreenScope scope;
    scope.at(kNow).own<FakeRepository>();
    scope.start();

    const std::unique_ptr<QAbstractItemModel> changed = model.make();
    QAbstractItemModelTester tester(
        changed.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Filled; changed by keys (2 went, 3 moved up, 4 and 5 are new, 1 moved down); narrowed;
    // changed back by keys the other way; emptied; filled again.
    const QList<QList<int>> steps { { 1, 2, 3 }, { 3, 4, 1, 5 }, { 5 }, { 2, 5, 1 }, {}, { 1, 2 } };
    for (const QList<int> &keys : steps) {
        model.show(*changed, keys);
        const std::unique_ptr<QAbstractItemModel> fresh = model.make();
        model.show(*fresh, keys);
        QCOMPARE(changed->rowCount(), fresh->rowCount());
        QCOMPARE(readAll(*changed), readAll(*fresh));
    }
}

QTEST_MAIN(ModelConformanceTest)
#include "tst_model_conformance.moc"
