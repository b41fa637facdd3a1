// The window's dialogs and sheets as a user meets them on the offscreen platform: their texts
// and buttons, Escape and presses outside, the reason's validation and field limits, the
// sheet's form by window width, and the short message that replaces the one before.
#include "components/dialog_host.h"
#include "support/limited_field_cases.h"
#include "support/qml_harness.h"
#include "support/run_task.h"
#include "theme/theme.h"

#include <QQmlComponent>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Pulls the QML module's plugin into the executable when it is linked statically; without a
// reference from code the linker could drop it and the module's types would not be found.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The message carries tags on purpose: they must appear on screen as typed, not as formatting.
ConfirmRequest cancelRequest(bool destructive)
{
    return { .title = QStringLiteral("Cancel this session?"),
        .message = QStringLiteral("Your mentor will be told. <b>Not bold</b>"),
        .confirmLabel = QStringLiteral("Cancel session"),
        .destructive = destructive };
}

// The required flag selects the field limit that the tests below count against, 500 when true and
// 300 when false.
ReasonRequest declineRequest(bool required)
{
    return { .title = QStringLiteral("Decline request"),
        .message = QStringLiteral("Tell the mentee why."),
        .fieldLabel = QStringLiteral("Reason"),
        .confirmLabel = QStringLiteral("Decline"),
        .required = required };
}

} // namespace

// One harness serves all tests. Each test loads its own scene into it, usually through showLayer,
// acts by mouse and keyboard, and then waits for the task and the popup, because input and
// bindings take effect through the event loop.
class DialogsUiTest : public QObject
{
    Q_OBJECT
    QmlHarness m_qml;
    // Set by showLayer and put back to null in cleanup, so no test can go on with the host of an
    // earlier scene.
    DialogHost *m_host = nullptr;

    // The dialog layer in a window of the given size, with motion off so that nothing waits
    // for an animation.
    bool showLayer(QSize size = QSize(1280, 800))
    {
        // The size comes first so that the layer is loaded into a window that already has its
        // final width, which decides the form of a sheet.
        m_qml.resizeWindow(size);
        m_qml.theme()->setReducedMotion(true);
        QQuickItem *layer = m_qml.loadComponent(QStringLiteral("DialogLayer"));
        // Null if the layer failed to load or has no such property; the false result then stops
        // the test at its QVERIFY.
        m_host = layer ? layer->property("host").value<DialogHost *>() : nullptr;
        return m_host != nullptr;
    }
    // A Qt Quick popup is a QObject but not an item, so it is looked up as an object and read
    // through its properties.
    QObject *popup(const char *name) { return m_qml.findObject(QString::fromLatin1(name)); }
    // "opened" turns true only when the enter transition is over, so presses sent after this meet
    // a popup in its final place. A popup that does not exist counts as a failure.
    bool waitOpened(const char *name)
    {
        QObject *p = popup(name);
        return p && QmlHarness::waitUntil([p] { return p->property("opened").toBool(); });
    }
    // Waits on "visible" because "opened" already turns false when the exit transition begins,
    // while the popup still covers the window.
    bool waitClosed(const char *name)
    {
        QObject *p = popup(name);
        return p && QmlHarness::waitUntil([p] { return !p->property("visible").toBool(); });
    }
    // The point is in window coordinates and no item is looked up, which is what a press on the
    // scrim needs.
    void clickAt(QPoint point) { QTest::mouseClick(&m_qml.window(), Qt::LeftButton, {}, point); }
    QQuickItem *reasonField() { return m_qml.findByName(QStringLiteral("reasonField")); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_qml.start()); }
    void cleanup()
    {
        // The scene is cleared before the warnings are checked, so those raised while it is taken
        // down count against the test too.
        m_qml.clear();
        m_host = nullptr;
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void confirmationShowsItsTextsInOrder();
    void confirmationAnswers_data();
    void confirmationAnswers();
    void confirmationOpensOnKeepIt();
    void dialogAnsweredWhileOpeningCloses_data();
    void dialogAnsweredWhileOpeningCloses();
    void confirmButtonColours_data();
    void confirmButtonColours();
    void requiredReasonIsCheckedOnConfirm();
    void goBackGivesNoneEvenWhenTextWasTyped();
    void escapeDismissesTheReasonDialog();
    void reasonFieldStopsTakingInputAtItsLimit_data();
    void reasonFieldStopsTakingInputAtItsLimit();
    void reasonFieldKeepsTypedAndPastedTextToItsLimit_data();
    void reasonFieldKeepsTypedAndPastedTextToItsLimit();
    void privacyNoticeShowsItsSectionsAndCloses();
    void sheetFormFollowsTheWindowWidth_data();
    void sheetFormFollowsTheWindowWidth();
    void sideSheetDismissals_data();
    void sideSheetDismissals();
    void heldSheetStaysWhileItsContentSaves_data();
    void heldSheetStaysWhileItsContentSaves();
    void secondMessageReplacesTheFirst();
};

void DialogsUiTest::confirmationShowsItsTextsInOrder()
{
    QVERIFY(showLayer());
    auto task = m_host->confirmAction(cancelRequest(true));
    QVERIFY(waitOpened("confirmDialog"));
    QVERIFY(m_qml.findByText(QStringLiteral("Cancel this session?")));
    // Looked up with its tags in the text; the format check that follows makes sure they are also
    // drawn as plain characters.
    QQuickItem *message
        = m_qml.findByText(QStringLiteral("Your mentor will be told. <b>Not bold</b>"));
    QVERIFY(message);
    QCOMPARE(message->property("textFormat").toInt(), int(Qt::PlainText));
    QQuickItem *keep = m_qml.findByText(QStringLiteral("Keep it"));
    QQuickItem *confirm = m_qml.findByText(QStringLiteral("Cancel session"));
    QVERIFY(keep && confirm);
    // "Keep it" first, then the confirm button at the end.
    QVERIFY(keep->mapToScene({ 0, 0 }).x() < confirm->mapToScene({ 0, 0 }).x());
    // The request is still waiting after the checks; dismissing it gives the task its answer
    // before the test ends.
    m_host->dismissDialog();
    QCOMPARE(runTask(std::move(task)), false);
}

// The ways that answer false run through different parts of the QML: a button, the key handling
// and the scrim. The last two rows press a key on a button that was given the focus first.
void DialogsUiTest::confirmationAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("expected");
    QTest::newRow("confirm button") << "confirm" << true;
    QTest::newRow("keep it") << "keep" << false;
    QTest::newRow("escape") << "escape" << false;
    // Pressed at (10, 10), near the window's corner and away from the dialog.
    QTest::newRow("press outside") << "outside" << false;
    QTest::newRow("return on the focused confirm button") << "return" << true;
    QTest::newRow("enter on the focused keep button") << "enter keep" << false;
}

void DialogsUiTest::confirmationAnswers()
{
    QFETCH(QString, how);
    QFETCH(bool, expected);
    QVERIFY(showLayer());
    auto task = m_host->confirmAction(cancelRequest(false));
    QVERIFY(waitOpened("confirmDialog"));
    if (how == u"confirm")
        QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Cancel session"))));
    else if (how == u"keep")
        QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Keep it"))));
    else if (how == u"escape")
        m_qml.pressKey(Qt::Key_Escape);
    else if (how.startsWith(u"return") || how.startsWith(u"enter")) {
        // "enter keep" ends in "keep" and picks the keep button; "return" has no such ending and
        // picks the confirm button.
        QQuickItem *button = m_qml.findByText(
            how.endsWith(u"keep") ? QStringLiteral("Keep it") : QStringLiteral("Cancel session"));
        QVERIFY(button);
        // The tab reason marks the focus as coming from the keyboard, which is what brings up the
        // focus ring awaited next.
        button->forceActiveFocus(Qt::TabFocusReason);
        // The ring shows that the button has taken the focus; a key sent earlier could reach
        // another item.
        QVERIFY(QmlHarness::waitUntil([&] {
            QQuickItem *ring = m_qml.findByName(QStringLiteral("focusRing"), button);
            return ring && ring->isVisible();
        }));
        // Qt reports the main key and the one on the number pad as different keys, so a button has
        // to handle both.
        if (how.startsWith(u"return"))
            m_qml.pressKey(Qt::Key_Return);
        else
            m_qml.pressKey(Qt::Key_Enter, Qt::KeypadModifier);
    } else
        clickAt(QPoint(10, 10));
    // The press passes through the event loop, so the answer is waited for here, unlike a direct
    // call to the host.
    QVERIFY(QmlHarness::waitUntil([&] { return task.isReady(); }));
    QCOMPARE(runTask(std::move(task)), expected);
    QVERIFY(waitClosed("confirmDialog"));
    QCOMPARE(m_host->dialog(), QString());
}

void DialogsUiTest::confirmationOpensOnKeepIt()
{
    QVERIFY(showLayer());
    auto task = m_host->confirmAction(cancelRequest(false));
    QVERIFY(waitOpened("confirmDialog"));
    QQuickItem *keep = m_qml.findByText(QStringLiteral("Keep it"));
    QVERIFY(keep);
    // No key or press moved the focus here: the dialog itself puts it on the button that changes
    // nothing, so a hasty Return answers false.
    QVERIFY(QmlHarness::waitUntil([&] { return keep->hasActiveFocus(); }));
    // The ring shows from the start, so the user can see which button Return will press.
    QVERIFY(m_qml.findByName(QStringLiteral("focusRing"), keep)->isVisible());
    m_qml.pressKey(Qt::Key_Return);
    QVERIFY(QmlHarness::waitUntil([&] { return task.isReady(); }));
    QCOMPARE(runTask(std::move(task)), false);
    QVERIFY(waitClosed("confirmDialog"));
}

void DialogsUiTest::dialogAnsweredWhileOpeningCloses_data()
{
    QTest::addColumn<int>("afterMs");
    // No wait after the popup exists: the answer comes at the very start of the opening.
    QTest::newRow("at once") << 0;
    QTest::newRow("halfway through the fade-in") << 60;
}

// An answer given before the dialog has finished fading in (Enter pressed at once) must
// still take the dialog and its scrim away; a dialog left on screen takes every later press.
void DialogsUiTest::dialogAnsweredWhileOpeningCloses()
{
    QFETCH(int, afterMs);
    QVERIFY(showLayer());
    // showLayer switched motion off, which would leave no fade-in to interrupt. The next showLayer
    // switches it off again.
    m_qml.theme()->setReducedMotion(false);
    auto task = m_host->confirmAction(cancelRequest(false));
    // Waits only for the popup to exist; waiting for "opened" would let the fade-in finish and
    // miss the case.
    QVERIFY(QmlHarness::waitUntil([this] { return popup("confirmDialog"); }));
    // Kept: the answer comes at that moment of the fade-in, which only time reaches.
    QTest::qWait(afterMs);
    m_host->answerConfirm(true);
    // The answer does not depend on the animation: the task is finished at once and the popup
    // follows in its own time.
    QVERIFY(task.isReady());
    QVERIFY(waitClosed("confirmDialog"));

    // The next dialog opens and takes presses.
    auto next = m_host->askForReason(declineRequest(false));
    QVERIFY(waitOpened("reasonDialog"));
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Go back"))));
    QVERIFY(QmlHarness::waitUntil([&] { return next.isReady(); }));
}

void DialogsUiTest::confirmButtonColours_data()
{
    QTest::addColumn<bool>("destructive");
    QTest::newRow("destructive: error colours") << true;
    QTest::newRow("plain: primary colours") << false;
}

void DialogsUiTest::confirmButtonColours()
{
    QFETCH(bool, destructive);
    QVERIFY(showLayer());
    auto task = m_host->confirmAction(cancelRequest(destructive));
    QVERIFY(waitOpened("confirmDialog"));
    QQuickItem *button = m_qml.findByName(QStringLiteral("dialogConfirmButton"));
    QVERIFY(button);
    // Expected colours are read from the theme in use, so a change of palette needs no change
    // here.
    const ColorScheme scheme = m_qml.theme()->scheme();
    // Both the container and the text on it must switch together, or the label could lose its
    // contrast.
    QCOMPARE(button->property("containerColor").value<QColor>(),
        destructive ? scheme.error : scheme.primary);
    QCOMPARE(button->property("contentColor").value<QColor>(),
        destructive ? scheme.onError : scheme.onPrimary);
    m_host->dismissDialog();
    runTask(std::move(task));
}

void DialogsUiTest::requiredReasonIsCheckedOnConfirm()
{
    QVERIFY(showLayer());
    auto task = m_host->askForReason(declineRequest(true));
    QVERIFY(waitOpened("reasonDialog"));
    QVERIFY(m_qml.findByText(QStringLiteral("Decline request")));
    QVERIFY(m_qml.findByText(QStringLiteral("Tell the mentee why.")));
    QVERIFY(m_qml.findByText(QStringLiteral("Reason")));
    QVERIFY(m_qml.findByText(QStringLiteral("Go back")));
    QQuickItem *field = reasonField();
    QVERIFY(field);
    // The field takes the focus when the dialog opens, and the typing below relies on it because
    // it names no item.
    QVERIFY(QmlHarness::waitUntil([&] { return field->hasActiveFocus(); }));
    // The confirm button is in the error colours whatever the request.
    QQuickItem *confirm = m_qml.findByText(QStringLiteral("Decline"));
    QVERIFY(confirm);
    // The item found by its text carries the container colour, so the lookup gives the button and
    // not just its label.
    QCOMPARE(confirm->property("containerColor").value<QColor>(), m_qml.theme()->scheme().error);

    // Nine characters, one below the minimum, so the dialog must refuse it.
    m_qml.typeText(QStringLiteral("Too short"));
    QCOMPARE(field->property("text").toString(), QStringLiteral("Too short"));
    QVERIFY(m_qml.click(confirm));
    QVERIFY(QmlHarness::waitUntil([&] {
        return m_qml.findByText(
            QStringLiteral("Add a little more detail so the reason is useful."));
    }));
    QVERIFY(!task.isReady());
    // A refusal keeps the dialog up with the typed text still in the field, and the next step adds
    // to that text.
    QVERIFY(popup("reasonDialog")->property("visible").toBool());

    // Makes "Too short!" with two blanks after it: twelve characters typed, ten once trimmed,
    // which is just enough. The field is named because the press on the button may have moved the
    // focus.
    m_qml.typeText(QStringLiteral("!  "), field);
    QVERIFY(m_qml.click(confirm));
    QVERIFY(QmlHarness::waitUntil([&] { return task.isReady(); }));
    QCOMPARE(runTask(std::move(task)), std::optional<QString>(QStringLiteral("Too short!")));
    QVERIFY(waitClosed("reasonDialog"));

    // Opened again, the field and the message start afresh.
    auto again = m_host->askForReason(declineRequest(true));
    QVERIFY(waitOpened("reasonDialog"));
    QCOMPARE(reasonField()->property("text").toString(), QString());
    // The message has to be gone as well as the text, or a fresh request would open looking
    // already refused.
    QVERIFY(!m_qml.findByText(QStringLiteral("Add a little more detail so the reason is useful.")));
    m_host->dismissDialog();
    runTask(std::move(again));
}

void DialogsUiTest::goBackGivesNoneEvenWhenTextWasTyped()
{
    QVERIFY(showLayer());
    auto task = m_host->askForReason(declineRequest(false));
    QVERIFY(waitOpened("reasonDialog"));
    // This text would be accepted on confirm, so the missing value below comes from going back and
    // not from validation.
    m_qml.typeText(QStringLiteral("Clashes with my exams"), reasonField());
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Go back"))));
    QVERIFY(QmlHarness::waitUntil([&] { return task.isReady(); }));
    QCOMPARE(runTask(std::move(task)), std::nullopt);
}

void DialogsUiTest::escapeDismissesTheReasonDialog()
{
    QVERIFY(showLayer());
    auto task = m_host->askForReason(declineRequest(true));
    QVERIFY(waitOpened("reasonDialog"));
    // Nine characters, which a required reason would refuse on confirm; Escape has to get out
    // regardless.
    m_qml.typeText(QStringLiteral("Some text"), reasonField());
    m_qml.pressKey(Qt::Key_Escape);
    QVERIFY(QmlHarness::waitUntil([&] { return task.isReady(); }));
    QCOMPARE(runTask(std::move(task)), std::nullopt);
}

void DialogsUiTest::reasonFieldStopsTakingInputAtItsLimit_data()
{
    QTest::addColumn<bool>("required");
    QTest::addColumn<int>("limit");
    QTest::newRow("optional reason: 300") << false << 300;
    QTest::newRow("required reason: 500") << true << 500;
}

void DialogsUiTest::reasonFieldStopsTakingInputAtItsLimit()
{
    QFETCH(bool, required);
    QFETCH(int, limit);
    QVERIFY(showLayer());
    auto task = m_host->askForReason(declineRequest(required));
    QVERIFY(waitOpened("reasonDialog"));
    QQuickItem *field = reasonField();
    QVERIFY(field);
    // Two characters short of the limit plus "bc" is exactly the limit: 298 + 2 = 300 for an
    // optional reason.
    const QString full = QString(limit - 2, u'a') + QStringLiteral("bc");
    // Set as a property to save typing hundreds of characters; only the part around the limit is
    // typed.
    field->setProperty("text", QString(limit - 2, u'a'));
    // Puts the cursor at the end, so the typed characters are added after the text and not inside
    // it.
    field->setProperty("cursorPosition", limit - 2);
    // Five characters are typed and two fit; "def" must be dropped.
    m_qml.typeText(QStringLiteral("bcdef"), field);
    QCOMPARE(field->property("text").toString(), full);
    // One arg() call fills both places, giving "300/300" or "500/500".
    QVERIFY(m_qml.findByText(QStringLiteral("%1/%1").arg(limit)));
    // Typing elsewhere in a full field changes nothing (the end is not pushed out).
    field->setProperty("cursorPosition", 0);
    // Typed at the very front. A field that merely cut its text to length would accept the x and
    // lose the last c.
    m_qml.typeText(QStringLiteral("x"), field);
    QCOMPARE(field->property("text").toString(), full);

    // A paste past the limit keeps the first characters, never half of a surrogate pair.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Emptied first, so the long text arrives whole in an empty field.
    field->setProperty("text", QString());
    // The emoji takes two UTF-16 units. With a limit of 300 it would fill units 300 and 301, so a
    // plain cut at 300 would leave its first half; the field must stop at 299 instead.
    field->setProperty("text", QString(limit - 1, u'a') + emoji + QStringLiteral("zz"));
    QCOMPARE(field->property("text").toString(), QString(limit - 1, u'a'));
    m_host->dismissDialog();
    runTask(std::move(task));
}

void DialogsUiTest::privacyNoticeShowsItsSectionsAndCloses()
{
    QVERIFY(showLayer());
    auto task = m_host->showPrivacyNotice();
    QVERIFY(waitOpened("privacyNoticeDialog"));
    // QVERIFY2 prints the text that was not found, which the shared loop would otherwise hide.
    for (const char *text :
        { "Privacy notice", "Who we are", "What we collect", "Why we collect it", "Your rights" })
        QVERIFY2(m_qml.findByText(QString::fromLatin1(text)), text);
    QVERIFY(m_qml.findByText(QStringLiteral(
        "You can see, correct or ask us to delete your information at any time. Contact "
        "Quorvane and we will respond within a reasonable time.")));
    // The notice offers only a way to close it, so the choice of the confirmation must not appear.
    QVERIFY(!m_qml.findByText(QStringLiteral("Keep it")));
    QVERIFY(!task.isReady());
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Close"))));
    QVERIFY(QmlHarness::waitUntil([&] { return task.isReady(); }));
    runTask(std::move(task));
    QVERIFY(waitClosed("privacyNoticeDialog"));
}

// The form changes between 599 and 600 pixels, so both neighbours are tested along with an
// ordinary wide window.
void DialogsUiTest::sheetFormFollowsTheWindowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("fromBottom");
    QTest::newRow("599: bottom sheet") << 599 << true;
    QTest::newRow("600: side sheet") << 600 << false;
    QTest::newRow("1280: side sheet") << 1280 << false;
}

void DialogsUiTest::sheetFormFollowsTheWindowWidth()
{
    QFETCH(int, width);
    QFETCH(bool, fromBottom);
    QVERIFY(showLayer(QSize(width, 800)));
    QQmlComponent content(&m_qml.engine());
    // Compiled from memory; the address only gives the component a name and a base for its
    // imports. Tapping the rectangle closes the sheet through the attached Sheet object, the way
    // real content returns its value.
    content.setData("import QtQuick\nimport Tandrel\n"
                    "Item { implicitHeight: 120\n"
                    "  Rectangle { objectName: \"pick\"; width: 120; height: 48; color: \"red\"\n"
                    "    TapHandler { onTapped: Sheet.close(\"design\") } } }",
        QUrl(QStringLiteral("qrc:/tests/SheetContent.qml")));
    // A mistake in the inline QML stops the test here with the engine's message, not later as a
    // sheet that never opens.
    QVERIFY2(content.isReady(), qPrintable(content.errorString()));

    auto task = m_host->showAdaptiveSheet({ QStringLiteral("Filters"), &content });
    QVERIFY(waitOpened("adaptiveSheet"));
    QObject *sheet = popup("adaptiveSheet");
    QCOMPARE(sheet->property("bottom").toBool(), fromBottom);
    QVERIFY(m_qml.findByText(QStringLiteral("Filters")));
    const double sheetX = sheet->property("x").toDouble();
    const double sheetY = sheet->property("y").toDouble();
    const double sheetWidth = sheet->property("width").toDouble();
    const double sheetHeight = sheet->property("height").toDouble();
    if (fromBottom) {
        // A bottom sheet spans the window and rests on its lower edge; its height may reach at
        // most 88 percent of 800, which is 704.
        QCOMPARE(sheetWidth, double(width));
        QCOMPARE(sheetY + sheetHeight, 800.0);
        QVERIFY(sheetHeight <= 800 * 0.88);
        // The button still exists in this form and is only hidden, so its visibility is checked
        // and not its absence.
        QVERIFY(!m_qml.findByName(QStringLiteral("sheetCloseButton"))->isVisible());
    } else {
        // A side sheet is 400 wide and full height against the right edge: x is 200 in a window of
        // 600 and 880 in one of 1280.
        QCOMPARE(sheetWidth, 400.0);
        QCOMPARE(sheetX, width - 400.0);
        QCOMPARE(sheetY, 0.0);
        QCOMPARE(sheetHeight, 800.0);
        QVERIFY(m_qml.findByName(QStringLiteral("sheetCloseButton"))->isVisible());
    }
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("pick"))));
    QVERIFY(QmlHarness::waitUntil([&] { return task.isReady(); }));
    // The value given by the content in QML arrives in the C++ task, which checks the whole way
    // from tap to caller.
    QCOMPARE(runTask(std::move(task)), std::optional<QVariant>(QStringLiteral("design")));
    QVERIFY(waitClosed("adaptiveSheet"));
}

void DialogsUiTest::sideSheetDismissals_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close button") << "close";
    QTest::newRow("scrim") << "scrim";
    QTest::newRow("escape") << "escape";
}

void DialogsUiTest::sideSheetDismissals()
{
    QFETCH(QString, how);
    // Wide enough for a side sheet, which then covers x from 624 to 1024 and leaves the press at
    // (100, 400) on the scrim.
    QVERIFY(showLayer(QSize(1024, 800)));
    QQmlComponent content(&m_qml.engine());
    content.setData("import QtQuick\nItem { }", QUrl(QStringLiteral("qrc:/tests/Empty.qml")));
    auto task = m_host->showAdaptiveSheet({ QStringLiteral("Filters"), &content });
    QVERIFY(waitOpened("adaptiveSheet"));
    QQuickItem *close = m_qml.findByName(QStringLiteral("sheetCloseButton"));
    QVERIFY(close);
    // The button is checked by its tooltip, which tells the user what it does.
    QCOMPARE(close->property("tooltip").toString(), QStringLiteral("Close"));
    if (how == u"close")
        QVERIFY(m_qml.click(close));
    else if (how == u"scrim")
        clickAt(QPoint(100, 400));
    else
        m_qml.pressKey(Qt::Key_Escape);
    QVERIFY(QmlHarness::waitUntil([&] { return task.isReady(); }));
    // All three ways out give no value, so a caller can tell a dismissal from a choice made in the
    // content.
    QCOMPARE(runTask(std::move(task)), std::nullopt);
    QVERIFY(waitClosed("adaptiveSheet"));
}

void DialogsUiTest::heldSheetStaysWhileItsContentSaves_data()
{
    // The same three ways out are tried, so a row added there is also tested against a held sheet.
    sideSheetDismissals_data();
}

void DialogsUiTest::heldSheetStaysWhileItsContentSaves()
{
    QFETCH(QString, how);
    QVERIFY(showLayer(QSize(1024, 800)));
    QQmlComponent content(&m_qml.engine());
    // The hold is bound to the saving property, so the test can release the sheet later by
    // changing that property alone.
    content.setData("import QtQuick\nimport Tandrel\nItem { objectName: \"savingContent\"; "
                    "property bool saving: true; Sheet.holdOpen: saving }",
        QUrl(QStringLiteral("qrc:/tests/Saving.qml")));
    auto task = m_host->showAdaptiveSheet({ QStringLiteral("Editor"), &content });
    QVERIFY(waitOpened("adaptiveSheet"));
    QQuickItem *saving = m_qml.findByName(QStringLiteral("savingContent"));
    QVERIFY(saving);
    QQuickItem *close = m_qml.findByName(QStringLiteral("sheetCloseButton"));
    // The button shows the hold to the user by being disabled, and the press below must then do
    // nothing.
    QVERIFY(!close->isEnabled());
    if (how == u"close")
        QVERIFY(m_qml.click(close));
    else if (how == u"scrim")
        clickAt(QPoint(100, 400));
    else
        m_qml.pressKey(Qt::Key_Escape);
    // Kept: the popup must stay as it is, and staying sends no event to wait for.
    QTest::qWait(50);
    QVERIFY(!task.isReady());
    // Besides the unanswered task, the popup itself must not have begun to close.
    QVERIFY(popup("adaptiveSheet")->property("opened").toBool());

    // Once the save has ended the sheet can be dismissed again.
    saving->setProperty("saving", false);
    // The button becoming enabled shows that the end of the save has reached the sheet; only then
    // is Escape expected to work.
    QVERIFY(QmlHarness::waitUntil([&] { return close->isEnabled(); }));
    m_qml.pressKey(Qt::Key_Escape);
    QVERIFY(QmlHarness::waitUntil([&] { return task.isReady(); }));
    QCOMPARE(runTask(std::move(task)), std::nullopt);
    QVERIFY(waitClosed("adaptiveSheet"));
}

void DialogsUiTest::secondMessageReplacesTheFirst()
{
    // The bar is loaded alone, without the dialog layer, so m_host stays null in this test.
    QQuickItem *holder = m_qml.load(QStringLiteral("Item { SnackBar { objectName: \"bar\" } }"));
    QVERIFY(holder);
    QQuickItem *bar = m_qml.findByName(QStringLiteral("bar"));
    QVERIFY(bar);
    // A function written in QML takes its untyped parameters as QVariant, so the argument must be
    // passed as one for the call to match.
    QMetaObject::invokeMethod(bar, "show", Q_ARG(QVariant, QStringLiteral("Session confirmed.")));
    // Sent straight after the first, with no event processing in between, so the messages must not
    // be queued one after the other.
    QMetaObject::invokeMethod(bar, "show", Q_ARG(QVariant, QStringLiteral("Saved.")));
    QVERIFY(QmlHarness::waitUntil([&] { return bar->isVisible(); }));
    QVERIFY(m_qml.findByText(QStringLiteral("Saved.")));
    // The old text must be gone from the scene, not just covered by the new one.
    QVERIFY(!m_qml.findByText(QStringLiteral("Session confirmed.")));
}

void DialogsUiTest::reasonFieldKeepsTypedAndPastedTextToItsLimit_data()
{
    // The rows come from the shared cases for limited fields; 300 must match the limit of the
    // optional reason that the test opens.
    addLimitedFieldRows(300);
}

void DialogsUiTest::reasonFieldKeepsTypedAndPastedTextToItsLimit()
{
    QVERIFY(showLayer());
    auto task = m_host->askForReason(declineRequest(false));
    QVERIFY(waitOpened("reasonDialog"));
    // The shared check types and pastes into the field. The lambda tells it how this dialog writes
    // its counter, for example "12/300" for twelve characters.
    checkLimitedFieldRow(m_qml, reasonField(),
        [](qsizetype length) { return QString::number(length) + QStringLiteral("/300"); });
    m_host->dismissDialog();
    runTask(std::move(task));
}

// Windows, mouse and key events need a GUI application, which this macro creates.
QTEST_MAIN(DialogsUiTest)
#include "tst_dialogs_ui.moc"
