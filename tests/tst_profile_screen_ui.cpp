// The profile page as its owner meets it on the offscreen platform, over the demo backend and
// the window's own dialogs: the mentee's and mentor's pages, editing and saving, a form that
// refuses bad input and keeps it, the bio that stops at its limit, the one-line fields that cut
// a long paste or drop to what they lay out at once, the rejected applicant's
// resubmission, the privacy notice, signing out (and keeping it), by mouse and keyboard, and a
// programme's name beside its evidence link at each window width.
#include "components/paste_limit.h"
#include "support/limited_field_cases.h"
#include "support/programme_fixtures.h"
#include "support/qml_harness.h"
#include "theme/theme.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// The QML module is linked statically, so its plugin class has to be named here; otherwise the
// linker may drop it and the module's types would not be found.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The fixture people, with two interest areas and the mentee interested in the first.
FixtureSet withInterests()
{
    // Starts from the shared fixtures and replaces the interest areas outright, so the page offers
    // exactly the two areas made here.
    FixtureSet set = MockFixtures::withSessionsInEachStatus(ProgrammeScope::now());
    Domain data;
    data.id = QStringLiteral("d-0000-7000-9000-000000000001");
    data.name = QStringLiteral("Data Science");
    Domain design;
    design.id = QStringLiteral("d-0000-7000-9000-000000000002");
    design.name = QStringLiteral("Design");
    set.domains = { data, design };
    // A single link row ties the mentee to Data Science. The mentor gets none, which is what makes
    // the mentor's page show the "None chosen yet" line.
    set.profileDomains = { ProfileDomain { MockFixtures::menteeId(), data.id } };
    for (Profile &p : set.profiles) {
        if (p.id != MockFixtures::menteeId()) continue;
        p.province = QStringLiteral("Gauteng");
        p.bio = QStringLiteral("Second-year student.");
        // The tags and the ampersand are there on purpose: menteeSeesTheirPage() looks for this
        // exact string to see that it is not drawn as markup.
        p.institution = QStringLiteral("<b>Wits</b> & Co");
    }
    return set;
}

} // namespace

// Every test puts a fresh fixture set into the shared scope through show(), drives the page
// through the harness, and then checks both what is drawn and what the scope's repository, router
// or message list holds. The scope outlives the single tests, so state that a test leaves in it
// has to be replaced by show() or init() before the next one.
class ProfileScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    std::unique_ptr<ProgrammeScope> m_scope;
    // Declared after m_scope, so it is destroyed first and the QML side goes away while the scope
    // still exists.
    QmlHarness m_qml;

    // Assigns the whole data set anew, so an edit saved by an earlier test cannot reach this one.
    // The person must be part of that set, and the data goes in before the sign-in so that the
    // signed-in user belongs to it.
    QQuickItem *show(const QString &personId, const FixtureSet &data = withInterests())
    {
        m_scope->repository->data() = data;
        m_scope->repository->signInAs(personId);
        m_scope->router->go(QStringLiteral("/profile"));
        // The dialog layer is loaded beside the page. If it fails, the null result is caught by
        // the QVERIFY that callers put around show().
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        return m_qml.loadComponent(QStringLiteral("ProfileScreen"));
    }
    // The input inside a form field.
    QQuickItem *input(const QString &fieldName)
    {
        // The named item is a wrapper, and the control that takes text and focus sits in its
        // "field" property. The result is null when no item has the name or the property holds no
        // item.
        QQuickItem *box = m_qml.findByName(fieldName);
        return box ? box->property("field").value<QQuickItem *>() : nullptr;
    }
    // Returns a copy made at the moment of the call, so call it again after a save to see the new
    // values. Someone must be signed in, because the result of currentUser() is dereferenced
    // unchecked.
    Profile me() const { return *m_scope->repository->currentUser(); }
    // The steps are joined with &&, so the button is looked up only once its text is there, and
    // true means that the form's heading has appeared.
    bool openForm()
    {
        return m_qml.waitForText(QStringLiteral("Edit"))
            && m_qml.click(m_qml.findByName(QStringLiteral("editButton")))
            && m_qml.waitForText(QStringLiteral("Edit your profile"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The scope has to exist before the harness starts, since the first scope QML meets is the
        // one it keeps for the whole run.
        m_scope = std::make_unique<ProgrammeScope>(
            MockFixtures::menteeId(), withInterests(), std::chrono::milliseconds(0), true);
        QVERIFY(m_qml.start());
        // The theme is reached through the harness, so this comes after start() has been verified;
        // a failed QVERIFY leaves the function before this line.
        m_qml.theme()->setReducedMotion(true);
    }
    // Qt Test calls this before each test function and again before each data row. Emptying the
    // message list lets a test compare the complete list with the one message it expects, and the
    // resize undoes the window sizes that the layout tests set.
    void init()
    {
        m_scope->messages.shown.clear();
        m_qml.resizeWindow(QSize(1280, 1400));
    }
    void cleanup()
    {
        // The page is removed before the warnings are checked, so a QML warning raised while it is
        // torn down fails the test too.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    // Qt Test runs these slots in the order they are declared. A slot ending in _data is not a
    // test itself: it fills the rows for the slot of the same name, which then runs once per row.
    void menteeSeesTheirPage();
    void mentorSeesTheirWeeklyTimes();
    void menteeEditsAndSaves();
    void badInputIsShownUnderItsFieldAndKept();
    void bioStopsAtItsLimit_data();
    void bioStopsAtItsLimit();
    void oneLineFieldsCutALongPaste_data();
    void oneLineFieldsCutALongPaste();
    void rejectedApplicantResubmits();
    void privacyNoticeOpensAndCloses();
    void signOutCanBeKeptOrDone();
    void accountButtonsStartAtTheCardsContentEdge_data();
    void accountButtonsStartAtTheCardsContentEdge();
    void tabMovesThroughTheFormAndEnterSaves();
    void formOpenedByKeyboardStartsAtItsFirstField();
    void refusedSaveFocusesTheFirstFieldWithAMessage_data();
    void refusedSaveFocusesTheFirstFieldWithAMessage();
    void cohortNameKeepsRoomBesideItsEvidenceLink_data();
    void cohortNameKeepsRoomBesideItsEvidenceLink();
};

void ProfileScreenUiTest::menteeSeesTheirPage()
{
    QVERIFY(show(MockFixtures::menteeId()));
    // The name is waited for first; the checks that follow look at the page as it stands and need
    // it filled in.
    QVERIFY(m_qml.waitForText(QStringLiteral("Lerato Nkosi")));
    QVERIFY(m_qml.shown({ QStringLiteral("Profile"), QStringLiteral("Your details"),
        QStringLiteral("Province"), QStringLiteral("Gauteng"), QStringLiteral("Institution"),
        QStringLiteral("Bio"), QStringLiteral("Second-year student."), QStringLiteral("Interests"),
        QStringLiteral("Data Science"), QStringLiteral("Cohorts & programmes"),
        QStringLiteral("You are not part of a cohort yet."), QStringLiteral("Account"),
        QStringLiteral("Email"), QStringLiteral("lerato.nkosi@example.org"),
        QStringLiteral("Member since"), QStringLiteral("6 Jan 2025"),
        QStringLiteral("Privacy notice"), QStringLiteral("Sign out"), QStringLiteral("Mentee"),
        QStringLiteral("Active") }));
    // Text from a person is shown as typed, never read as markup.
    QQuickItem *institution = m_qml.findByText(QStringLiteral("<b>Wits</b> & Co"));
    // Finding the string does not settle the matter, because a Text item keeps its source in
    // "text" even when it draws it as markup. The text format has to be compared as well.
    QVERIFY(institution);
    QCOMPARE(institution->property("textFormat").toInt(), int(Qt::PlainText));
    // These belong to mentors, to rejected applicants or to managing organisations. The check
    // comes last because on a page still loading it would pass without meaning anything.
    QVERIFY(m_qml.hidden({ QStringLiteral("Weekly availability"), QStringLiteral("Company"),
        QStringLiteral("Your mentor application was not approved"),
        QStringLiteral("Manage organisations") }));
}

void ProfileScreenUiTest::mentorSeesTheirWeeklyTimes()
{
    QVERIFY(show(MockFixtures::mentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Weekly availability")));
    QVERIFY(m_qml.shown(
        { QStringLiteral("Tue"), QStringLiteral("10:00–12:00"), QStringLiteral("Times in SAST."),
            QStringLiteral("Manage availability"), QStringLiteral("Areas of expertise"),
            QStringLiteral("None chosen yet. Edit your profile to add some."),
            QStringLiteral("Company"), QStringLiteral("Experience") }));
    // The harness holds just the dialog layer and the profile page, so the route is the evidence
    // that the button works; no availability screen opens here.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Manage availability"))));
    QCOMPARE(m_scope->router->location(), QStringLiteral("/availability"));
}

void ProfileScreenUiTest::menteeEditsAndSaves()
{
    QVERIFY(show(MockFixtures::menteeId()));
    QVERIFY(openForm());
    QVERIFY(m_qml.shown({ QStringLiteral("Full name"), QStringLiteral("Institution (optional)"),
        QStringLiteral("Short bio"), QStringLiteral("Cancel"), QStringLiteral("Save changes") }));
    // The province in the registration form's drop-down, showing the stored one.
    QCOMPARE(input(QStringLiteral("provinceField"))->property("displayText").toString(),
        QStringLiteral("Gauteng"));
    // With "Your details" gone, the form has taken the place of the reading view. That is why the
    // return of this heading is used below as the sign that the form has closed.
    QVERIFY(m_qml.hidden({ QStringLiteral("Company"), QStringLiteral("Years of experience"),
        QStringLiteral("Your details") }));
    QCOMPARE(input(QStringLiteral("nameField"))->property("text").toString(),
        QStringLiteral("Lerato Nkosi"));

    // The fixture's institution is already in the field. Without emptying it the typed "Wits"
    // would be added to the old text and the comparison with the stored value would fail.
    input(QStringLiteral("institutionField"))->setProperty("text", QString());
    m_qml.typeText(QStringLiteral("Wits"), input(QStringLiteral("institutionField")));
    QVERIFY(m_qml.click(input(QStringLiteral("provinceField"))));
    // "Limpopo" is not the stored province, so its text appears when the list has opened and can
    // then be clicked.
    QVERIFY(m_qml.waitForText(QStringLiteral("Limpopo")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Limpopo"))));
    QVERIFY(QmlHarness::waitUntil([&] {
        return input(QStringLiteral("provinceField"))->property("displayText").toString()
            == QStringLiteral("Limpopo");
    }));
    // Data Science is already chosen through the fixture's link, so this click adds a second area
    // and leaves the first in place.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Design"))));
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("saveButton"))));

    QVERIFY(m_qml.waitForText(QStringLiteral("Your details")));
    // Comparing the whole list also catches a second or an unexpected message.
    QCOMPARE(m_scope->messages.shown, QStringList { QStringLiteral("Profile saved.") });
    QCOMPARE(me().institution, std::optional(QStringLiteral("Wits")));
    QCOMPARE(me().province, std::optional(QStringLiteral("Limpopo")));
    QVERIFY(m_qml.shown(
        { QStringLiteral("Wits"), QStringLiteral("Limpopo"), QStringLiteral("Design") }));
}

void ProfileScreenUiTest::badInputIsShownUnderItsFieldAndKept()
{
    QVERIFY(show(MockFixtures::menteeId()));
    QVERIFY(openForm());
    QQuickItem *name = input(QStringLiteral("nameField"));
    // Emptied first so that the typed "L" is the whole name: one character, which the form refuses
    // as too short.
    name->setProperty("text", QString());
    m_qml.typeText(QStringLiteral("L"), name);
    // The chip is a toggle, and this was the mentee's one area. Clicking it leaves none, so the
    // same save is refused for two reasons at once.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Data Science"))));
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("saveButton"))));

    QVERIFY(m_qml.waitForText(QStringLiteral("That name looks too short.")));
    QVERIFY(m_qml.shown(
        { QStringLiteral("Choose at least one."), QStringLiteral("Edit your profile") }));
    // Every message of the form starts on one line, under a field or under the chips.
    const auto textStart = [&](const QString &text) {
        // The start of the text is the item's scene position plus its left padding. An item at 100
        // with a padding of 12 and an item at 112 with none both give 112, so messages built
        // differently can still be compared.
        QQuickItem *line = m_qml.findByText(text);
        return line->mapToScene(QPointF(line->property("leftPadding").toDouble(), 0)).x();
    };
    QCOMPARE(textStart(QStringLiteral("Choose at least one.")),
        textStart(QStringLiteral("That name looks too short.")));
    // The refused text must still be in the input, while the repository keeps the old name and no
    // success message has been sent.
    QCOMPARE(name->property("text").toString(), QStringLiteral("L"));
    QCOMPARE(me().name, QStringLiteral("Lerato Nkosi"));
    QVERIFY(m_scope->messages.shown.isEmpty());

    // Cancelling has to drop the "L": the reading view shows the stored name again.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Cancel"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Your details")));
    QVERIFY(m_qml.shown({ QStringLiteral("Lerato Nkosi") }));
}

void ProfileScreenUiTest::bioStopsAtItsLimit_data()
{
    // The limit given here must agree with the 500 in the counter text that the test below
    // expects.
    addLimitedFieldRows(500);
}

void ProfileScreenUiTest::bioStopsAtItsLimit()
{
    QVERIFY(show(MockFixtures::menteeId()));
    QVERIFY(openForm());
    // The function turns a length into the counter text expected for it: 500 gives "500 of 500
    // characters".
    checkLimitedFieldRow(m_qml, input(QStringLiteral("bioField")), [](qsizetype length) {
        return QString::number(length) + QStringLiteral(" of 500 characters");
    });
}

void ProfileScreenUiTest::oneLineFieldsCutALongPaste_data()
{
    // Without a limit of their own, they take from a paste or drop what they lay out at once.
    addLimitedFieldRows(kLargestPastedText, LimitedInput::pastedOnly,
        { QStringLiteral("nameField"), QStringLiteral("companyField"),
            QStringLiteral("jobTitleField"), QStringLiteral("yearsField"),
            QStringLiteral("linkedinField") });
}

void ProfileScreenUiTest::oneLineFieldsCutALongPaste()
{
    QFETCH(QString, field);
    // The mentor is used because the mentee's form has no company or years field, and the rows
    // name both.
    QVERIFY(show(MockFixtures::mentorId()));
    QVERIFY(openForm());
    // Unlike the bio, no counter text is passed for these fields.
    checkLimitedFieldRow(m_qml, input(field));
}

void ProfileScreenUiTest::rejectedApplicantResubmits()
{
    QVERIFY(show(MockFixtures::rejectedMentorId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Your mentor application was not approved")));
    QVERIFY(m_qml.shown({ QStringLiteral("Resubmit application"), QStringLiteral("Your details"),
        QStringLiteral("Suspended") }));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Resubmit application"))));
    // The notice is expected to go as a result of the click, so its absence is waited for before
    // the message and the new status are checked.
    QVERIFY(m_qml.waitForNoText(QStringLiteral("Your mentor application was not approved")));
    QCOMPARE(m_scope->messages.shown,
        QStringList { QStringLiteral("Application sent for review again.") });
    QVERIFY(m_qml.waitForText(QStringLiteral("Pending review")));
}

void ProfileScreenUiTest::privacyNoticeOpensAndCloses()
{
    QVERIFY(show(MockFixtures::menteeId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Privacy notice")));
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("privacyButton"))));
    // "Who we are" stands inside the notice. The words "Privacy notice" are on the account card as
    // well and could not tell an open notice from a closed one.
    QVERIFY(m_qml.waitForText(QStringLiteral("Who we are")));
    m_qml.pressKey(Qt::Key_Escape);
    QVERIFY(m_qml.waitForNoText(QStringLiteral("Who we are")));
}

void ProfileScreenUiTest::signOutCanBeKeptOrDone()
{
    QVERIFY(show(MockFixtures::menteeId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Sign out")));
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("signOutButton"))));
    // The question mark matters: "Sign out" without it is the label of the button, which is there
    // before the dialog opens.
    QVERIFY(m_qml.waitForText(QStringLiteral("Sign out?")));
    QVERIFY(m_qml.shown(
        { QStringLiteral("You can sign back in at any time."), QStringLiteral("Keep it") }));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Keep it"))));
    QVERIFY(m_qml.waitForNoText(QStringLiteral("Sign out?")));
    // Keeping the session must leave the user signed in, and the same button must then be able to
    // open the dialog a second time.
    QVERIFY(m_scope->repository->currentUser());

    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("signOutButton"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Sign out?")));
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("dialogConfirmButton"))));
    // The repository is polled because the sign-out may finish after the click has returned.
    QVERIFY(QmlHarness::waitUntil([&] { return !m_scope->repository->currentUser(); }));
    QCOMPARE(m_scope->router->location(), QStringLiteral("/"));
    // Lets the page finish reacting to the missing user before cleanup() removes it and looks at
    // the warnings.
    m_qml.settle();
}

void ProfileScreenUiTest::accountButtonsStartAtTheCardsContentEdge_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("compact 390") << QSize(390, 844);
    QTest::newRow("expanded 1024") << QSize(1024, 768);
    QTest::newRow("expanded 1440") << QSize(1440, 900);
}

void ProfileScreenUiTest::accountButtonsStartAtTheCardsContentEdge()
{
    QFETCH(QSize, size);
    // The size is set before the page is loaded, so the page is built for this width; settling
    // afterwards lets the positions come to rest before they are measured.
    m_qml.resizeWindow(size);
    QVERIFY(show(MockFixtures::menteeId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Privacy notice")));
    m_qml.settle();
    // The account card's rows start at its content edge; so do the text button's icon and
    // label (its padding stands out into the card's margin) and the outlined button's border.
    QQuickItem *email = m_qml.findByText(QStringLiteral("Email"));
    QVERIFY(email);
    // The row of the label: what holds the badge and the column of the label and the value.
    QQuickItem *row = email->parentItem() ? email->parentItem()->parentItem() : nullptr;
    QVERIFY(row);
    const qreal edge = row->mapToScene({}).x();
    QQuickItem *privacy = m_qml.findByName(QStringLiteral("privacyButton"));
    QQuickItem *signOut = m_qml.findByName(QStringLiteral("signOutButton"));
    QVERIFY(privacy && signOut);
    // The padding is added because the button itself begins left of the edge. With an edge at 40,
    // a button at 28 with a padding of 12 has its label at 40, a difference of 0.
    const qreal privacyLeft
        = privacy->mapToScene({}).x() + privacy->property("leftPadding").toDouble();
    // Less than one unit of difference is accepted, which leaves room for fractional positions; on
    // failure the two positions are printed.
    QVERIFY2(qAbs(privacyLeft - edge) < 1,
        qPrintable(QStringLiteral("privacy label at %1, rows at %2").arg(privacyLeft).arg(edge)));
    // The outlined button's border is its own left side, so no padding is added here.
    QVERIFY2(qAbs(signOut->mapToScene({}).x() - edge) < 1,
        qPrintable(QStringLiteral("sign-out border at %1, rows at %2")
                       .arg(signOut->mapToScene({}).x())
                       .arg(edge)));
}

void ProfileScreenUiTest::tabMovesThroughTheFormAndEnterSaves()
{
    QVERIFY(show(MockFixtures::menteeId()));
    QVERIFY(openForm());
    QQuickItem *name = input(QStringLiteral("nameField"));
    name->forceActiveFocus(Qt::TabFocusReason);
    m_qml.pressKey(Qt::Key_Tab);
    QVERIFY(!name->hasActiveFocus());
    QQuickItem *save = m_qml.findByName(QStringLiteral("saveButton"));
    // Focus is set straight on the button, so the test does not depend on how many stops lie
    // between the name and the button. Nothing was edited, and the save is still expected to
    // report success.
    save->forceActiveFocus(Qt::TabFocusReason);
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(m_qml.waitForText(QStringLiteral("Your details")));
    QCOMPARE(m_scope->messages.shown, QStringList { QStringLiteral("Profile saved.") });
}

void ProfileScreenUiTest::formOpenedByKeyboardStartsAtItsFirstField()
{
    QVERIFY(show(MockFixtures::menteeId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Edit")));
    // The tab reason makes this keyboard focus, and Space then presses the button without the
    // mouse.
    m_qml.findByName(QStringLiteral("editButton"))->forceActiveFocus(Qt::TabFocusReason);
    m_qml.pressKey(Qt::Key_Space);
    QVERIFY(m_qml.waitForText(QStringLiteral("Edit your profile")));
    // Focus may arrive after the heading does, so it is waited for.
    QVERIFY(QmlHarness::waitUntil(
        [&] { return input(QStringLiteral("nameField"))->hasActiveFocus(); }));
    // Tab goes on through the form from there.
    m_qml.pressKey(Qt::Key_Tab);
    QVERIFY(!input(QStringLiteral("nameField"))->hasActiveFocus());
    QQuickItem *focused = m_qml.window().activeFocusItem();
    QVERIFY(focused);
    QQuickItem *form = m_qml.findByName(QStringLiteral("editForm"));
    // Leaving the name field is not enough: the focus must still be inside the form and not on
    // something around it.
    QVERIFY(form && form->isAncestorOf(focused));
}

void ProfileScreenUiTest::refusedSaveFocusesTheFirstFieldWithAMessage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("clearAreas");
    QTest::addColumn<QString>("focused");
    QTest::newRow("name and areas: the name") << "L" << true << "nameField";
    QTest::newRow("areas alone: their first chip") << "Lerato Nkosi" << true << "domainChip";
    // The one row that keeps the areas is also the one saved by keyboard, so clearAreas decides
    // both things in the test.
    QTest::newRow("name alone, pressed with the keyboard") << "L" << false << "nameField";
}

void ProfileScreenUiTest::refusedSaveFocusesTheFirstFieldWithAMessage()
{
    QFETCH(QString, name);
    QFETCH(bool, clearAreas);
    QFETCH(QString, focused);
    QVERIFY(show(MockFixtures::menteeId()));
    QVERIFY(openForm());
    input(QStringLiteral("nameField"))->setProperty("text", name);
    if (clearAreas) QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Data Science"))));
    QQuickItem *save = m_qml.findByName(QStringLiteral("saveButton"));
    if (clearAreas) {
        QVERIFY(m_qml.click(save));
    } else {
        save->forceActiveFocus(Qt::TabFocusReason);
        m_qml.pressKey(Qt::Key_Return);
    }
    // The name is judged first. "L" with no areas expects the name message, "Lerato Nkosi" (12
    // characters) with no areas expects the one about areas, and a kept area leaves the name as
    // the sole reason.
    QVERIFY(m_qml.waitForText(clearAreas && name.size() > 1
            ? QStringLiteral("Choose at least one.")
            : QStringLiteral("That name looks too short.")));
    // For the name the focus lands on the input inside the wrapper, whereas a chip takes the focus
    // itself.
    QQuickItem *target = focused == u"nameField" ? input(focused) : m_qml.findByName(focused);
    QVERIFY(target);
    QTRY_VERIFY(target->hasActiveFocus());
    QCOMPARE(me().name, QStringLiteral("Lerato Nkosi"));
}

void ProfileScreenUiTest::cohortNameKeepsRoomBesideItsEvidenceLink_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pageWidth"); // the window's width less the navigation's
    QTest::newRow("compact") << QSize(390, 844) << 390;
    // The page gets what the navigation leaves: 1024 - 96 = 928 here and 1440 - 248 = 1192 in the
    // next row. At 390 nothing is taken off.
    QTest::newRow("expanded, beside the rail") << QSize(1024, 768) << 1024 - 96;
    QTest::newRow("expanded, beside the side bar") << QSize(1440, 900) << 1440 - 248;
}

void ProfileScreenUiTest::cohortNameKeepsRoomBesideItsEvidenceLink()
{
    QFETCH(QSize, size);
    QFETCH(int, pageWidth);
    // The page is loaded alone, without the navigation, so the window is made as wide as the page
    // would be. The theme is told the full window width, so at 1024 it lays out for 1024 while the
    // page has 928.
    m_qml.resizeWindow(QSize(pageWidth, size.height()));
    m_qml.theme()->setWindowWidth(size.width());
    FixtureSet data = ProgrammeFixtures::programme(ProgrammeScope::now());
    const QString longName = QStringLiteral("Final-year Industry Mentoring 2026");
    data.cohorts.first().name = longName;
    QVERIFY(show(MockFixtures::menteeId(), data));
    QVERIFY(m_qml.waitForText(longName));
    QQuickItem *name = m_qml.findByText(longName);
    QQuickItem *link = m_qml.findByName(QStringLiteral("evidenceButton"));
    QVERIFY(link && link->isVisible());
    QVERIFY2(name->property("lineCount").toInt() <= 2,
        qPrintable(QStringLiteral("%1 lines").arg(name->property("lineCount").toInt())));
    // The two items may have different parents, so both boxes are mapped to the scene before they
    // are compared.
    const QRectF nameBox = name->mapRectToScene(QRectF(0, 0, name->width(), name->height()));
    const QRectF linkBox = link->mapRectToScene(QRectF(0, 0, link->width(), link->height()));
    QVERIFY(!nameBox.intersects(linkBox));
    QVERIFY(m_qml.click(link));
    // The link has to carry both ids, the cohort's and that of the mentee signed in.
    QCOMPARE(m_scope->router->location(),
        QStringLiteral("/cohorts/%1/evidence/%2")
            .arg(ProgrammeFixtures::cohortId(), MockFixtures::menteeId()));
}

// Supplies main() with an application object. The moc file is included after it because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ProfileScreenUiTest)
#include "tst_profile_screen_ui.moc"
