// Who-is-this lines and the labels, icons and tones of the status and role pills, as C++ and
// QML callers read them.
#include "format/common_texts.h"
#include "theme/app_palette.h"

#include <QFile>
#include <QTest>

namespace {

// An invalid QVariant marks a value as absent. It is distinct from an empty string, which counts
// as present, and many rows below turn on that difference.
const QVariant none;

// Turns a table cell into the optional the C++ functions take. Only an invalid variant becomes
// nullopt; a cell holding "" stays an engaged optional with an empty string, so absent and empty
// reach the code under test as different inputs.
std::optional<QString> optionalText(const QVariant &value)
{
    if (!value.isValid()) return std::nullopt;
    return value.toString();
}

// Finds the role by comparing each declared name exactly, case included. A name that matches
// nothing, such as the "" used in the tables for no role, gives nullopt.
std::optional<UserRole> roleNamed(const QString &name)
{
    for (const UserRole role : enumValues<UserRole>())
        if (enumName(role) == name) return role;
    return std::nullopt;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table, so the two names of a pair must stay in step. The tables state the
// expected text once, and the test bodies hold both the C++ functions and the CommonTexts methods
// that QML calls to it.
class CommonTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roleLineOfPerson_data();
    void roleLineOfPerson();
    void roleLineOfProfile_data();
    void roleLineOfProfile();
    void qmlRoleLinesReadMaps_data();
    void qmlRoleLinesReadMaps();
    void sessionStatusTable_data();
    void sessionStatusTable();
    void inProgressToneIsTheSameBrandInLightAndDark();
    void statusBadgesAreAllTonal();
    void profileStatusTable_data();
    void profileStatusTable();
    void roleTable_data();
    void roleTable();
    void qmlLooksTakeDeclaredNamesOnly_data();
    void qmlLooksTakeDeclaredNamesOnly();
    void everyPillIconShipsInBothForms();
};

// Cells are streamed in the order the columns are added, and the test fetches them by column name
// and exact type. The optional fields are QVariant columns so that a row can pass either none or
// an empty string.
void CommonTextsTest::roleLineOfPerson_data()
{
    QTest::addColumn<QVariant>("jobTitle");
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<QVariant>("institution");
    QTest::addColumn<QString>("role"); // "" for none
    QTest::addColumn<QVariant>("province");
    QTest::addColumn<QString>("expected");

    const QVariant engineer(QStringLiteral("Engineer"));
    const QVariant acme(QStringLiteral("Acme"));
    const QVariant uct(QStringLiteral("UCT"));
    const QVariant cape(QStringLiteral("Western Cape"));
    const QVariant empty(QString(""));

    // Without a role the job title decides, or the company when there is no job title.
    QTest::newRow("no role, title and company")
        << engineer << acme << uct << "" << cape << "Engineer at Acme";
    QTest::newRow("no role, company without title") << none << acme << uct << "" << cape << "Acme";
    QTest::newRow("no role, title without company")
        << engineer << none << none << "" << none << "Engineer";
    // The title is present though empty, so the company is not consulted. The job part comes out
    // blank and the line falls through to institution and province.
    QTest::newRow("no role, empty title beats company")
        << empty << acme << uct << "" << cape << "UCT, Western Cape";
    QTest::newRow("no role, empty title, nothing else")
        << empty << acme << none << "" << none << "Mentee";
    // With no title the company is consulted, but it is empty, so the institution is next. The
    // absent province adds no trailing comma.
    QTest::newRow("no role, empty company") << none << empty << uct << "" << none << "UCT";
    QTest::newRow("no role, everything absent") << none << none << none << "" << none << "Mentee";

    // A mentor with no job text gets an empty line. The institution and province are not used as a
    // fallback here, unlike in the rows without a role.
    QTest::newRow("mentor, empty title, no company")
        << empty << none << uct << "mentor" << cape << "";
    // The word "at" appears only when both sides have text, so an empty company leaves the bare
    // title.
    QTest::newRow("mentor, title, empty company")
        << engineer << empty << none << "mentor" << none << "Engineer";
    // For an explicit mentor an empty title does let the company through, giving "Acme"; the same
    // two fields without a role skip the company.
    QTest::newRow("mentor, empty title, company")
        << empty << acme << none << "mentor" << none << "Acme";

    QTest::newRow("admin whatever the fields")
        << engineer << acme << uct << "admin" << cape << "Quorvane admin";

    // A stated mentee role outranks the job fields: the title and company are filled in, yet the
    // line comes from institution and province.
    QTest::newRow("mentee with a job title")
        << engineer << acme << uct << "mentee" << cape << "UCT, Western Cape";
    // An empty institution is dropped together with its separator, so the line does not begin with
    // a comma.
    QTest::newRow("mentee, province only")
        << none << none << empty << "mentee" << cape << "Western Cape";
    QTest::newRow("mentee, empty province") << none << none << uct << "mentee" << empty << "UCT";
    QTest::newRow("mentee, nothing") << none << none << none << "mentee" << empty << "Mentee";
}

void CommonTextsTest::roleLineOfPerson()
{
    QFETCH(QVariant, jobTitle);
    QFETCH(QVariant, company);
    QFETCH(QVariant, institution);
    QFETCH(QString, role);
    QFETCH(QVariant, province);
    QFETCH(QString, expected);

    PersonSummary person;
    person.id = QStringLiteral("p-1");
    person.name = QStringLiteral("Ayanda Dlamini");
    person.jobTitle = optionalText(jobTitle);
    person.company = optionalText(company);
    person.institution = optionalText(institution);
    // The province goes in as a separate argument, whereas roleLine for a Profile takes it from
    // the profile itself.
    QCOMPARE(roleLineOf(person, roleNamed(role), optionalText(province)), expected);
}

void CommonTextsTest::roleLineOfProfile_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("expected");
    // The same filled-in profile under each role: the role, not the fields, picks the line.
    QTest::newRow("admin") << "admin"
                           << "Quorvane admin";
    QTest::newRow("mentor") << "mentor"
                            << "Engineer at Acme";
    QTest::newRow("mentee, with the profile's province") << "mentee"
                                                         << "UCT, Gauteng";
}

void CommonTextsTest::roleLineOfProfile()
{
    QFETCH(QString, role);
    QFETCH(QString, expected);

    Profile profile;
    profile.id = QStringLiteral("p-2");
    profile.name = QStringLiteral("Lindiwe Khumalo");
    // The optional is dereferenced without a check, so each role in this table must be a declared
    // UserRole name; an unknown one would be undefined behaviour rather than a failed row.
    profile.role = *roleNamed(role);
    profile.jobTitle = QStringLiteral("Engineer");
    profile.company = QStringLiteral("Acme");
    profile.institution = QStringLiteral("UCT");
    profile.province = QStringLiteral("Gauteng");
    QCOMPARE(roleLine(profile), expected);
}

// Each map goes through two methods. expectedOf is the result when role and province come as
// arguments, expectedLine the result when they are read from the map, so one row can expect two
// different lines.
void CommonTextsTest::qmlRoleLinesReadMaps_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<QVariant>("role");
    QTest::addColumn<QVariant>("province");
    QTest::addColumn<QString>("expectedOf");
    QTest::addColumn<QString>("expectedLine");

    // A null job title (none) lets the company decide; an empty one does not.
    QTest::newRow("null title, company")
        << QVariantMap { { "jobTitle", QVariant::fromValue(nullptr) }, { "company", "Acme" } }
        << none << none << "Acme"
        << "Mentee";
    QTest::newRow("empty title, company")
        << QVariantMap { { "jobTitle", "" }, { "company", "Acme" } } << none << none << "Mentee"
        << "Mentee";
    // The two provinces differ on purpose: the argument gives "Wits, Gauteng", while the map's own
    // entry gives "Wits, Limpopo".
    QTest::newRow("role and province given")
        << QVariantMap { { "institution", "Wits" }, { "role", "mentee" },
               { "province", "Limpopo" } }
        << QVariant("mentee") << QVariant("Gauteng") << "Wits, Gauteng"
        << "Wits, Limpopo";
    // roleLineOf ignores the role stored in the map and, given none as argument, falls back to the
    // job title "CTO". roleLine does read it and returns the admin line.
    QTest::newRow("admin profile")
        << QVariantMap { { "role", "admin" }, { "jobTitle", "CTO" } } << none << none << "CTO"
        << "Quorvane admin";
}

void CommonTextsTest::qmlRoleLinesReadMaps()
{
    QFETCH(QVariantMap, map);
    QFETCH(QVariant, role);
    QFETCH(QVariant, province);
    QFETCH(QString, expectedOf);
    QFETCH(QString, expectedLine);

    CommonTexts texts;
    QCOMPARE(texts.roleLineOf(map, role, province), expectedOf);
    QCOMPARE(texts.roleLine(map), expectedLine);
}

void CommonTextsTest::sessionStatusTable_data()
{
    QTest::addColumn<SessionStatus>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("tone");
    QTest::newRow("pending") << SessionStatus::pending << "Pending"
                             << "hourglass_top"
                             << "warning";
    QTest::newRow("confirmed") << SessionStatus::confirmed << "Confirmed"
                               << "event_available"
                               << "accent";
    QTest::newRow("inProgress") << SessionStatus::inProgress << "In progress"
                                << "videocam"
                                << "brand";
    QTest::newRow("completed") << SessionStatus::completed << "Completed"
                               << "task_alt"
                               << "success";
    QTest::newRow("cancelled") << SessionStatus::cancelled << "Cancelled"
                               << "event_busy"
                               << "neutral";
    QTest::newRow("noShow") << SessionStatus::noShow << "No-show"
                            << "person_off"
                            << "danger";
}

// Checks one status along three routes: the PillLook struct, the C++ tone helper and the
// CommonTexts methods. A label, icon or tone changed in only one of them fails here.
void CommonTextsTest::sessionStatusTable()
{
    QFETCH(SessionStatus, status);
    QFETCH(QString, label);
    QFETCH(QString, icon);
    QFETCH(QString, tone);

    const PillLook look = sessionStatusLook(status);
    QCOMPARE(look.label, label);
    QCOMPARE(look.iconName, icon);
    QCOMPARE(look.toneName, tone);

    // The tone helper and the pill agree, in both palettes, in C++ and for QML.
    CommonTexts texts;
    // The CommonTexts methods take the enumerator's declared name as text, for example
    // "inProgress", not the label "In progress".
    const QString name = enumName(status);
    // The loop goes over pointers because an initializer list cannot hold references, and listing
    // the palettes by value would copy them.
    for (const AppPalette *palette : { &AppPalette::light(), &AppPalette::dark() }) {
        QCOMPARE(sessionTone(*palette, status), paletteTone(*palette, tone));
        QCOMPARE(
            texts.sessionTone(name, QVariant::fromValue(*palette)), paletteTone(*palette, tone));
    }
    QCOMPARE(texts.sessionStatusLabel(name), label);
    QCOMPARE(texts.sessionStatusIcon(name), icon);
    QCOMPARE(texts.sessionToneName(name), tone);
}

void CommonTextsTest::inProgressToneIsTheSameBrandInLightAndDark()
{
    const TonePair light = sessionTone(AppPalette::light(), SessionStatus::inProgress);
    QCOMPARE(light, AppPalette::light().brand);
    // Together with the line above, this ties the dark tone to the light palette's brand pair, so
    // giving the dark palette a different brand would fail here.
    QCOMPARE(sessionTone(AppPalette::dark(), SessionStatus::inProgress), light);
    // Every other status follows the brightness.
    QVERIFY(sessionTone(AppPalette::light(), SessionStatus::pending)
        != sessionTone(AppPalette::dark(), SessionStatus::pending));
}

void CommonTextsTest::statusBadgesAreAllTonal()
{
    CommonTexts texts;
    for (const AppPalette *palette : { &AppPalette::light(), &AppPalette::dark() }) {
        const QVariant p = QVariant::fromValue(*palette);
        const TonePair live = texts.sessionBadgeTone(QStringLiteral("inProgress"), p);
        // The brand blue draws the icon on a faint tint of itself, not white on solid blue.
        QCOMPARE(live.foreground, palette->brand.background);
        // rgb() leaves the alpha out, so this compares the hue alone; the next check limits the
        // opacity to below a quarter.
        QCOMPARE(live.background.rgb(), palette->brand.background.rgb());
        QVERIFY(live.background.alphaF() < 0.25);
        // For the remaining statuses the badge uses the pill's tone unchanged; only inProgress is
        // treated specially.
        for (const char *other : { "pending", "confirmed", "completed", "cancelled", "noShow" }) {
            const QString name = QLatin1String(other);
            QCOMPARE(texts.sessionBadgeTone(name, p), texts.sessionTone(name, p));
        }
    }
}

// The name "pending" exists here and among the session statuses with different labels, "Pending
// review" and "Pending", so the result depends on which lookup is called. Verified and active
// share a tone and differ by icon.
void CommonTextsTest::profileStatusTable_data()
{
    QTest::addColumn<ProfileStatus>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("tone");
    QTest::newRow("pending") << ProfileStatus::pending << "Pending review"
                             << "hourglass_top"
                             << "warning";
    QTest::newRow("verified") << ProfileStatus::verified << "Verified"
                              << "verified"
                              << "success";
    QTest::newRow("active") << ProfileStatus::active << "Active"
                            << "check_circle"
                            << "success";
    QTest::newRow("suspended") << ProfileStatus::suspended << "Suspended"
                               << "block"
                               << "danger";
}

void CommonTextsTest::profileStatusTable()
{
    QFETCH(ProfileStatus, status);
    QFETCH(QString, label);
    QFETCH(QString, icon);
    QFETCH(QString, tone);

    const PillLook look = profileStatusLook(status);
    QCOMPARE(look.label, label);
    QCOMPARE(look.iconName, icon);
    QCOMPARE(look.toneName, tone);

    CommonTexts texts;
    QCOMPARE(texts.profileStatusLabel(enumName(status)), label);
    QCOMPARE(texts.profileStatusIcon(enumName(status)), icon);
    QCOMPARE(texts.profileStatusToneName(enumName(status)), tone);
}

void CommonTextsTest::roleTable_data()
{
    QTest::addColumn<UserRole>("role");
    QTest::addColumn<QString>("label");
    QTest::newRow("mentor") << UserRole::mentor << "Mentor";
    QTest::newRow("mentee") << UserRole::mentee << "Mentee";
    QTest::newRow("admin") << UserRole::admin << "Admin";
}

void CommonTextsTest::roleTable()
{
    QFETCH(UserRole, role);
    QFETCH(QString, label);

    const PillLook look = roleLook(role);
    QCOMPARE(look.label, label);
    // Role pills carry no icon. QString compares null and empty as equal, so either one passes.
    QCOMPARE(look.iconName, QString());
    QCOMPARE(look.toneName, QStringLiteral("neutral"));

    CommonTexts texts;
    QCOMPARE(texts.roleLabel(enumName(role)), label);
    QCOMPARE(texts.roleIcon(enumName(role)), QString());
    QCOMPARE(texts.roleToneName(enumName(role)), QStringLiteral("neutral"));
}

// Each row is a near miss: "in_progress" is not the declared inProgress, and "Pending" differs
// from pending only in case. Matching is exact, so none of them finds a look.
void CommonTextsTest::qmlLooksTakeDeclaredNamesOnly_data()
{
    QTest::addColumn<QString>("status");
    QTest::newRow("stored text") << "in_progress";
    QTest::newRow("other case") << "Pending";
    QTest::newRow("empty") << "";
}

void CommonTextsTest::qmlLooksTakeDeclaredNamesOnly()
{
    QFETCH(QString, status);
    CommonTexts texts;
    QCOMPARE(texts.sessionStatusLabel(status), QString());
    QCOMPARE(texts.sessionStatusIcon(status), QString());
    QCOMPARE(texts.profileStatusLabel(status), QString());
    QCOMPARE(texts.roleLabel(status), QString());
    // An unknown status still gets a tone to draw with.
    QCOMPARE(texts.sessionTone(status, QVariant::fromValue(AppPalette::light())),
        AppPalette::light().neutral);
}

// Walks the enums instead of a fixed list, so a newly added status is covered without touching
// this test. Roles are left out because their icon name is empty.
void CommonTextsTest::everyPillIconShipsInBothForms()
{
    QStringList icons;
    for (const SessionStatus status : enumValues<SessionStatus>())
        icons.append(sessionStatusLook(status).iconName);
    for (const ProfileStatus status : enumValues<ProfileStatus>())
        icons.append(profileStatusLook(status).iconName);
    for (const QString &icon : icons) {
        // Each icon needs an outline and a filled file: "videocam" requires videocam.svg and
        // videocam-fill.svg.
        for (const QString &form : { icon, icon + QStringLiteral("-fill") }) {
            const QString path
                = QStringLiteral(":/qt/qml/Tandrel/components/icons/%1.svg").arg(form);
            // The path is the failure message, so a missing file is named directly. The check
            // looks in the compiled-in Qt resources, which must therefore be linked into this
            // test.
            QVERIFY2(QFile::exists(path), qPrintable(path));
        }
    }
}

// Runs under QCoreApplication, so no display is needed. Tests added here must not create windows,
// fonts or pixmaps, which need a QGuiApplication. The moc include below is required because a
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(CommonTextsTest)
#include "tst_common_texts.moc"
