// When the start-up benchmark counts the home as shown with its data: every loader view in
// sight has its data or its empty view made; one still waiting, failed, or nested in loaded
// content and still waiting holds the report back; hidden views do not count.
#include "startup_probe.h"
#include "support/qml_harness.h"
#include "support/scripted_view_state.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// `View { outcome: ... }`: a loader view whose first load gives data, gives nothing (empty),
// fails, or never answers.
const char *kViews = R"(
import QtQuick
import Tandrel
import TandrelTest

Column {
    component View: AsyncView {
        id: view
        property string outcome
        width: 200
        objectName: outcome === "waiting" ? "waits" : "settles"
        state: ScriptedViewState { outcome: view.outcome }
        content: Component { Rectangle { implicitHeight: 20 } }
    }
%1
}
)";

// Every view below `item` that answers has left its placeholder.
bool answered(const QQuickItem *item)
{
    for (const QQuickItem *child : item->childItems()) {
        if (child->objectName() == u"settles" && child->property("status").toString() == u"loading")
            return false;
        if (!answered(child)) return false;
    }
    return true;
}

} // namespace

class StartupProbeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        registerScriptedViewState();
        QVERIFY(m_qml.start());
    }
    void cleanup()
    {
        m_qml.clear();
        QML_VERIFY_NO_WARNINGS(m_qml);
    }
    void viewsLoadedOnceEveryShownViewAnswered_data();
    void viewsLoadedOnceEveryShownViewAnswered();

private:
    QmlHarness m_qml;
};

void StartupProbeTest::viewsLoadedOnceEveryShownViewAnswered_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("a view with its data") << "View { outcome: \"data\" }" << true;
    QTest::newRow("an empty view") << "View { outcome: \"empty\" }" << true;
    QTest::newRow("data and an empty view")
        << "View { outcome: \"data\" } View { outcome: \"empty\" }" << true;
    QTest::newRow("still waiting") << "View { outcome: \"waiting\" }" << false;
    QTest::newRow("failed") << "View { outcome: \"error\" }" << false;
    QTest::newRow("one loaded, one waiting")
        << "View { outcome: \"data\" } View { outcome: \"waiting\" }" << false;
    QTest::newRow("waiting inside loaded content")
        << "AsyncView { width: 200; objectName: \"settles\"; state: ScriptedViewState { outcome: "
           "\"data\" }\n"
           "  content: Component { View { outcome: \"waiting\" } } }"
        << false;
    QTest::newRow("the waiting one hidden")
        << "View { outcome: \"data\" } Item { visible: false; View { outcome: \"waiting\" } }"
        << true;
    QTest::newRow("every view hidden")
        << "Item { visible: false; View { outcome: \"data\" } }" << false;
    QTest::newRow("no view at all") << "Rectangle { width: 10; height: 10 }" << false;
}

void StartupProbeTest::viewsLoadedOnceEveryShownViewAnswered()
{
    QFETCH(QString, body);
    QFETCH(bool, loaded);
    QQuickItem *root = m_qml.load(QString::fromUtf8(kViews).arg(body));
    QVERIFY(root);
    QVERIFY(QmlHarness::waitUntil([&] { return answered(root); }));
    m_qml.settle();
    QCOMPARE(StartupProbe::shownViewsLoaded(m_qml.window().contentItem()), loaded);
    QCOMPARE(StartupProbe::shownViewsLoaded(root), loaded);
}

QTEST_MAIN(StartupProbeTest)
#include "tst_startup_probe.moc"
