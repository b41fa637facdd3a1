// The registration page as a visitor meets it on the offscreen platform: the fields each role
// shows, the role cards' layouts, the messages of an empty form and the consent card's error
// border, the bio's hard stop, the province list, the interest chips, a sign-up through to
// both result views, the failure banner, the privacy notice and the keyboard on the cards.
#include "support/fake_repository.h"
#include "support/mock_fixtures.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

class SignUpRecorder : public FakeRepository
{
public:
    QList<SignUpInput> inputs;
    QCoro::Task<Profile> signUp(SignUpInput input) override
    {
        inputs.append(input);
        return FakeRepository::signUp(input);
    }
};

Domain area(const QString &id, const QString &name)
{
    Domain domain;
    domain.id = id;
    domain.name = name;
    return domain;
}

Profile newAccount(UserRole role, ProfileStatus status)
{
    Profile p = FakeRepository::profile(QStringLiteral("a9000000-0000-4000-8000-000000000001"),
        role, QStringLiteral("Lerato Nkosi"));
    p.status = status;
    return p;
}

} // namespace

class RegisterScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    ScreenScope m_screen;
    SignUpRecorder &m_repository = m_screen.own<SignUpRecorder>();
    QmlHarness m_qml;

    QQuickItem *show(QSize window = QSize(1280, 800))
    {
        m_qml.resizeWindow(window);
        QQuickItem *page = m_qml.loadComponent(QStringLiteral("RegisterScreen"));
        QmlHarness::waitUntil([&] { return m_repository.scripts.listDomains.calls() > 0; });
        m_qml.settle();
        return page;
    }
    QQuickItem *input(const char *field)
    {
        QQuickItem *box = m_qml.findByName(QString::fromLatin1(field));
        return box ? box->property("field").value<QQuickItem *>() : nullptr;
    }
    bool shown(const QString &text) { return m_qml.findByText(text) != nullptr; }
    QQuickItem *item(const char *name) { return m_qml.findByName(QString::fromLatin1(name)); }
    // Brings the item into the scrolling form's view, as a user scrolling down would.
    void reveal(QQuickItem *target)
    {
        QQuickItem *scroll = item("formSide");
        const qreal y
            = target->mapToItem(
                        scroll->property("contentItem").value<QQuickItem *>(), QPointF(0, 0))
                  .y();
        const qreal most
            = qMax(0.0, scroll->property("contentHeight").toDouble() - scroll->height());
        scroll->setProperty("contentY", qBound(0.0, y - 100, most));
        m_qml.settle();
    }
    bool press(QQuickItem *target)
    {
        if (!target) return false;
        reveal(target);
        return m_qml.click(target);
    }
    void chooseProvince(const QString &name)
    {
        QVERIFY(press(input("provinceField")));
        QVERIFY(QmlHarness::waitUntil([&] { return shown(name); }));
        QVERIFY(m_qml.click(m_qml.findByText(name)));
        m_qml.settle();
    }
    void fillMentee()
    {
        m_qml.typeText(QStringLiteral("Lerato Nkosi"), input("nameField"));
        m_qml.typeText(QStringLiteral("lerato@students.velmar.ac.za"), input("emailField"));
        m_qml.typeText(QStringLiteral("secret123"), input("passwordField"));
        chooseProvince(QStringLiteral("Gauteng"));
        m_qml.typeText(QStringLiteral("Second-year engineering student."), input("bioField"));
        QVERIFY(press(m_qml.findByText(QStringLiteral("Design"))));
        QVERIFY(press(item("consentBox")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_screen.fakes(ScreenScope::Fake::messages | ScreenScope::Fake::dialogs)
            .on(QStringLiteral("/register"))
            .start();
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        m_repository.scripts.listDomains.answer(
            { area(QStringLiteral("d1"), QStringLiteral("Software")),
                area(QStringLiteral("d2"), QStringLiteral("Design")) });
    }
    void cleanup()
    {
        m_qml.clear();
        m_repository.inputs.clear();
        if (m_repository.currentUser()) m_repository.announce(std::nullopt);
        m_screen.auth->setRegistering(false);
        m_screen.router->go(QStringLiteral("/register"));
        QML_VERIFY_NO_WARNINGS(m_qml);
    }
    void cleanupTestCase()
    {
        m_qml.clear();
        m_screen.dispose();
    }

    void eachRoleShowsItsFields();
    void roleCardsStandSideBySideFrom440_data();
    void roleCardsStandSideBySideFrom440();
    void emptyFormShowsTheMessagesAndSendsNothing();
    void bioStopsAt500Characters();
    void provincesAreOfferedInOrder();
    void menteeSignUpShowsTheVerifiedWelcome();
    void pendingAccountSeesWhatHappensNextAndDoneSignsOut();
    void failureShowsTheBannerAndKeepsTheForm();
    void noInterestAreasShowTheInformationBanner();
    void privacyNoticeOpensFromTheConsentCard();
    void keyboardChoosesARoleCard();
    void tabKeepsTheFocusedControlInView_data();
    void tabKeepsTheFocusedControlInView();
    void returnMovesOnToTheRolesNextField_data();
    void returnMovesOnToTheRolesNextField();
};

void RegisterScreenUiTest::eachRoleShowsItsFields()
{
    QVERIFY(show());
    for (const char *text : { "Create your account",
             "It takes about two minutes. You can change these details later.", "I am joining as",
             "Mentee", "A student or young innovator looking for guidance.", "Mentor",
             "A working professional who wants to give back.", "About you", "Full name", "Email",
             "Use your university or college address (ending in .ac.za) to be verified straight "
             "away.",
             "Password", "At least 8 characters.", "Province", "Short bio", "0 of 500 characters",
             "Your interests", "Software", "Design", "Read the privacy notice", "Create account",
             "Already have an account?", "Sign in",
             "I agree that Quorvane may process my personal information to run Tandrel, as "
             "described in the privacy notice (POPIA).",
             "Join a community that invests in the next generation of builders." })
        QVERIFY2(shown(QString::fromUtf8(text)), text);
    QVERIFY(!shown(QStringLiteral("Company")));
    QVERIFY(m_qml.findByName(QStringLiteral("registerForm"))->width() <= 560);

    QVERIFY(press(item("mentorCard")));
    QVERIFY(QmlHarness::waitUntil([&] { return shown(QStringLiteral("Work email")); }));
    for (const char *text : { "Company", "Job title", "Years of experience",
             "LinkedIn profile (optional)", "Your expertise", "Submit application" })
        QVERIFY2(shown(QString::fromUtf8(text)), text);
    QVERIFY(!shown(QStringLiteral("Province")));
    QVERIFY(!shown(QStringLiteral("Use your university or college address (ending in .ac.za) to be "
                                  "verified straight away.")));
}

void RegisterScreenUiTest::roleCardsStandSideBySideFrom440_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("compact 390 x 844") << QSize(390, 844) << false;
    QTest::newRow("expanded 1440 x 900") << QSize(1440, 900) << true;
}

void RegisterScreenUiTest::roleCardsStandSideBySideFrom440()
{
    QFETCH(QSize, window);
    QFETCH(bool, sideBySide);
    QVERIFY(show(window));
    QQuickItem *mentee = item("menteeCard");
    QQuickItem *mentor = item("mentorCard");
    QCOMPARE(item("roleChoice")->width() >= 440, sideBySide);
    const QPointF a = mentee->mapToScene(QPointF(0, 0));
    const QPointF b = mentor->mapToScene(QPointF(0, 0));
    QCOMPARE(qFuzzyCompare(a.y(), b.y()), sideBySide);
    if (sideBySide) {
        QCOMPARE(mentee->width(), mentor->width());
        QCOMPARE(mentee->height(), mentor->height());
        QCOMPARE(b.x() - (a.x() + mentee->width()), 12.0);
    }
}

void RegisterScreenUiTest::emptyFormShowsTheMessagesAndSendsNothing()
{
    QVERIFY(show());
    QVERIFY(press(item("submitButton")));
    QVERIFY(QmlHarness::waitUntil(
        [&] { return shown(QStringLiteral("Please accept the privacy notice to continue.")); }));
    for (const char *text : { "Enter your full name.", "Enter your email address.",
             "Choose a password.", "Choose your province.",
             "Add a short bio so others know who you are.", "Choose at least one interest." })
        QVERIFY2(shown(QString::fromUtf8(text)), text);
    QCOMPARE(item("consentCard")->property("border").value<QObject *>()->property("width").toReal(),
        1.5);
    QVERIFY(m_repository.inputs.isEmpty());
    // The keyboard goes to the first field with a message.
    QVERIFY(input("nameField")->hasActiveFocus());
}

void RegisterScreenUiTest::bioStopsAt500Characters()
{
    QVERIFY(show());
    QQuickItem *bio = input("bioField");
    m_qml.typeText(QString(495, QLatin1Char('a')), bio);
    m_qml.typeText(QStringLiteral("bcdefghij"));
    QCOMPARE(bio->property("text").toString().size(), 500);
    QVERIFY(bio->property("text").toString().endsWith(QStringLiteral("bcdef")));
    QVERIFY(shown(QStringLiteral("500 of 500 characters")));
}

void RegisterScreenUiTest::provincesAreOfferedInOrder()
{
    QVERIFY(show());
    // Nothing is chosen at first, and the field says what to do rather than stand blank.
    QCOMPARE(input("provinceField")->property("displayText").toString(),
        QStringLiteral("Choose a province"));
    QVERIFY(press(input("provinceField")));
    QVERIFY(QmlHarness::waitUntil([&] { return shown(QStringLiteral("Western Cape")); }));
    QStringList offered;
    for (const char *name : { "Eastern Cape", "Free State", "Gauteng", "KwaZulu-Natal", "Limpopo",
             "Mpumalanga", "North West", "Northern Cape", "Western Cape" }) {
        QQuickItem *option = m_qml.findByText(QString::fromUtf8(name));
        QVERIFY2(option, name);
        offered << QString::fromUtf8(name);
        if (offered.size() > 1) {
            QQuickItem *before = m_qml.findByText(offered.at(offered.size() - 2));
            QVERIFY(option->mapToScene(QPointF(0, 0)).y() > before->mapToScene(QPointF(0, 0)).y());
        }
    }
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("North West"))));
    QVERIFY(QmlHarness::waitUntil([&] {
        return input("provinceField")->property("currentText").toString()
            == QStringLiteral("North West");
    }));
    QCOMPARE(
        input("provinceField")->property("displayText").toString(), QStringLiteral("North West"));
}

void RegisterScreenUiTest::menteeSignUpShowsTheVerifiedWelcome()
{
    const Profile account = newAccount(UserRole::mentee, ProfileStatus::verified);
    m_repository.scripts.signUp.answer(account);
    QVERIFY(show());
    fillMentee();
    QVERIFY(press(item("submitButton")));
    QVERIFY(QmlHarness::waitUntil([&] { return shown(QStringLiteral("You are in, Lerato")); }));
    QCOMPARE(m_repository.inputs.size(), 1);
    QCOMPARE(
        m_repository.inputs.first().province, std::optional<QString>(QStringLiteral("Gauteng")));
    QCOMPARE(m_repository.inputs.first().domainIds, QStringList { QStringLiteral("d2") });
    QCOMPARE(m_repository.inputs.first().password, QStringLiteral("secret123"));
    for (const char *text :
        { "Your institutional email confirms you are a student, so your account is verified.",
            "Account verified",
            "Browse mentors by interest and request your first session whenever you are ready.",
            "Find a mentor", "Mentorship that fits around your studies and your work." })
        QVERIFY2(shown(QString::fromUtf8(text)), text);
    QVERIFY(!item("registerForm")->isVisible());
    // The new user is signed in; the hold keeps the welcome on screen.
    m_repository.announce(account);
    QVERIFY(QmlHarness::waitUntil([&] { return m_screen.auth->signedIn(); }));
    m_qml.settle();
    QCOMPARE(m_screen.router->location(), QStringLiteral("/register"));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Find a mentor"))));
    QVERIFY(QmlHarness::waitUntil(
        [&] { return m_screen.router->location() == QStringLiteral("/mentors"); }));
    QVERIFY(!m_screen.auth->registering());
}

void RegisterScreenUiTest::pendingAccountSeesWhatHappensNextAndDoneSignsOut()
{
    m_repository.scripts.signUp.answer(newAccount(UserRole::mentee, ProfileStatus::active));
    m_repository.scripts.signOut.answer();
    QVERIFY(show(QSize(390, 844)));
    fillMentee();
    QVERIFY(press(item("submitButton")));
    QVERIFY(QmlHarness::waitUntil([&] { return shown(QStringLiteral("Thanks, Lerato")); }));
    for (const char *text : { "Your account is pending review.", "What happens next",
             "Your email is not an institutional (.ac.za) address, so a coordinator checks your "
             "details.",
             "You get a notification in Tandrel when your account is approved.",
             "Then browse mentors and request your first session.",
             "You can sign in at any time to check your status.", "Done" })
        QVERIFY2(shown(QString::fromUtf8(text)), text);
    QVERIFY(press(m_qml.findByText(QStringLiteral("Done"))));
    QVERIFY(
        QmlHarness::waitUntil([&] { return m_screen.router->location() == QStringLiteral("/"); }));
    QCOMPARE(m_repository.scripts.signOut.calls(), 1);
    QVERIFY(!m_screen.auth->registering());
}

void RegisterScreenUiTest::failureShowsTheBannerAndKeepsTheForm()
{
    const QString offline
        = QStringLiteral("This needs a connection. Connect to the internet and try again.");
    m_repository.scripts.signUp.failWith(NeedsConnection(offline));
    QVERIFY(show());
    fillMentee();
    QVERIFY(press(item("submitButton")));
    QVERIFY(QmlHarness::waitUntil([&] { return shown(offline); }));
    QCOMPARE(item("registerError")->property("tone").toString(), QStringLiteral("danger"));
    QCOMPARE(input("nameField")->property("text").toString(), QStringLiteral("Lerato Nkosi"));
    QCOMPARE(input("passwordField")->property("text").toString(), QStringLiteral("secret123"));
    QVERIFY(!m_screen.auth->registering());
    QVERIFY(item("submitButton")->isEnabled());
}

void RegisterScreenUiTest::noInterestAreasShowTheInformationBanner()
{
    m_repository.scripts.listDomains.answer({});
    QVERIFY(show());
    QVERIFY(QmlHarness::waitUntil([&] {
        return shown(QStringLiteral(
            "No interest areas are set up yet. You can add them from your profile later."));
    }));
    QVERIFY(!item("domainPicker"));
}

void RegisterScreenUiTest::privacyNoticeOpensFromTheConsentCard()
{
    QVERIFY(show());
    const int before = m_screen.dialogs.privacyNotices;
    QVERIFY(press(item("readPrivacyNotice")));
    QVERIFY(QmlHarness::waitUntil([&] { return m_screen.dialogs.privacyNotices == before + 1; }));
}

void RegisterScreenUiTest::keyboardChoosesARoleCard()
{
    QVERIFY(show());
    item("mentorCard")->forceActiveFocus(Qt::TabFocusReason);
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(QmlHarness::waitUntil([&] { return shown(QStringLiteral("Work email")); }));
    // Tab goes on from the cards to the first field.
    m_qml.pressKey(Qt::Key_Tab);
    QVERIFY(QmlHarness::waitUntil([&] { return input("nameField")->hasActiveFocus(); }));
    m_qml.pressKey(Qt::Key_Backtab);
    QVERIFY(QmlHarness::waitUntil([&] { return item("mentorCard")->hasActiveFocus(); }));
    m_qml.pressKey(Qt::Key_Backtab);
    m_qml.pressKey(Qt::Key_Space);
    QVERIFY(QmlHarness::waitUntil([&] { return shown(QStringLiteral("Province")); }));
}

void RegisterScreenUiTest::tabKeepsTheFocusedControlInView_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("390x844") << QSize(390, 844);
    QTest::newRow("1024x768") << QSize(1024, 768);
}

void RegisterScreenUiTest::tabKeepsTheFocusedControlInView()
{
    QFETCH(QSize, window);
    QVERIFY(show(window));
    QQuickItem *scroll = item("formSide");
    QVERIFY(scroll);
    // Down the whole mentee form to the send button, each stop within the form's shown part.
    QList<QQuickItem *> visited;
    for (int step = 0; step < 30; ++step) {
        m_qml.pressKey(Qt::Key_Tab);
        m_qml.settle();
        QQuickItem *focused = m_qml.window().activeFocusItem();
        QVERIFY(focused);
        if (visited.contains(focused)) break;
        visited.append(focused);
        const QRectF box
            = focused->mapRectToItem(scroll, QRectF(0, 0, focused->width(), focused->height()));
        QVERIFY2(box.top() >= -0.5 && box.bottom() <= scroll->height() + 0.5,
            qPrintable(QStringLiteral("%1 at %2..%3 of a %4 px view")
                           .arg(focused->objectName())
                           .arg(box.top())
                           .arg(box.bottom())
                           .arg(scroll->height())));
    }
    QVERIFY(visited.size() > 8);
}

void RegisterScreenUiTest::returnMovesOnToTheRolesNextField_data()
{
    QTest::addColumn<bool>("asMentor");
    QTest::addColumn<QString>("next");
    QTest::newRow("mentee") << false << QStringLiteral("provinceField");
    QTest::newRow("mentor") << true << QStringLiteral("companyField");
}

void RegisterScreenUiTest::returnMovesOnToTheRolesNextField()
{
    QFETCH(bool, asMentor);
    QFETCH(QString, next);
    QVERIFY(show());
    if (asMentor) QVERIFY(press(item("mentorCard")));
    m_qml.typeText(QStringLiteral("secret123"), input("passwordField"));
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(QmlHarness::waitUntil([&] {
        return m_qml.findByName(next)->property("field").value<QQuickItem *>()->hasActiveFocus();
    }));
    // Return never sends the form from a field.
    QVERIFY(m_repository.inputs.isEmpty());
    QVERIFY(!shown(QStringLiteral("Enter your full name.")));
}

QTEST_MAIN(RegisterScreenUiTest)
#include "tst_register_screen_ui.moc"
