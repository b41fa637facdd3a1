// What a screen reader (or any program on the accessibility bus) gets from the password fields
// of the whole application, through Qt's accessibility interface: a named password field
// whose text is dots while the password is hidden, and the typed text once the person chose to
// show it.
#include "app.h"
#include "clock.h"
#include "support/app_window_driver.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

const QString kSecret = QStringLiteral("s3cret pass");
const QString kDots = QString(kSecret.size(), QChar(0x2022));

QString valueOf(QAccessibleInterface *accessible)
{
    return accessible->text(QAccessible::Value);
}

QString textOf(QAccessibleInterface *accessible)
{
    QAccessibleTextInterface *text = accessible->textInterface();
    return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text interface>");
}

// With a screen reader on, Qt Quick marks a password input as a password edit on its Accessible
// attached object; the offscreen platform has none, so the test marks it as Qt Quick would.
void markAsPasswordEdit(QQuickItem *input)
{
    const auto children = input->children();
    for (QObject *child : children)
        if (child->inherits("QQuickAccessibleAttached")) child->setProperty("passwordEdit", true);
}

} // namespace

class PasswordFieldsAccessibleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void passwordIsMaskedUntilShown_data();
    void passwordIsMaskedUntilShown();
    void otherFieldsReadAsTyped();

private:
    FixedClock m_clock { AppWindowDriver::demoNow() };
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
};

void PasswordFieldsAccessibleTest::initTestCase()
{
#ifndef TANDREL_DEMO_BACKEND
    QSKIP("The pages are reached over the demo backend, which only demo builds have.");
#endif
    AppWindowDriver::prepareRoads();
}

void PasswordFieldsAccessibleTest::cleanup()
{
    m_road.reset();
    m_app.reset();
    const QStringList warnings = AppWindowDriver::warningsAfterRoad();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

void PasswordFieldsAccessibleTest::passwordIsMaskedUntilShown_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("sign-in") << "tandrel://start/login"
                             << "LoginScreen"
                             << "passwordField"
                             << "Password"
                             << "";
    QTest::newRow("registration") << "tandrel://start/register"
                                  << "RegisterScreen"
                                  << "passwordField"
                                  << "Password"
                                  << "At least 8 characters.";
    const QString reset = QStringLiteral("tandrel://start/reset-password?demo=reset");
    QTest::newRow("new password") << reset << "ResetPasswordScreen"
                                  << "newPasswordField"
                                  << "New password"
                                  << "";
    // The form's one toggle shows both of its fields.
    QTest::newRow("confirmation") << reset << "ResetPasswordScreen"
                                  << "confirmPasswordField"
                                  << "Confirm password"
                                  << "";
}

void PasswordFieldsAccessibleTest::passwordIsMaskedUntilShown()
{
    QFETCH(QString, uri);
    QFETCH(QString, screen);
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, description);

    AppServices services;
    services.clock = &m_clock;
    m_app = startWholeApp(uri, QSize(1280, 800), services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    AppWindowDriver &road = *m_road;
    QTRY_COMPARE(road.topScreen(), screen);
    QTRY_VERIFY(road.named(field));
    QQuickItem *input = AppWindowDriver::input(road.named(field));
    QVERIFY(road.type(input, kSecret));
    markAsPasswordEdit(input);

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(input);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().passwordEdit);
    QVERIFY(accessible->state().focusable);
    QVERIFY(accessible->state().focused);
    QVERIFY(!accessible->state().invisible);
    QCOMPARE(valueOf(accessible), kDots);
    QCOMPARE(textOf(accessible), kDots);
    QCOMPARE(accessible->textInterface()->characterCount(), kSecret.size());
    const QPoint topLeft = m_app->window()->mapToGlobal(input->mapToScene({ 0, 0 }).toPoint());
    QCOMPARE(accessible->rect(), QRect(topLeft, input->size().toSize()));

    // The field stays where the tree has it: among its parent's children.
    QAccessibleInterface *parent = accessible->parent();
    QVERIFY(parent);
    const int index = parent->indexOfChild(accessible);
    QVERIFY(index >= 0);
    QCOMPARE(parent->child(index), accessible);

    QQuickItem *toggle = road.named(QStringLiteral("passwordToggle"));
    QVERIFY(road.click(toggle));
    QTRY_VERIFY(!accessible->state().passwordEdit);
    QCOMPARE(QAccessible::queryAccessibleInterface(input), accessible);
    QCOMPARE(valueOf(accessible), kSecret);
    QCOMPARE(textOf(accessible), kSecret);
    QCOMPARE(accessible->text(QAccessible::Name), name);

    QVERIFY(road.click(toggle));
    QTRY_VERIFY(accessible->state().passwordEdit);
    QCOMPARE(valueOf(accessible), kDots);
    QCOMPARE(textOf(accessible), kDots);
}

// Every text input has the same accessible object: one that never hides its text is told as
// typed, and is no password field.
void PasswordFieldsAccessibleTest::otherFieldsReadAsTyped()
{
    AppServices services;
    services.clock = &m_clock;
    m_app = startWholeApp(QStringLiteral("tandrel://start/login"), QSize(1280, 800), services);
    QVERIFY(m_app);
    m_road = std::make_unique<AppWindowDriver>(*m_app);
    QTRY_COMPARE(m_road->topScreen(), QStringLiteral("LoginScreen"));
    QTRY_VERIFY(m_road->named(QStringLiteral("emailField")));
    QQuickItem *input = AppWindowDriver::input(m_road->named(QStringLiteral("emailField")));
    const QString address = AppWindowDriver::demoMenteeAlias();
    QVERIFY(m_road->type(input, address));

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(input);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Email"));
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(!accessible->state().passwordEdit);
    QVERIFY(accessible->state().editable);
    QCOMPARE(valueOf(accessible), address);
    QCOMPARE(textOf(accessible), address);
}

QTEST_MAIN(PasswordFieldsAccessibleTest)
#include "tst_password_fields_accessible.moc"
