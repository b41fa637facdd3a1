// Reading the launch options from the start URI.
#include "core/launch_options.h"
#include "enum_table.h"

#include <QTest>

// Runs start URIs through LaunchOptions::fromUri and compares what comes out, one table row per
// URI. Each _data slot fills the rows that the slot of the same name then fetches, so column names
// and types have to agree between the two. The optional and enum types are declared as metatypes
// so that they can serve as column types. The recovery code has its own table, because it depends
// on the page in the URI as well as on the query.
Q_DECLARE_METATYPE(std::optional<UserRole>)
Q_DECLARE_METATYPE(std::optional<DemoMember>)
Q_DECLARE_METATYPE(MockScenario)
Q_DECLARE_METATYPE(ThemeMode)

class LaunchOptionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheStartUri_data();
    void readsTheStartUri();
    void demoMemberHasItsTextFormAndOrder();
    void recoveryCodeOnlyFromTheResetPasswordStart_data();
    void recoveryCodeOnlyFromTheResetPasswordStart();
};

// A row streams its values in column order: uri, role, member, scenario, theme. Text that is not
// recognised is expected to give the defaults, never an error.
void LaunchOptionsTest::readsTheStartUri_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<std::optional<UserRole>>("role");
    QTest::addColumn<std::optional<DemoMember>>("member");
    QTest::addColumn<MockScenario>("scenario");
    QTest::addColumn<ThemeMode>("theme");

    // Typed empties, because QTest checks each streamed value against its column's type; a bare
    // std::nullopt would not match.
    const std::optional<UserRole> noRole;
    const std::optional<DemoMember> noMember;
    const auto normal = MockScenario::normal;
    const auto system = ThemeMode::system;

    QTest::newRow("empty text") << "" << noRole << noMember << normal << system;
    QTest::newRow("desktop start, no query")
        << "file:///opt/tandrel/" << noRole << noMember << normal << system;
    QTest::newRow("empty query") << "http://localhost/?" << noRole << noMember << normal << system;

    // The one demo key fills either the role or the member, never both: mentee, mentor and admin
    // name a role, while consent, reset and orgadmin name a member.
    QTest::newRow("demo=mentee") << "http://localhost/?demo=mentee"
                                 << std::optional(UserRole::mentee) << noMember << normal << system;
    QTest::newRow("demo=mentor") << "/?demo=mentor" << std::optional(UserRole::mentor) << noMember
                                 << normal << system;
    QTest::newRow("demo=admin") << "/?demo=admin" << std::optional(UserRole::admin) << noMember
                                << normal << system;
    QTest::newRow("demo=consent") << "/?demo=consent" << noRole
                                  << std::optional(DemoMember::needsConsent) << normal << system;
    QTest::newRow("demo=reset") << "/?demo=reset" << noRole
                                << std::optional(DemoMember::recoveryLink) << normal << system;
    QTest::newRow("demo=orgadmin")
        << "/?demo=orgadmin" << noRole << std::optional(DemoMember::organisationAdmin) << normal
        << system;

    // Values match by exact case, so Mentee is dropped and the role stays empty.
    QTest::newRow("capital Mentee is no role")
        << "/?demo=Mentee" << noRole << noMember << normal << system;
    QTest::newRow("ADMIN is no role") << "/?demo=ADMIN" << noRole << noMember << normal << system;
    QTest::newRow("orgAdmin is no member")
        << "/?demo=orgAdmin" << noRole << noMember << normal << system;
    // The URI has its own words for members: consent selects needsConsent, but the enumerator's
    // name selects nothing.
    QTest::newRow("member name is no value")
        << "/?demo=needsConsent" << noRole << noMember << normal << system;
    // The %20 decodes to a blank that is not trimmed, so the value differs from mentee.
    QTest::newRow("trailing blank") << "/?demo=mentee%20" << noRole << noMember << normal << system;
    QTest::newRow("plus is no blank") << "/?demo=+mentee" << noRole << noMember << normal << system;
    QTest::newRow("key without value") << "/?demo" << noRole << noMember << normal << system;
    QTest::newRow("misspelt key") << "/?demos=mentee" << noRole << noMember << normal << system;
    // %6D is the letter m, so the value reads mentor by the time it is matched.
    QTest::newRow("encoded value is decoded")
        << "/?demo=%6Dentor" << std::optional(UserRole::mentor) << noMember << normal << system;

    QTest::newRow("scenario=empty")
        << "/?scenario=empty" << noRole << noMember << MockScenario::empty << system;
    QTest::newRow("scenario=error")
        << "/?scenario=error" << noRole << noMember << MockScenario::error << system;
    QTest::newRow("scenario=slow")
        << "/?scenario=slow" << noRole << noMember << MockScenario::slow << system;
    // Naming the default gives the same result as leaving the key out.
    QTest::newRow("scenario=normal")
        << "/?scenario=normal" << noRole << noMember << normal << system;
    QTest::newRow("scenario=Slow") << "/?scenario=Slow" << noRole << noMember << normal << system;
    // The whole value has to match; beginning with slow is not enough.
    QTest::newRow("scenario=slowly")
        << "/?scenario=slowly" << noRole << noMember << normal << system;

    QTest::newRow("theme=light") << "/?theme=light" << noRole << noMember << normal
                                 << ThemeMode::light;
    QTest::newRow("theme=dark") << "/?theme=dark" << noRole << noMember << normal
                                << ThemeMode::dark;
    QTest::newRow("theme=system") << "/?theme=system" << noRole << noMember << normal << system;
    QTest::newRow("theme=Dark") << "/?theme=Dark" << noRole << noMember << normal << system;

    QTest::newRow("all three keys")
        << "http://localhost:8080/?demo=admin&scenario=slow&theme=dark"
        << std::optional(UserRole::admin) << noMember << MockScenario::slow << ThemeMode::dark;
    // The scenario comes before demo here, so the order of the keys must not matter.
    QTest::newRow("member with scenario")
        << "/?scenario=error&demo=orgadmin" << noRole
        << std::optional(DemoMember::organisationAdmin) << MockScenario::error << system;
    // A code on the path "/" is also ignored: the reading test expects no recovery code for any
    // row of this table.
    QTest::newRow("other keys are ignored")
        << "/?code=abc&demo=mentor&x=1" << std::optional(UserRole::mentor) << noMember << normal
        << system;
}

void LaunchOptionsTest::readsTheStartUri()
{
    QFETCH(QString, uri);
    QFETCH(std::optional<UserRole>, role);
    QFETCH(std::optional<DemoMember>, member);
    QFETCH(MockScenario, scenario);
    QFETCH(ThemeMode, theme);

    // No row in this table starts on /reset-password, hence the fixed std::nullopt at the end.
    const LaunchOptions expected { role, member, scenario, theme, std::nullopt };
    // The text and QUrl overloads must give equal options for the same URI.
    QCOMPARE(LaunchOptions::fromUri(uri), expected);
    QCOMPARE(LaunchOptions::fromUri(QUrl(uri)), expected);
}

void LaunchOptionsTest::demoMemberHasItsTextFormAndOrder()
{
    QCOMPARE(enumText(DemoMember::needsConsent), QStringLiteral("DemoMember.needsConsent"));
    QCOMPARE(enumText(DemoMember::recoveryLink), QStringLiteral("DemoMember.recoveryLink"));
    QCOMPARE(
        enumText(DemoMember::organisationAdmin), QStringLiteral("DemoMember.organisationAdmin"));
    // The list's outer parentheses keep the macro from splitting its arguments at the commas
    // inside the braces.
    QCOMPARE(enumValues<DemoMember>(),
        (QList<DemoMember> {
            DemoMember::needsConsent, DemoMember::recoveryLink, DemoMember::organisationAdmin }));
}

// A code counts only when the path is exactly /reset-password and the value is not empty.
void LaunchOptionsTest::recoveryCodeOnlyFromTheResetPasswordStart_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<std::optional<QString>>("code");
    const std::optional<QString> none;
    QTest::newRow("recovery link")
        << "tandrel://start/reset-password?code=4f2a" << std::optional<QString>("4f2a");
    // %2B becomes a plus and %20 a blank, so a%2Bb%20c reads as "a+b c".
    QTest::newRow("encoded code is decoded")
        << "tandrel://start/reset-password?code=a%2Bb%20c" << std::optional<QString>("a+b c");
    QTest::newRow("with launch keys")
        << "/reset-password?demo=mentee&code=x1" << std::optional<QString>("x1");
    // An empty value gives no code at all, not an optional holding empty text.
    QTest::newRow("empty code") << "/reset-password?code=" << none;
    QTest::newRow("no code") << "/reset-password" << none;
    QTest::newRow("other page") << "/login?code=x1" << none;
    QTest::newRow("page below it") << "/reset-password/x?code=x1" << none;
    QTest::newRow("desktop start") << "" << none;
}

void LaunchOptionsTest::recoveryCodeOnlyFromTheResetPasswordStart()
{
    QFETCH(QString, uri);
    QFETCH(std::optional<QString>, code);
    // Only this field is compared, so the demo key in one of the rows does not affect the result.
    QCOMPARE(LaunchOptions::fromUri(uri).recoveryCode, code);
}

QTEST_GUILESS_MAIN(LaunchOptionsTest)
#include "tst_launch_options.moc"
