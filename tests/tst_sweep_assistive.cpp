// Every page of the route table, and the dialogs and sheets the pages open, as assistive tools
// use them: through Qt's accessibility interface with accessibility on from the start, as a
// screen reader that is already running turns it on (the AT-SPI bridge calls this interface).
// A tappable control is told as a control whose default action presses or toggles it, a
// control that shows a selection tells it as checked or selected, nothing focusable is without
// a name, and every open dialog and sheet is named. What the page draws is read (every text
// is in the tree), no two controls of one section share a name unless they do the same thing,
// states are told as they show (disabled, checked) and nothing under an open modal's scrim is
// told showing. On a sample of each kind of control, the default action does what a click
// does, and after either the keyboard is on a shown control of the page or of the popup the
// press opened, never on the window alone.
#include "app.h"
#include "navigation/app_router.h"
#include "support/accessible_carrier.h"
#include "support/accessible_reading.h"
#include "support/app_window_driver.h"
#include "support/focus_walk.h"
#include "support/popup_probe.h"
#include "support/qml_harness.h"
#include "support/route_sweep.h"
#include "support/sweep_dialogs.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

QString roleName(QAccessible::Role role)
{
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role));
}

// The roles of controls a person presses or toggles.
bool isControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::ComboBox:
    case QAccessible::ListItem:
        return true;
    default:
        return false;
    }
}

// The properties with which a control shows that it is the chosen one.
constexpr const char *kShownSelections[] = { "selected", "chosen" };

// What assistive tools find wrong in the window: every fault, one a line.
QStringList assistiveFaults(QQuickWindow *window)
{
    QStringList faults;
    const auto items = AppWindowDriver::shownItems(
        window->contentItem(), [](QQuickItem *item) { return accessibleAttachedOf(item); });
    for (QQuickItem *item : items) {
        QQuickItem *carrier = accessibleCarrierOf(item);
        if (accessibleAttachedOf(carrier)->property("ignored").toBool()) continue;
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(carrier);
        if (!node || node->state().invisible) continue;
        const QAccessible::State state = node->state();
        const QAccessible::Role role = node->role();
        const QString name = node->text(QAccessible::Name).trimmed();
        const QString what
            = PopupProbe::describe(item) + QStringLiteral(" (") + roleName(role) + u')';
        if (state.focusable && name.isEmpty())
            faults.append(QStringLiteral("focusable without a name: ") + what);
        const bool tabStop = item->activeFocusOnTab() && item->isEnabled();
        if (!tabStop) continue;
        if (item->metaObject()->indexOfSignal("clicked()") >= 0) {
            if (!isControlRole(role))
                faults.append(QStringLiteral("tappable but told as a %1: %2")
                                  .arg(roleName(role), PopupProbe::describe(item)));
            QAccessibleActionInterface *actions = node->actionInterface();
            const QString first = actions ? actions->actionNames().value(0) : QString();
            if (first != QAccessibleActionInterface::pressAction()
                && first != QAccessibleActionInterface::toggleAction())
                faults.append(
                    QStringLiteral("default action \"%1\", not a press: %2").arg(first, what));
        }
        for (const char *shown : kShownSelections) {
            const QVariant value = item->property(shown);
            if (value.userType() != QMetaType::Bool) continue;
            if (value.toBool() != (state.checked || state.selected))
                faults.append(QStringLiteral("%1 %2, told checked %3 and selected %4: %5")
                                  .arg(QString::fromLatin1(shown), value.toString())
                                  .arg(bool(state.checked))
                                  .arg(bool(state.selected))
                                  .arg(what));
        }
    }
    for (QObject *popup : PopupProbe::openPopups(window)) {
        QAccessibleInterface *node
            = QAccessible::queryAccessibleInterface(PopupProbe::popupItem(popup));
        if (!node || node->text(QAccessible::Name).trimmed().isEmpty())
            faults.append(QStringLiteral("open without a name: ")
                + QString::fromLatin1(popup->metaObject()->className()));
    }
    faults += AccessibleReading::textsNotRead(window);
    faults += AccessibleReading::namesShared(window);
    faults += AccessibleReading::statesNotTold(window);
    return faults;
}

// What a press led to, as a person sees it.
struct Outcome
{
    QString location;
    QStringList popups;
    QString name;
    bool checked = false;

    QString text() const
    {
        return QStringLiteral("at %1, open [%2], the control \"%3\"%4")
            .arg(location, popups.join(QStringLiteral(", ")), name,
                checked ? QStringLiteral(" checked") : QString());
    }
};

QQuickItem *controlOf(AppWindowDriver &road, const QString &name, int index)
{
    const auto all = AppWindowDriver::shownItems(
        road.window()->contentItem(), [&](QQuickItem *item) { return item->objectName() == name; });
    return all.value(index);
}

Outcome outcomeOf(TandrelApp &app, AppWindowDriver &road, const QString &name, int index)
{
    for (int frame = 0; frame < 10; ++frame)
        road.settle();
    // What is read below is of a window at rest; one still moving after 5 s is said so.
    if (!QTest::qWaitFor([&] { return !road.popupInTransition() && road.pagesSettled(); }, 5000))
        qWarning("the window was still moving 5 s after the action");
    Outcome outcome;
    outcome.location = app.router().location();
    for (QObject *popup : PopupProbe::openPopups(road.window())) {
        const QQuickItem *title = road.namedInWindow(QStringLiteral("dialogTitle"));
        // The type without the engine's numbering of QML types.
        const QString type = QString::fromLatin1(popup->metaObject()->className())
                                 .section(QStringLiteral("_QML"), 0, 0);
        outcome.popups.append(type + (title ? u' ' + AppWindowDriver::textOf(title) : QString()));
    }
    if (QQuickItem *control = controlOf(road, name, index)) {
        if (QAccessibleInterface *node
            = QAccessible::queryAccessibleInterface(accessibleCarrierOf(control))) {
            outcome.name = node->text(QAccessible::Name);
            outcome.checked = node->state().checked || node->state().selected;
        }
    }
    return outcome;
}

} // namespace

class SweepAssistiveTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { skipFunctionWithoutRowsInThisPart(*this); }
    void initTestCase()
    {
        QAccessible::setActive(true);
        AppWindowDriver::prepareRoads();
    }
    void cleanup()
    {
        if (QTest::currentTestFailed()) m_apps.reset();
        const QStringList warnings = QmlHarness::takeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }
    void cleanupTestCase() { m_apps.reset(); }

    void everyPageAsAssistiveToolsUseIt_data() { addSweepRows({ 390, 1024 }); }
    void everyPageAsAssistiveToolsUseIt();
    void everyDialogAsAssistiveToolsUseIt_data() { addSweepDialogRows(); }
    void everyDialogAsAssistiveToolsUseIt();
    void actionDoesWhatAClickDoes_data();
    void actionDoesWhatAClickDoes();

private:
    SweepApps m_apps;
};

void SweepAssistiveTest::everyPageAsAssistiveToolsUseIt()
{
    QFETCH(SweepStop, stop);
    TandrelApp *app = m_apps.open(stop);
    QVERIFY(app);
    const QStringList faults = assistiveFaults(app->window());
    QVERIFY2(faults.isEmpty(), qPrintable(stop.name() + u'\n' + faults.join(u'\n')));
}

void SweepAssistiveTest::everyDialogAsAssistiveToolsUseIt()
{
    QFETCH(SweepStop, stop);
    QFETCH(SweepDialogSteps, steps);

    TandrelApp *app = m_apps.open(stop);
    QVERIFY(app);
    AppWindowDriver road(*app);
    openSweepDialogSteps(road, steps, [&](const QString &opener) {
        const QStringList faults = assistiveFaults(app->window());
        QVERIFY2(faults.isEmpty(),
            qPrintable(stop.name() + QStringLiteral(", ") + opener + QStringLiteral(" open:\n")
                + faults.join(u'\n')));
    });
    if (QTest::currentTestFailed()) return;
    closeSweepDialogSteps(road, steps);
}

void SweepAssistiveTest::actionDoesWhatAClickDoes_data()
{
    QTest::addColumn<SweepStop>("stop");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("index");

    struct Row
    {
        const char *name;
        SweepStop stop;
        QString control;
        int index;
    };
    QList<Row> rows;
    const auto row = [&rows](const char *name, const char *role, const char *route, int width,
                         const char *control, int index = 0) {
        rows.append(
            { name, sweepStopOf(QString::fromLatin1(route), QString::fromLatin1(role), width),
                QString::fromLatin1(control), index });
    };
    // One of each kind of control, on a page that has it.
    row("button: Reject", "admin", "/admin/pending", 1024, "rejectButton");
    row("icon button: Remove domain", "admin", "/admin/domains", 1024, "removeDomain");
    row("icon button: Show password", "visitor", "/login", 1024, "passwordToggle");
    row("button: Sign out", "mentee", "/profile", 1024, "signOutButton");
    row("action chip: Filters", "admin", "/admin/users", 390, "filtersChip");
    row("choice chip: Role", "admin", "/admin/users", 1024, "roleChip", 1);
    row("overview link card", "admin", "/admin", 1024, "engagementCard");
    row("engagement card", "admin", "/admin/engagement", 1024, "driftingCard");
    row("programme card", "admin", "/organisations/:orgId", 1024, "programmeCard");
    row("session tile", "mentee", "/sessions", 1024, "sessionTileCard");
    row("role card", "visitor", "/register", 1024, "mentorCard");

    for (const Row &r : sweepShare(rows))
        QTest::newRow(r.name) << r.stop << r.control << r.index;
}

void SweepAssistiveTest::actionDoesWhatAClickDoes()
{
    QFETCH(SweepStop, stop);
    QFETCH(QString, control);
    QFETCH(int, index);

    // Each in a window of its own, as the page first shows.
    Outcome before;
    const auto pressed = [&](bool byAction) {
        m_apps.reset();
        Outcome outcome;
        TandrelApp *app = m_apps.open(stop);
        if (!app) return outcome;
        AppWindowDriver road(*app);
        QQuickItem *item = controlOf(road, control, index);
        if (!item) {
            QTest::qFail(qPrintable(control + QStringLiteral(" is not shown")), __FILE__, __LINE__);
            return outcome;
        }
        if (!byAction) before = outcomeOf(*app, road, control, index);
        item = controlOf(road, control, index);
        if (byAction) {
            QAccessibleInterface *node
                = QAccessible::queryAccessibleInterface(accessibleCarrierOf(item));
            QAccessibleActionInterface *actions = node ? node->actionInterface() : nullptr;
            if (actions) actions->doAction(actions->actionNames().value(0));
        } else if (!road.click(item)) {
            QTest::qFail(
                qPrintable(control + QStringLiteral(" took no click")), __FILE__, __LINE__);
        }
        const Outcome after = outcomeOf(*app, road, control, index);
        // The keyboard is then on a control of what the press showed.
        const auto focusFault = [&] {
            const QList<QObject *> open = PopupProbe::openPopups(road.window());
            QQuickItem *shown
                = open.isEmpty() ? road.topPage() : PopupProbe::popupItem(open.constLast());
            return focus_walk::placeFault(road.window(), { shown });
        };
        QString fault;
        if (!QTest::qWaitFor([&] { return (fault = focusFault()).isEmpty(); }))
            QTest::qFail(qPrintable(control
                             + (byAction ? QStringLiteral(" pressed by its action: ")
                                         : QStringLiteral(" clicked: "))
                             + fault),
                __FILE__, __LINE__);
        return after;
    };
    const Outcome clicked = pressed(false);
    const Outcome acted = pressed(true);
    m_apps.reset();
    if (QTest::currentTestFailed()) return;
    QVERIFY2(clicked.text() != before.text(),
        qPrintable(QStringLiteral("the click changed nothing: ") + before.text()));
    QVERIFY2(acted.text() == clicked.text(),
        qPrintable(QStringLiteral("%1, %2: the click led %3; the accessible action %4")
                       .arg(stop.name(), control, clicked.text(), acted.text())));
}

QTEST_MAIN(SweepAssistiveTest)
#include "tst_sweep_assistive.moc"
