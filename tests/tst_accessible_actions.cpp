// The application's controls as assistive tools use them: through Qt's accessibility interface
// with accessibility on, as a screen reader turns it on (the AT-SPI bridge calls the same
// interface). The default action does what a click does, a chosen chip is told as checked, a
// tappable card is a button, and a disabled or busy control ignores the action and leaves what
// was typed alone. Texts are read as static texts in plain text, without control characters,
// decorative ones not at all; a disabled control is told disabled; a drop-down opens, tells
// its value and takes an entry through actions alone; a modal hides what lies behind it.
#include "support/item_tree.h"
#include "support/qml_harness.h"

#include <QAccessible>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Loads small QML snippets through one shared harness and works the resulting items through their
// QAccessible interfaces. Most tests find an item by its object name, query its interface and
// compare the role, name, state or action names; where actions matter, a click counter on the
// snippet's root item shows what they did. The tests run one after another on the same harness, so
// each leaves its scene to cleanup(), which clears it and checks for QML warnings. Data functions
// supply the rows, and a failed lookup travels on as a null interface until a QVERIFY stops the
// row.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Each control counts its clicks in its parent.
QString counted(const char *control)
{
    // The handlers in the snippets write `parent.clicks`, so the control has to stand directly in
    // the Column. The text is read as Latin-1: keep the snippets passed here to ASCII.
    return QStringLiteral("Column { property int clicks: 0\n%1 }")
        .arg(QString::fromLatin1(control));
}

// A null object gives a null interface, so callers can pass a lookup's result unchecked and verify
// once. Qt's accessibility cache owns the interface; nobody deletes it here.
QAccessibleInterface *accessibleOf(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// The action an assistive tool calls first: the default one.
QString defaultAction(QAccessibleInterface *accessible)
{
    QAccessibleActionInterface *actions = accessible ? accessible->actionInterface() : nullptr;
    // Qt lists the default action first. With no interface, no action interface or an empty list
    // the result is an empty string, which fails a comparison instead of crashing.
    return actions ? actions->actionNames().value(0) : QString();
}

// Needs an interface that has actions, as nothing is checked here. Callers first compare
// defaultAction() with a non-empty name, which proves both.
void doDefaultAction(QAccessibleInterface *accessible)
{
    accessible->actionInterface()->doAction(defaultAction(accessible));
}

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs each test with the slot
// of the same name ending in _data, so both names must change together.
class AccessibleActionsTest : public QObject
{
    Q_OBJECT
    QmlHarness m_qml;

private Q_SLOTS:
    // Runs once, ahead of all tests; when it fails, Qt Test runs none of them.
    void initTestCase()
    {
        // Before anything is made: a screen reader that is already running when the
        // application starts.
        QAccessible::setActive(true);
        QVERIFY(m_qml.start());
    }
    // Runs after each test function and after each data row, failed ones too, so the check for
    // warnings needs no line in the tests themselves.
    void cleanup()
    {
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void actionDoesWhatAClickDoes_data();
    void actionDoesWhatAClickDoes();
    void chipsTellTheirChoice_data();
    void chipsTellTheirChoice();
    void disabledOrBusyControlIgnoresTheAction_data();
    void disabledOrBusyControlIgnoresTheAction();
    void tappableCardIsReadBeforeItsContent_data();
    void tappableCardIsReadBeforeItsContent();
    void textIsReadAsPlainText_data();
    void textIsReadAsPlainText();
    void decorativeTextStaysOut();
    void stateIsToldAsItShows_data();
    void stateIsToldAsItShows();
    void dropDownWorksThroughActions();
    void modalHidesWhatLiesBehind();
};

// Each row gives a snippet, the role its control must have and the name of its default action.
// Choice and filter chips are check boxes whose default is the toggle; the other rows are buttons
// whose default is the press.
void AccessibleActionsTest::actionDoesWhatAClickDoes_data()
{
    QTest::addColumn<QString>("qml");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("action");

    // The role column holds an int, so the enum values are converted here and in the rows.
    const int button = QAccessible::Button;
    const QString press = QAccessibleActionInterface::pressAction();
    const QString toggle = QAccessibleActionInterface::toggleAction();
    QTest::newRow("button") << counted("AppButton { objectName: 'control'; text: 'Reject';"
                                       " onClicked: parent.clicks++ }")
                            << button << press;
    QTest::newRow("icon button") << counted(
        "AppIconButton { objectName: 'control'; iconName: 'close';"
        " tooltip: 'Remove example.org'; onClicked: parent.clicks++ }")
                                 << button << press;
    QTest::newRow("brand button") << counted("BrandButton { objectName: 'control'; text: 'Sign in';"
                                             " onClicked: parent.clicks++ }")
                                  << button << press;
    QTest::newRow("action chip") << counted("AppChip { objectName: 'control'; kind: 'action';"
                                            " text: 'Filters'; onClicked: parent.clicks++ }")
                                 << button << press;
    QTest::newRow("choice chip") << counted(
        "AppChip { objectName: 'control'; kind: 'choice'; text: 'Mentor';"
        " onClicked: parent.clicks++ }")
                                 << int(QAccessible::CheckBox) << toggle;
    // Starts selected, so the toggle is also tried on a chip that is already on.
    QTest::newRow("filter chip") << counted(
        "AppChip { objectName: 'control'; kind: 'filter'; text: 'Data';"
        " selected: true; onClicked: parent.clicks++ }")
                                 << int(QAccessible::CheckBox) << toggle;
    // Nothing is named 'control' in this row: the test falls back to the cross for the click as
    // well as for the actions, and it is `removed`, not `clicked`, that counts.
    QTest::newRow("input chip's cross")
        << counted("AppChip { kind: 'input'; text: 'Data'; removeTip: 'Remove Data filter';"
                   " onRemoved: parent.clicks++ }")
        << button << press;
    QTest::newRow("tappable card")
        << counted("SurfaceCard { objectName: 'control'; clickable: true;"
                   " accessibleLabel: 'Open programmes'; width: 200; height: 80;"
                   " onClicked: parent.clicks++ }")
        << button << press;
    QTest::newRow("tappable figure tile")
        << counted("MetricTile { objectName: 'control'; clickable: true; label: 'Mentees';"
                   " value: '12'; width: 200; onClicked: parent.clicks++ }")
        << button << press;
}

// Clicks once with the pointer, once with the default action and once with the press, and wants
// the shared counter to stand at 1, 2 and 3. All three ways must therefore end in the same
// handler.
void AccessibleActionsTest::actionDoesWhatAClickDoes()
{
    QFETCH(QString, qml);
    QFETCH(int, role);
    QFETCH(QString, action);

    QQuickItem *root = m_qml.load(qml);
    QVERIFY(root);
    // A tappable card is told through its button node; an input chip's action is its cross.
    QQuickItem *control = m_qml.findByName(QStringLiteral("cardButton"));
    // The order of the lookups matters: a card has the name 'control' too, but its role and
    // actions sit on the inner button node, so the outer name is tried last.
    if (!control) control = m_qml.findByName(QStringLiteral("chipRemove"));
    if (!control) control = m_qml.findByName(QStringLiteral("control"));
    QVERIFY(control);
    QAccessibleInterface *accessible = accessibleOf(control);
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(defaultAction(accessible), action);

    // The pointer goes to the named control where there is one, else to the node found above. For
    // a card the click thus lands on the card itself while the actions go to its button node.
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("control"))
            ? m_qml.findByName(QStringLiteral("control"))
            : control));
    // The counts are exact and add up: an action that clicked twice at once would take the counter
    // from 1 to 3 and miss the 2 expected next. QTRY_COMPARE leaves room for a click that arrives
    // through the event loop.
    QTRY_COMPARE(root->property("clicks").toInt(), 1);
    doDefaultAction(accessible);
    QTRY_COMPARE(root->property("clicks").toInt(), 2);
    // The press, where the default is the toggle, clicks the same way.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // In the button rows the press is the default action, so this does it a second time; only for
    // choice and filter chips is it a different action.
    QTRY_COMPARE(root->property("clicks").toInt(), 3);
}

// Choice and filter chips are each tried on and off. The action chip is the contrast: a button
// that is not checkable and must never be told as checked.
void AccessibleActionsTest::chipsTellTheirChoice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("checkable");

    QTest::newRow("chosen choice") << "choice" << true << int(QAccessible::CheckBox) << true;
    QTest::newRow("other choice") << "choice" << false << int(QAccessible::CheckBox) << true;
    QTest::newRow("filter on") << "filter" << true << int(QAccessible::CheckBox) << true;
    QTest::newRow("filter off") << "filter" << false << int(QAccessible::CheckBox) << true;
    QTest::newRow("action") << "action" << false << int(QAccessible::Button) << false;
}

void AccessibleActionsTest::chipsTellTheirChoice()
{
    QFETCH(QString, kind);
    QFETCH(bool, selected);
    QFETCH(int, role);
    QFETCH(bool, checkable);

    // Both placeholders are filled in one call; the bool is written out as a QML literal.
    QQuickItem *chip
        = m_qml.load(QStringLiteral("AppChip { kind: '%1'; text: 'Mentor'; selected: %2 }")
                         .arg(kind, selected ? QStringLiteral("true") : QStringLiteral("false")));
    QVERIFY(chip);
    QAccessibleInterface *accessible = accessibleOf(chip);
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    // The state's flags are one-bit integer fields; the cast gives QCOMPARE a bool on both sides.
    QCOMPARE(bool(accessible->state().checkable), checkable);
    QCOMPARE(bool(accessible->state().checked), selected);
    // Its user changes the choice: the tools are told.
    chip->setProperty("selected", !selected);
    // For the chosen choice this expects true && !true, so unchecked; for the other choice true &&
    // !false, so checked. The action chip is now selected, yet false && true still expects
    // unchecked. The state is read at once, without waiting.
    QCOMPARE(bool(accessible->state().checked), checkable && !selected);
}

// The rows hold only the control; the test adds the text field and the counter around it.
void AccessibleActionsTest::disabledOrBusyControlIgnoresTheAction_data()
{
    QTest::addColumn<QString>("control");

    QTest::newRow("disabled button")
        << "AppButton { objectName: 'control'; text: 'Save'; enabled: false;"
           " onClicked: parent.clicks++ }";
    // The one row whose control is not disabled: being busy must be enough to stop the action.
    QTest::newRow("busy brand button")
        << "BrandButton { objectName: 'control'; text: 'Sign in'; busy: true;"
           " onClicked: parent.clicks++ }";
    QTest::newRow("disabled icon button")
        << "AppIconButton { objectName: 'control'; iconName: 'close'; tooltip: 'Remove';"
           " enabled: false; onClicked: parent.clicks++ }";
    QTest::newRow("disabled chip")
        << "AppChip { objectName: 'control'; kind: 'filter'; text: 'Data'; enabled: false;"
           " onClicked: parent.clicks++ }";
    QTest::newRow("disabled card")
        << "SurfaceCard { objectName: 'control'; clickable: true; enabled: false;"
           " accessibleLabel: 'Open'; width: 200; height: 80; onClicked: parent.clicks++ }";
}

// Types into a field, calls the control's actions, then checks that nothing was clicked and that
// the field kept its text and the keyboard focus.
void AccessibleActionsTest::disabledOrBusyControlIgnoresTheAction()
{
    QFETCH(QString, control);

    // The field and the control become siblings in the counting Column, so `parent.clicks` still
    // reaches the root. The temporary string lives until the load returns, which keeps the pointer
    // from qPrintable valid.
    QQuickItem *root = m_qml.load(counted(
        qPrintable(QStringLiteral("TextField { objectName: 'field'; width: 200 }\n") + control)));
    QVERIFY(root);
    QQuickItem *field = m_qml.findByName(QStringLiteral("field"));
    // A card's actions belong to its inner button node, so that is looked for before the named
    // control.
    QQuickItem *item = m_qml.findByName(QStringLiteral("cardButton"));
    if (!item) item = m_qml.findByName(QStringLiteral("control"));
    QVERIFY(field && item);
    // Typing comes before the actions: the text and the active focus it leaves in the field are
    // what the actions must not disturb.
    m_qml.typeText(QStringLiteral("half a sentence"), field);
    QCOMPARE(field->property("text").toString(), QStringLiteral("half a sentence"));

    QAccessibleInterface *accessible = accessibleOf(item);
    QVERIFY(accessible && accessible->actionInterface());
    // Every action offered is tried, not just the default, because a chip may offer a press beside
    // its toggle. Only the focus action is passed over, since the focus is checked below. An empty
    // list is fine: then nothing can click.
    for (const QString &action : accessible->actionInterface()->actionNames())
        if (action != QAccessibleActionInterface::setFocusAction())
            accessible->actionInterface()->doAction(action);
    // The expected count is 0, which a retrying comparison would accept at once. Letting the scene
    // settle first gives a late click the time to show.
    m_qml.settle();
    QCOMPARE(root->property("clicks").toInt(), 0);
    QCOMPARE(field->property("text").toString(), QStringLiteral("half a sentence"));
    QVERIFY(field->hasActiveFocus());
}

// Both rows expect the same reading order, so the order must not depend on when the card became
// tappable.
void AccessibleActionsTest::tappableCardIsReadBeforeItsContent_data()
{
    QTest::addColumn<bool>("madeTappable"); // made tappable after it was made
    QTest::newRow("tappable from the start") << false;
    QTest::newRow("made tappable later") << true;
}

// A screen reader reads the card's button, then what the card shows.
void AccessibleActionsTest::tappableCardIsReadBeforeItsContent()
{
    QFETCH(bool, madeTappable);
    // The Column gets a role so that it has an accessible node whose children can be listed.
    // `clickable` starts as the opposite of `madeTappable`: false in the second row, where it is
    // set after loading.
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Column {
    Accessible.role: Accessible.Grouping
    SurfaceCard {
        objectName: "card"; width: 300
        clickable: %1; accessibleLabel: "Open session"
        AppText { text: "Career chat"; Accessible.role: Accessible.StaticText; Accessible.name: text }
    }
})")
                                      .arg(madeTappable ? u"false" : u"true"));
    QVERIFY(root);
    // By now the card's text already exists, so the button has to be told before a text that was
    // there first.
    if (madeTappable) m_qml.findByName(QStringLiteral("card"))->setProperty("clickable", true);
    m_qml.settle();
    QAccessibleInterface *column = accessibleOf(root);
    QVERIFY(column);
    // The list must match exactly: a further node for the card itself, or one without a name,
    // would add an entry and fail, as would the text coming first.
    QStringList read;
    for (int i = 0; i < column->childCount(); ++i)
        read.append(column->child(i)->text(QAccessible::Name));
    QCOMPARE(read, (QStringList { QStringLiteral("Open session"), QStringLiteral("Career chat") }));
}

// The first column is what the label is given, the second what must be read out.
void AccessibleActionsTest::textIsReadAsPlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");

    QTest::newRow("a name") << QStringLiteral("Musa Zungu") << QStringLiteral("Musa Zungu");
    // Markup a user typed is read as the characters they typed, as it is drawn.
    QTest::newRow("markup") << QStringLiteral("<b>Musa</b> &amp; <a href=\"x\">co</a>")
                            << QStringLiteral("<b>Musa</b> &amp; <a href=\"x\">co</a>");
    // The bell, the escape, U+0085 and the two direction controls at the end vanish without a
    // replacement; the one space in the result is the space that was typed.
    QTest::newRow("control characters")
        << QStringLiteral("Musa\u0007 Zu\u001bngu\u0085\u202e\u2066")
        << QStringLiteral("Musa Zungu");
    // Unlike the other control characters, a line break and a tab each turn into a space, so the
    // words on both sides do not run together.
    QTest::newRow("line breaks and tabs")
        << QStringLiteral("First line\nsecond\tline") << QStringLiteral("First line second line");
    // Only the invisible direction controls are dropped; letters of a right-to-left script and
    // characters outside the basic plane must survive.
    QTest::newRow("emoji and right-to-left kept")
        << QStringLiteral("Thandi 👋 שלום") << QStringLiteral("Thandi 👋 שלום");
}

void AccessibleActionsTest::textIsReadAsPlainText()
{
    QFETCH(QString, text);
    QFETCH(QString, read);

    // The text goes in as a property value instead of being pasted into the QML, so quotes, markup
    // and control characters need no escaping.
    QQuickItem *label = m_qml.load(QStringLiteral("AppText { }"), { { "text", text } });
    QVERIFY(label);
    QAccessibleInterface *accessible = accessibleOf(label);
    QVERIFY(accessible);
    // The snippet sets no role or name, so both must come from AppText itself.
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), read);
    // A label is not a stop for the keyboard, and it is not told as one.
    QVERIFY(!accessible->state().focusable);
    // A label may have no action interface at all; if it has one, it must not offer to take the
    // focus.
    QAccessibleActionInterface *actions = accessible->actionInterface();
    QVERIFY(
        !actions || !actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
    QVERIFY(!accessible->state().invisible);
    // Tools can read a label through its name or through its text interface, so the full range of
    // the latter must give the same cleaned text.
    QAccessibleTextInterface *textual = accessible->textInterface();
    QVERIFY(textual);
    QCOMPARE(textual->text(0, textual->characterCount()), read);
}

// The dot between two labels must be missing from the children altogether: an entry with an empty
// name would make the list three long and fail.
void AccessibleActionsTest::decorativeTextStaysOut()
{
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Column {
    Accessible.role: Accessible.Grouping
    AppText { text: "Joined" }
    AppText { text: "·"; decorative: true }
    AppText { text: "19 Sep 2026" }
})"));
    QVERIFY(root);
    QAccessibleInterface *column = accessibleOf(root);
    QVERIFY(column);
    QStringList read;
    for (int i = 0; i < column->childCount(); ++i)
        read.append(column->child(i)->text(QAccessible::Name));
    QCOMPARE(read, (QStringList { QStringLiteral("Joined"), QStringLiteral("19 Sep 2026") }));
}

// Disabled and checked are told separately, so each row gives both expectations.
void AccessibleActionsTest::stateIsToldAsItShows_data()
{
    QTest::addColumn<QString>("qml");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("checked");

    QTest::newRow("enabled button")
        << "AppButton { objectName: 'control'; text: 'Save' }" << false << false;
    QTest::newRow("disabled button")
        << "AppButton { objectName: 'control'; text: 'Save'; enabled: false }" << true << false;
    QTest::newRow("disabled icon button")
        << "AppIconButton { objectName: 'control'; iconName: 'chevron_left';"
           " tooltip: 'Previous month'; enabled: false }"
        << true << false;
    // The button itself is not switched off, only its row: the state must follow the enabled value
    // an item inherits from its ancestors.
    QTest::newRow("button in a disabled row")
        << "Row { enabled: false; AppButton { objectName: 'control'; text: 'Save' } }" << true
        << false;
    // Being disabled must not hide the choice: both flags are expected together.
    QTest::newRow("disabled chosen chip")
        << "AppChip { objectName: 'control'; kind: 'choice'; text: 'Mentor'; selected: true;"
           " enabled: false }"
        << true << true;
    // No object name is given here; the test finds this one by the name of the box inside.
    QTest::newRow("disabled drop-down")
        << "AppDropDown { label: 'Mentor'; model: ['Ada']; enabled: false }" << true << false;
    QTest::newRow("disabled text") << "AppText { objectName: 'control'; text: 'Past';"
                                      " enabled: false }"
                                   << true << false;
}

void AccessibleActionsTest::stateIsToldAsItShows()
{
    QFETCH(QString, qml);
    QFETCH(bool, disabled);
    QFETCH(bool, checked);

    QQuickItem *root = m_qml.load(qml);
    QVERIFY(root);
    // If neither name is found, the null item gives a null interface and the check below stops the
    // row.
    QQuickItem *control = m_qml.findByName(QStringLiteral("dropDownBox"));
    if (!control) control = m_qml.findByName(QStringLiteral("control"));
    QAccessibleInterface *accessible = accessibleOf(control);
    QVERIFY(accessible);
    QCOMPARE(bool(accessible->state().disabled), disabled);
    QCOMPARE(bool(accessible->state().checked), checked);
}

// Goes through a whole choice without pointer or keys: reads the closed box, opens it, takes the
// other entry and reads the new value. Each step relies on the one before.
void AccessibleActionsTest::dropDownWorksThroughActions()
{
    // The handler in the snippet writes the index back, so taking an entry shows in
    // `currentIndex`, which starts at 1, "Mentee".
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
AppDropDown {
    label: "Role in cohort"; width: 300
    model: ["Mentor", "Mentee"]; currentIndex: 1
    onActivated: index => currentIndex = index
})"));
    QVERIFY(root);
    QQuickItem *box = m_qml.findByName(QStringLiteral("dropDownBox"));
    QAccessibleInterface *accessible = accessibleOf(box);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::ComboBox);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Role in cohort"));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("Mentee"));
    QCOMPARE(defaultAction(accessible), QAccessibleActionInterface::pressAction());
    // The press must be listed exactly once, or a tool would offer the same action twice.
    QCOMPARE(accessible->actionInterface()->actionNames().count(
                 QAccessibleActionInterface::pressAction()),
        1);

    // The press opens the list; its entries are told, the chosen one selected.
    doDefaultAction(accessible);
    // A popup is a QObject but not an item, so it is reached through the box's property and not by
    // a search of the item tree.
    QObject *popup = box->property("popup").value<QObject *>();
    // `opened` turns true only when the opening transition has ended, so the entries are not
    // examined half way.
    QTRY_VERIFY(popup->property("opened").toBool());
    // Searches the popup's content anew at each call and gives null while no delegate with that
    // text exists, which lets QTRY_VERIFY poll it.
    const auto entry = [&](const QString &text) -> QAccessibleInterface * {
        QList<QQuickItem *> items;
        collectItems(
            popup->property("contentItem").value<QQuickItem *>(),
            [&](QQuickItem *item) {
                // The class is checked too, because a label inside a delegate can carry the same
                // text.
                return item->inherits("QQuickItemDelegate")
                    && item->property("text").toString() == text;
            },
            items);
        return items.isEmpty() ? nullptr : accessibleOf(items.constFirst());
    };
    QTRY_VERIFY(entry(QStringLiteral("Mentor")));
    QAccessibleInterface *mentor = entry(QStringLiteral("Mentor"));
    QAccessibleInterface *mentee = entry(QStringLiteral("Mentee"));
    QVERIFY(mentee);
    // Index 1 is current, so "Mentee" is the selected entry and "Mentor" can still be chosen.
    QVERIFY(mentor->state().selectable && !mentor->state().selected);
    QVERIFY(mentee->state().selectable && mentee->state().selected);
    QCOMPARE(defaultAction(mentor), QAccessibleActionInterface::pressAction());

    // A press on an entry takes it and closes the list.
    doDefaultAction(mentor);
    // Waits for `visible`, not `opened`: the latter is already false while the closing transition
    // runs.
    QTRY_VERIFY(!popup->property("visible").toBool());
    // The index went from 1 to 0 through the snippet's handler, and the box's value must follow
    // it.
    QCOMPARE(root->property("currentIndex").toInt(), 0);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("Mentor"));
}

// Checks the same button before, during and after a modal popup. The interface is kept throughout,
// and its state is asked for afresh each time.
void AccessibleActionsTest::modalHidesWhatLiesBehind()
{
    // This snippet spells out its imports because the attached Overlay comes from the Templates
    // module under the prefix T.
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
import QtQuick
import QtQuick.Templates as T
import Tandrel
Column {
    AppButton { objectName: "behind"; text: "Edit profile" }
    AppPopup {
        objectName: "dialog"; modal: true; accessibleName: "Confirm"
        T.Overlay.modal: Rectangle { color: "#52000000" }
        contentItem: AppButton { objectName: "inside"; text: "Confirm" }
    }
})"));
    QVERIFY(root);
    QAccessibleInterface *behind = accessibleOf(m_qml.findByName(QStringLiteral("behind")));
    QVERIFY(behind);
    // This is the starting point: without it, the button being hidden later would not prove that
    // the popup hid it.
    QVERIFY(!behind->state().invisible && behind->state().focusable);

    // The popup is not an item, so it is found among the root's child objects.
    QObject *dialog = root->findChild<QObject *>(QStringLiteral("dialog"));
    QVERIFY(dialog);
    QMetaObject::invokeMethod(dialog, "open");
    QTRY_VERIFY(dialog->property("opened").toBool());
    // Looked up only after opening, when the popup's content has joined the window's item tree
    // under its overlay.
    QAccessibleInterface *inside = accessibleOf(m_qml.findByName(QStringLiteral("inside")));
    QVERIFY(inside);
    QVERIFY(!inside->state().invisible);
    // The button behind must be neither shown to the tools nor offered as a stop for the focus
    // while the popup is open.
    QVERIFY(behind->state().invisible);
    QVERIFY(!behind->state().focusable);

    QMetaObject::invokeMethod(dialog, "close");
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Closing has to undo both; the state gets time to return after the popup is gone.
    QTRY_VERIFY(!behind->state().invisible);
    QVERIFY(behind->state().focusable);
}

// Makes the application object before any test slot runs. The moc include after it is needed
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(AccessibleActionsTest)
#include "tst_accessible_actions.moc"
