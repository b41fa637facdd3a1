// The application's controls as assistive tools use them: through Qt's accessibility interface
// with accessibility on, as a screen reader turns it on (the AT-SPI bridge calls the same
// interface). The default action does what a click does, a chosen chip is told as checked, a
// tappable card is a button, and a disabled or busy control ignores the action and leaves what
// was typed alone.
#include "support/qml_harness.h"

#include <QAccessible>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Each control counts its clicks in its parent.
QString counted(const char *control)
{
    return QStringLiteral("Column { property int clicks: 0\n%1 }")
        .arg(QString::fromLatin1(control));
}

QAccessibleInterface *accessibleOf(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// The action an assistive tool calls first: the default one.
QString defaultAction(QAccessibleInterface *accessible)
{
    QAccessibleActionInterface *actions = accessible ? accessible->actionInterface() : nullptr;
    return actions ? actions->actionNames().value(0) : QString();
}

void doDefaultAction(QAccessibleInterface *accessible)
{
    accessible->actionInterface()->doAction(defaultAction(accessible));
}

} // namespace

class AccessibleActionsTest : public QObject
{
    Q_OBJECT
    QmlHarness m_qml;

private Q_SLOTS:
    void initTestCase()
    {
        // Before anything is made: a screen reader that is already running when the
        // application starts.
        QAccessible::setActive(true);
        QVERIFY(m_qml.start());
    }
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
};

void AccessibleActionsTest::actionDoesWhatAClickDoes_data()
{
    QTest::addColumn<QString>("qml");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("action");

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
    QTest::newRow("filter chip") << counted(
        "AppChip { objectName: 'control'; kind: 'filter'; text: 'Data';"
        " selected: true; onClicked: parent.clicks++ }")
                                 << int(QAccessible::CheckBox) << toggle;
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

void AccessibleActionsTest::actionDoesWhatAClickDoes()
{
    QFETCH(QString, qml);
    QFETCH(int, role);
    QFETCH(QString, action);

    QQuickItem *root = m_qml.load(qml);
    QVERIFY(root);
    // A tappable card is told through its button node; an input chip's action is its cross.
    QQuickItem *control = m_qml.findByName(QStringLiteral("cardButton"));
    if (!control) control = m_qml.findByName(QStringLiteral("chipRemove"));
    if (!control) control = m_qml.findByName(QStringLiteral("control"));
    QVERIFY(control);
    QAccessibleInterface *accessible = accessibleOf(control);
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(defaultAction(accessible), action);

    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("control"))
            ? m_qml.findByName(QStringLiteral("control"))
            : control));
    QTRY_COMPARE(root->property("clicks").toInt(), 1);
    doDefaultAction(accessible);
    QTRY_COMPARE(root->property("clicks").toInt(), 2);
    // The press, where the default is the toggle, clicks the same way.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(root->property("clicks").toInt(), 3);
}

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

    QQuickItem *chip
        = m_qml.load(QStringLiteral("AppChip { kind: '%1'; text: 'Mentor'; selected: %2 }")
                         .arg(kind, selected ? QStringLiteral("true") : QStringLiteral("false")));
    QVERIFY(chip);
    QAccessibleInterface *accessible = accessibleOf(chip);
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(bool(accessible->state().checkable), checkable);
    QCOMPARE(bool(accessible->state().checked), selected);
    // Its user changes the choice: the tools are told.
    chip->setProperty("selected", !selected);
    QCOMPARE(bool(accessible->state().checked), checkable && !selected);
}

void AccessibleActionsTest::disabledOrBusyControlIgnoresTheAction_data()
{
    QTest::addColumn<QString>("control");

    QTest::newRow("disabled button")
        << "AppButton { objectName: 'control'; text: 'Save'; enabled: false;"
           " onClicked: parent.clicks++ }";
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

void AccessibleActionsTest::disabledOrBusyControlIgnoresTheAction()
{
    QFETCH(QString, control);

    QQuickItem *root = m_qml.load(counted(
        qPrintable(QStringLiteral("TextField { objectName: 'field'; width: 200 }\n") + control)));
    QVERIFY(root);
    QQuickItem *field = m_qml.findByName(QStringLiteral("field"));
    QQuickItem *item = m_qml.findByName(QStringLiteral("cardButton"));
    if (!item) item = m_qml.findByName(QStringLiteral("control"));
    QVERIFY(field && item);
    m_qml.typeText(QStringLiteral("half a sentence"), field);
    QCOMPARE(field->property("text").toString(), QStringLiteral("half a sentence"));

    QAccessibleInterface *accessible = accessibleOf(item);
    QVERIFY(accessible && accessible->actionInterface());
    for (const QString &action : accessible->actionInterface()->actionNames())
        if (action != QAccessibleActionInterface::setFocusAction())
            accessible->actionInterface()->doAction(action);
    m_qml.settle();
    QCOMPARE(root->property("clicks").toInt(), 0);
    QCOMPARE(field->property("text").toString(), QStringLiteral("half a sentence"));
    QVERIFY(field->hasActiveFocus());
}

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
    if (madeTappable) m_qml.findByName(QStringLiteral("card"))->setProperty("clickable", true);
    m_qml.settle();
    QAccessibleInterface *column = accessibleOf(root);
    QVERIFY(column);
    QStringList read;
    for (int i = 0; i < column->childCount(); ++i)
        read.append(column->child(i)->text(QAccessible::Name));
    QCOMPARE(read, (QStringList { QStringLiteral("Open session"), QStringLiteral("Career chat") }));
}

QTEST_MAIN(AccessibleActionsTest)
#include "tst_accessible_actions.moc"
