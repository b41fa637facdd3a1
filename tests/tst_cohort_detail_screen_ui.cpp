// A programme's page as its manager meets it on the offscreen platform, over the demo backend
// and the window's own dialogs and sheet: the summary, sections and rows, adding a member,
// matching through the drop-downs, the import sheet's refusal and closing, a paste too large
// for the import sheet's field, a file of 500 rows too large for the field to lay out (held
// and imported whole), and asking before removing a member.
#include "components/paste_limit.h"
#include "support/programme_fixtures.h"
#include "support/qml_harness.h"
#include "support/text_length_peak.h"
#include "theme/theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// The QML module is linked in statically, so nothing else refers to its plugin; without this
// import the linker can drop it and the module's types are not found at run time.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Ends with its newline, 77 characters in all. The tests compare the field's text with it exactly,
// so it has to change together with the line the sheet starts from.
const QString kImportHeader = QStringLiteral(
    "name,email,role,bio,job_title,company,experience_years,linkedin_url,province\n");
const QString kPasteRefused = QStringLiteral(
    "This text is too large to paste (over 1 MB). Split the file into smaller files.");

// Member rows, each with a bio of `bioLength` characters, until the text reaches `length`.
QString memberRows(qsizetype rows, qsizetype bioLength)
{
    // Both `%1` markers are filled by the one `arg()` call, so a row's name and address share its
    // number. Row 1 has 36 characters before the bio; the bio is not quoted, so its filler must
    // hold no comma or newline.
    QString text;
    for (qsizetype row = 1; row <= rows; ++row)
        text += QStringLiteral("Member %1,member%1@example.org,MENTEE,").arg(row)
            + QString(bioLength, QLatin1Char('b')) + QLatin1Char('\n');
    return text;
}

// Lines of 99 characters, cut to exactly `length`.
QString lines(qsizetype length)
{
    QString text;
    // The loop stops less than one line past `length`, so 100 spare characters keep the text in a
    // single allocation.
    text.reserve(length + 100);
    while (text.size() < length)
        text += QString(99, QLatin1Char('c')) + QLatin1Char('\n');
    // For 999,960 the loop builds 10,000 lines, 1,000,000 characters, and this cuts off the last
    // 40. The text then ends inside a line, without a newline.
    text.truncate(length);
    return text;
}

} // namespace

// One backend scope and one QML harness serve the whole run. What a test leaves behind is undone
// in three places: `show()` puts the programme data back, `init()` the messages and window size,
// and `cleanup()` unloads the components.
class CohortDetailScreenUiTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ProgrammeScope> m_scope;
    // Declared after `m_scope`, so it is destroyed first and the loaded components go while the
    // backend still exists.
    QmlHarness m_qml;

    // An item returned here means the page is loaded, not that its data has arrived; callers go on
    // to wait for the programme's name. Null means one of the two components failed to load.
    QQuickItem *show(const QString &cohortId = ProgrammeFixtures::cohortId())
    {
        // Fresh data for each load: the scope is shared, and a member or match added by an earlier
        // test would change the counts and names expected here.
        m_scope->repository->data() = ProgrammeFixtures::programme(ProgrammeScope::now());
        const QString location = QStringLiteral("/organisations/")
            + ProgrammeFixtures::organisationId() + QStringLiteral("/cohorts/") + cohortId;
        m_scope->router->go(location);
        // Loaded ahead of the page, so the layer for the sheet and the questions is in place when
        // a button asks for one.
        if (!m_qml.loadComponent(QStringLiteral("DialogLayer"))) return nullptr;
        return m_qml.loadComponent(QStringLiteral("CohortDetailScreen"),
            { { QStringLiteral("orgId"), ProgrammeFixtures::organisationId() },
                { QStringLiteral("cohortId"), cohortId } });
    }
    // Looked up again at each call and null when there is no sheet, which is why the waits for
    // opening test the pointer before reading a property.
    QObject *sheet() { return m_qml.findObject(QStringLiteral("adaptiveSheet")); }
    // Opens the import sheet from the programme's page; its field, holding the header line and
    // with the keyboard, or null.
    QQuickItem *openImportSheet()
    {
        // The order matters: each condition needs the one before it, and the first that fails ends
        // the chain, so the click is not tried on a page that has not filled.
        if (!show() || !m_qml.waitForText(QStringLiteral("Career Launch"))
            || !m_qml.click(m_qml.findByText(QStringLiteral("Import CSV")))
            || !QmlHarness::waitUntil(
                [this] { return sheet() && sheet()->property("opened").toBool(); }))
            return nullptr;
        // `csvField` is the outer control. The item that takes keys and holds the text is behind
        // its `field` property, and the tests need that one.
        QQuickItem *box = m_qml.findByName(QStringLiteral("csvField"));
        auto *field = box ? box->property("field").value<QQuickItem *>() : nullptr;
        // Key presses go to the item with focus, so a paste sent earlier could miss the field. The
        // text check fixes the starting point that the length sums in the paste tests rely on.
        if (!field || !QmlHarness::waitUntil([&] { return field->hasActiveFocus(); })
            || field->property("text").toString() != kImportHeader)
            return nullptr;
        return field;
    }
    void closeSheet()
    {
        // The clipboard belongs to the application, not to a test, so a pasted text of up to a
        // megabyte would otherwise stay there for the next one.
        QGuiApplication::clipboard()->clear();
        m_qml.pressKey(Qt::Key_Escape);
        // A failed check here is recorded but returns only from this helper, so callers make it
        // their last step. The sheet must exist, as its pointer is not tested.
        QVERIFY(QmlHarness::waitUntil([this] { return !sheet()->property("visible").toBool(); }));
    }
    // Picks the entry of a drop-down as a user's choice from its list does.
    bool pick(const QString &dropDown, int index)
    {
        // Both drop-downs hold a child named `dropDownBox`, so the box is searched for inside the
        // named control and not in the whole window.
        QQuickItem *control = m_qml.findByName(dropDown);
        QQuickItem *box
            = control ? m_qml.findByName(QStringLiteral("dropDownBox"), control) : nullptr;
        if (!box) return false;
        // Emits the box's signal by name without opening the list. The result is false when the
        // box has no `activated` that takes an int, so a renamed signal fails the test instead of
        // passing unnoticed.
        return QMetaObject::invokeMethod(box, "activated", Q_ARG(int, index));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_scope = std::make_unique<ProgrammeScope>(MockFixtures::adminId(),
            ProgrammeFixtures::programme(ProgrammeScope::now()), std::chrono::milliseconds(0),
            true);
        // A failure in `initTestCase()` makes Qt Test skip the test functions, so none of them
        // runs without a started harness.
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    void init()
    {
        // The messages gather in the shared scope and the tests compare the whole list, so those
        // of the test before have to go.
        m_scope->messages.shown.clear();
        // Some tests pick another size, such as 390 by 844 or 1280 by 1800; this brings the
        // default back for the next.
        m_qml.resizeWindow(QSize(1280, 800));
    }
    void cleanup()
    {
        // Unloading comes before the check, so a warning raised while the components are torn down
        // counts as well. Qt Test calls this after a failed test too.
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void showsTheSummarySectionsAndRows_data();
    void showsTheSummarySectionsAndRows();
    void addsAMemberByEmail();
    void matchesThroughTheDropDowns();
    void importSheetShowsTheRefusalAndClosesWithoutReloading();
    void importSheetRefusesAPasteTooLargeForTheField_data();
    void importSheetRefusesAPasteTooLargeForTheField();
    void importSheetImportsAFileTooLargeToShow();
    void removingAMemberAsksFirst();
    void emptyProgrammeShowsTheEmptyStates();
};

void CohortDetailScreenUiTest::showsTheSummarySectionsAndRows_data()
{
    QTest::addColumn<QSize>("size");
    // Both widths expect the same texts, so nothing in the list below may be dropped from the
    // narrow layout.
    QTest::newRow("expanded") << QSize(1280, 800);
    QTest::newRow("compact") << QSize(390, 844);
}

void CohortDetailScreenUiTest::showsTheSummarySectionsAndRows()
{
    QFETCH(QSize, size);
    // Resized before the page is loaded, so the page is built at this size and not rearranged from
    // the one `init()` set.
    m_qml.resizeWindow(size);
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Career Launch")));
    // The programme's name does not prove that the needs-attention section has filled, so that
    // section is waited for by a text of its own.
    QVERIFY(m_qml.waitForText(QStringLiteral("No confirmed log in 30 days")));
    // The counts come from one mentor and one mentee who are not matched yet; the label keeps its
    // plural for 1.
    QVERIFY(m_qml.shown({ QStringLiteral("Cohort"), QStringLiteral("Import CSV"),
        QStringLiteral("1 mentors"), QStringLiteral("1 mentees"), QStringLiteral("0 matched"),
        QStringLiteral("100% completion rate"), QStringLiteral("Outcomes"),
        QStringLiteral("Communicates clearly"), QStringLiteral("Needs attention"),
        QStringLiteral("Lerato Nkosi"), QStringLiteral("Last session Sun, 4 Jan 2026"),
        QStringLiteral("No mentor assigned"), QStringLiteral("Mentor-mentee matches"),
        QStringLiteral("No matches yet"), QStringLiteral("Cohort roster"),
        QStringLiteral("Thandi Mokoena"), QStringLiteral("Add member by email"),
        QStringLiteral("Account email"), QStringLiteral("Role in cohort"), QStringLiteral("Mentee"),
        QStringLiteral("Match mentor & mentee"), QStringLiteral("Create match") }));
    QVERIFY(!m_qml.findByName(QStringLiteral("noSessionsWarning"))->isVisible());
    // Neither a mentor nor a mentee has been chosen at this point.
    QVERIFY(!m_qml.findByName(QStringLiteral("createMatchButton"))->isEnabled());
    // "Evidence" for the roster's mentee and in the needs-attention row.
    QVERIFY(m_qml.findByName(QStringLiteral("evidenceButton"))->isVisible());
    QVERIFY(m_qml.findByName(QStringLiteral("atRiskEvidenceButton"))->isVisible());
    QCOMPARE(m_qml.findByName(QStringLiteral("removeMemberButton"))->property("tooltip").toString(),
        QStringLiteral("Remove Thandi Mokoena"));
}

void CohortDetailScreenUiTest::addsAMemberByEmail()
{
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Career Launch")));
    QQuickItem *field = m_qml.findByName(QStringLiteral("memberEmailField"));
    m_qml.typeText(QStringLiteral("ayesha.patel@example.org"),
        qvariant_cast<QQuickItem *>(field->property("field")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Add member"))));

    // Compares the whole list, so a second message would fail here as much as a missing one.
    QVERIFY(QmlHarness::waitUntil([&] {
        return m_scope->messages.shown == QStringList { QStringLiteral("Member added to cohort.") };
    }));
    // The new name and the count going from 1 to 2 show that the page took up the change without
    // being opened again.
    QVERIFY(m_qml.waitForText(QStringLiteral("Ayesha Patel")));
    QVERIFY(m_qml.waitForText(QStringLiteral("2 mentees")));
    // Lerato Nkosi already has a session, so of the two mentees just the new one is counted and
    // named.
    QVERIFY(m_qml.waitForText(QStringLiteral("1 mentee with no sessions yet")));
    QVERIFY(m_qml.shown({ QStringLiteral("Follow up early: Ayesha Patel.") }));
    QCOMPARE(qvariant_cast<QQuickItem *>(field->property("field"))->property("text").toString(),
        QString());
}

void CohortDetailScreenUiTest::matchesThroughTheDropDowns()
{
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Career Launch")));
    // The mentor from the drop-down's own list, the mentee as a pick.
    QQuickItem *mentorBox = m_qml.findByName(
        QStringLiteral("dropDownBox"), m_qml.findByName(QStringLiteral("mentorDropDown")));
    QVERIFY(m_qml.click(mentorBox));
    QQuickItem *entry = nullptr;
    // The same name also stands in the roster, so a text counts only if its parent is a list
    // entry. The class name is searched and not compared, since QML types can carry a generated
    // suffix. The list may take a moment to appear, hence the wait.
    QVERIFY(QmlHarness::waitUntil([&] {
        for (QQuickItem *item : m_qml.findAllByText(QStringLiteral("Thandi Mokoena")))
            if (item->parentItem()
                && QByteArray(item->parentItem()->metaObject()->className())
                       .contains("ItemDelegate"))
                entry = item->parentItem();
        return entry != nullptr;
    }));
    QVERIFY(m_qml.click(entry));
    // Shows that the click on the entry became the box's choice before the mentee is picked.
    QVERIFY(QmlHarness::waitUntil([&] {
        return mentorBox->property("displayText").toString() == QStringLiteral("Thandi Mokoena");
    }));
    // Index 0 is Lerato Nkosi, the programme's one mentee.
    QVERIFY(pick(QStringLiteral("menteeDropDown"), 0));
    QQuickItem *create = m_qml.findByName(QStringLiteral("createMatchButton"));
    QVERIFY(QmlHarness::waitUntil([&] { return create->isEnabled(); }));
    QVERIFY(m_qml.click(create));

    // The mentee stands before the arrow and the mentor after it.
    QVERIFY(m_qml.waitForText(QStringLiteral("Lerato Nkosi → Thandi Mokoena")));
    QCOMPARE(m_scope->messages.shown, QStringList { QStringLiteral("Mentor assigned.") });
    QVERIFY(m_qml.waitForText(QStringLiteral("1 matched")));
    // The mentee choice is cleared, so the button waits for the next mentee.
    QVERIFY(!create->isEnabled());
    QCOMPARE(m_qml.findByName(QStringLiteral("removeMatchButton"))->property("tooltip").toString(),
        QStringLiteral("Remove match"));
}

void CohortDetailScreenUiTest::importSheetShowsTheRefusalAndClosesWithoutReloading()
{
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Career Launch")));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Import CSV"))));
    QVERIFY(
        QmlHarness::waitUntil([this] { return sheet() && sheet()->property("opened").toBool(); }));
    QVERIFY(
        m_qml.shown({ QStringLiteral("Import cohort members (CSV)"), QStringLiteral("CSV content"),
            QStringLiteral("Close"), QStringLiteral("Validate & import") }));

    // The field holds the header line alone, so there is no row to import. The sheet stays open
    // with its refusal, and Escape is what closes it.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Validate & import"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("The file has a header but no rows.")));

    m_qml.pressKey(Qt::Key_Escape);
    QVERIFY(QmlHarness::waitUntil([this] { return !sheet()->property("visible").toBool(); }));
    // The refusal belongs to the sheet; nothing is reported through the page's messages.
    QVERIFY(m_scope->messages.shown.isEmpty());
}

void CohortDetailScreenUiTest::importSheetRefusesAPasteTooLargeForTheField_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("taken");

    // One quoted value on one line: 1,000,036 characters with the rest of its row, before the
    // header is counted.
    const QString bigField = QStringLiteral("Big Value,big@example.org,MENTEE,\"")
        + QString(1'000'000, QLatin1Char('x')) + QStringLiteral("\"\n");
    QTest::newRow("a value of a million characters") << bigField << false;
    // Within the limit by itself, past it with the header already in the field.
    QTest::newRow("past the limit with the text already there") << lines(999'960) << false;
    // 500 rows of at least 557 characters, 280,284 with the longer row numbers. That is well under
    // the paste limit, yet more than the field is given to show.
    const QString fiveHundredRows = memberRows(500, 520);
    // Guards the size the row's name promises, should the shape of `memberRows()` change.
    QVERIFY(fiveHundredRows.size() > 280'000 && fiveHundredRows.size() < 290'000);
    QTest::newRow("500 rows, 280 KB") << fiveHundredRows << true;
}

void CohortDetailScreenUiTest::importSheetRefusesAPasteTooLargeForTheField()
{
    QFETCH(QString, pasted);
    QFETCH(bool, taken);
    QQuickItem *field = openImportSheet();
    QVERIFY(field);
    // Holds the text to be imported, which for a large file is not the text in the field.
    QObject *importer = m_qml.findObject(QStringLiteral("csvImportState"));
    QVERIFY(importer);

    QGuiApplication::clipboard()->setText(pasted);
    m_qml.pressKey(Qt::Key_V, Qt::ControlModifier);
    if (taken) {
        // Taken whole by the sheet, which shows its start in place of the field.
        QTRY_COMPARE(
            importer->property("text").toString().size(), kImportHeader.size() + pasted.size());
        // The length was waited for first, 77 + 280,284 = 280,361 here, so the long texts are
        // compared just once, when the paste has arrived.
        QCOMPARE(importer->property("text").toString(), kImportHeader + pasted);
        QVERIFY(!m_qml.findByText(kPasteRefused));
    } else {
        QVERIFY(m_qml.waitForText(kPasteRefused));
        // A refused paste leaves the field as it was, with no cut-off part of the text in it.
        QCOMPARE(field->property("text").toString(), kImportHeader);
        // The message goes with the next change of the text.
        m_qml.typeText(QStringLiteral("A"));
        QCOMPARE(field->property("text").toString(), kImportHeader + QLatin1Char('A'));
        QVERIFY(m_qml.waitForNoText(kPasteRefused));
    }
    closeSheet();
}

void CohortDetailScreenUiTest::importSheetImportsAFileTooLargeToShow()
{
    QQuickItem *field = openImportSheet();
    QVERIFY(field);
    // Set up before the paste, so that it also catches a long text that was in the field for a
    // moment and gone again, which the check of the final text would miss.
    const TextLengthPeak peak(field);
    const QString rows = memberRows(500, 520);
    QGuiApplication::clipboard()->setText(rows);
    m_qml.pressKey(Qt::Key_V, Qt::ControlModifier);

    // The field never lays the file out: the sheet holds it and shows its first lines.
    const QString note = QLocale(QLocale::English).toString(kImportHeader.size() + rows.size())
        + QStringLiteral(" characters: too many to edit here, so only the start is shown. "
                         "\"Validate & import\" checks and imports all of them.");
    QVERIFY(m_qml.waitForText(note));
    QCOMPARE_LE(peak.peak(), kLargestShownFileText);
    QCOMPARE(field->property("text").toString(), kImportHeader);
    // The header is trimmed because a shown line has no newline. Row 1 is cut after 160
    // characters, 36 before the bio and 124 of it, and ends in an ellipsis.
    QVERIFY(m_qml.shown({ QStringLiteral("CSV content"), kImportHeader.trimmed(),
        QStringLiteral("Member 1,member1@example.org,MENTEE,") + QString(124, QLatin1Char('b'))
            + QChar(0x2026),
        QStringLiteral("Clear") }));
    // The field has given way to the preview, so the keyboard has to move to something the user
    // can still act on.
    QTRY_VERIFY(m_qml.findByName(QStringLiteral("clearCsvButton"))->hasActiveFocus());

    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Validate & import"))));
    // The count covers the whole held text and not just the lines on show.
    QVERIFY(m_qml.waitForText(QStringLiteral("Imported 500 rows (500 created, 0 linked)")));

    // Cleared, the field takes the keyboard again with the header line alone.
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("clearCsvButton"))));
    QVERIFY(m_qml.waitForNoText(note));
    // This is the same item that was found when the sheet opened, so it has to outlive the preview
    // that stood in its place.
    QTRY_VERIFY(field->hasActiveFocus());
    QCOMPARE(field->property("text").toString(), kImportHeader);
    closeSheet();
}

void CohortDetailScreenUiTest::removingAMemberAsksFirst()
{
    // Tall enough for the roster to be on screen.
    m_qml.resizeWindow(QSize(1280, 1800));
    QVERIFY(show());
    QVERIFY(m_qml.waitForText(QStringLiteral("Career Launch")));
    // The button found by this name is the one for Thandi Mokoena; the question uses the first
    // name and the text under it the full one.
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("removeMemberButton"))));
    QVERIFY(m_qml.waitForText(QStringLiteral("Remove Thandi from this cohort?")));
    QVERIFY(m_qml.shown({ QStringLiteral("Any mentor or mentee assignments for Thandi Mokoena in "
                                         "this cohort will also be removed.") }));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Keep it"))));
    QVERIFY(QmlHarness::waitUntil(
        [&] { return !m_qml.findByText(QStringLiteral("Remove Thandi from this cohort?")); }));
    // Declining must leave no trace: no message, and the member still on the page.
    QVERIFY(m_scope->messages.shown.isEmpty());
    QVERIFY(m_qml.findByText(QStringLiteral("Thandi Mokoena")));
}

void CohortDetailScreenUiTest::emptyProgrammeShowsTheEmptyStates()
{
    // The data is the same full programme as elsewhere; only the cohort in the route and on the
    // page differs.
    QVERIFY(show(ProgrammeFixtures::emptyCohortId()));
    QVERIFY(m_qml.waitForText(QStringLiteral("Second Intake")));
    QVERIFY(m_qml.waitForText(QStringLiteral("Nobody needs attention")));
    QVERIFY(
        m_qml.shown({ QStringLiteral("No members in this cohort"), QStringLiteral("No matches yet"),
            QStringLiteral("0 mentors"), QStringLiteral("0% completion rate") }));
    // With nobody to match, the form is absent and not just disabled.
    QVERIFY(!m_qml.findByText(QStringLiteral("Match mentor & mentee")));
}

// Clipboard, window and key presses need a GUI application object, which this macro creates before
// the tests run.
QTEST_MAIN(CohortDetailScreenUiTest)
#include "tst_cohort_detail_screen_ui.moc"
