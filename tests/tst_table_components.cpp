// The table, analytics, chat and picker components as a user sees them: the table's
// upper-cased header, rows that run their action, cell widths, a long table's rows made
// wherever it is scrolled, in whichever scroller holds it; pills, meters and metric
// tiles in their tones; bubbles on their sides and within their width by window; the slot
// picker's layout switch at 440 px and its chips; the domain picker following its parent.
#include "clock.h"
#include "components/calm_table.h"
#include "features/domain_model.h"
#include "features/message_model.h"
#include "features/slot_day_model.h"
#include "support/qml_harness.h"
#include "support/table_rows.h"
#include "theme/theme.h"

#include <QPointer>
#include <QQmlListReference>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <cmath>
#include <limits>

// Runs the components in a real window and checks what a user would find there. A test loads a QML
// snippet through one shared harness, often with a C++ model handed over as an initial property,
// looks items up by text or object name, clicks, scrolls or presses keys, then compares sizes,
// colours and focus. Lookups give a snapshot of the item tree, so they are repeated after a
// change, and waiting checks are used where the view catches up later. After a test, cleanup
// empties the window, restores its size and checks for QML warnings.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// Walks the tree depth first and appends a match before its own descendants, so the result follows
// the order of childItems(), which is the order of creation for siblings and not of their place on
// screen. A match does not end the descent. isVisible() is the effective visibility, so an item
// inside a hidden parent is left out as well.
void collectNamed(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    if (!item) return;
    if (item->objectName() == name && item->isVisible()) out.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collectNamed(child, name, out);
}

// Reads the colour through the property system, as the QML types have no C++ class here. An item
// without a "color" property yields an invalid QColor, which fails a comparison with a palette
// colour. The item must not be null.
QColor colorOf(QObject *item)
{
    return item->property("color").value<QColor>();
}

// The sessions table's columns.
const char *kSessionColumns = R"qml([
    CalmColumn { label: "Mentor"; flex: 3; role: "mentor" },
    CalmColumn { label: "Mentee"; flex: 3; role: "mentee" },
    CalmColumn { label: "When (SAST)"; flex: 3; role: "when" },
    CalmColumn { label: "Status"; width: 136; role: "status" }
])qml";

// A list model of `count` rows named "Row 1" onwards, each with its number less one as
// "sessions".
QString numberedRows(int count)
{
    // The rows become QML source text that is put into a snippet by arg(). For a count of 2 the
    // elements are "Row 1" with sessions "0" and "Row 2" with sessions "1", so a row's name always
    // holds its index plus one.
    QString elements;
    for (int i = 0; i < count; ++i)
        elements += QStringLiteral("ListElement { name: \"Row %1\"; sessions: \"%2\" }\n")
                        .arg(i + 1)
                        .arg(i);
    return QStringLiteral("ListModel {\n") + elements + QStringLiteral("}");
}

// A long message fills a bubble to its widest.
const QString kLongMessage = QStringLiteral(
    "This message is long enough to fill a bubble to the widest it may be, whatever the "
    "window, because it goes on and on about the session we had and the next one.");

// A message in a session on Friday 6 March 2020, `minute` minutes after 08:00 UTC.
Message transcriptMessage(const char *id, const char *sender, const QString &body, int minute)
{
    // South African time is two hours ahead of UTC, so minute 0 shows as 10:00 and minute 5 as
    // 10:05.
    return Message { QString::fromLatin1(id), QStringLiteral("s1"), QString::fromLatin1(sender),
        body, Instant::fromUtc(2020, 3, 6, 8, 0).addMinutes(minute) };
}

// Builds a slot of mentor "m1" from two ISO instants. The id goes into one of two fields:
// overrideId for an extra slot, slotId for an ordinary one. The other stays unset, so the pair
// agrees with isExtra.
OpenSlot openSlot(
    const QString &start, const QString &end, const QString &slotId = "w1", bool extra = false)
{
    OpenSlot slot { QStringLiteral("m1"), Instant::parse(start), Instant::parse(end), std::nullopt,
        std::nullopt };
    if (extra)
        slot.overrideId = slotId;
    else
        slot.slotId = slotId;
    slot.isExtra = extra;
    return slot;
}

} // namespace

// Holds one harness for the whole run, so anything a test changes on it, such as the window size,
// reaches the next test unless cleanup puts it back. Qt Test runs the private slots in the order
// they are declared; a slot ending in _data is no test but fills the rows for the one of that
// name.
class TableComponentsTest : public QObject
{
    Q_OBJECT
    QmlHarness m_qml;

    // Searches from the window's content item, so items of anything loaded count, not just those
    // of one component. The pointers are plain ones and are good only while the view keeps those
    // items; tests that expect items to go or be replaced hold a QPointer or search again.
    QList<QQuickItem *> allNamed(const QString &name)
    {
        QList<QQuickItem *> found;
        collectNamed(m_qml.window().contentItem(), name, found);
        return found;
    }

    // The initial properties that hand a MessageList the model.
    static QVariantMap modelOf(MessageModel &model)
    {
        // The cast makes the variant hold a QObject pointer, which a QML property can take. Only
        // the address is handed over, so the list shows the caller's own model and sees later
        // setMessages() calls on it.
        return { { QStringLiteral("model"), QVariant::fromValue(static_cast<QObject *>(&model)) } };
    }

private Q_SLOTS:
    // Theme settings are made once, since cleanup leaves them alone. Colour checks read the
    // expected value from the theme's palette or scheme instead of holding literals, so they
    // compare roles, such as a warning background, in the light mode set here.
    void initTestCase()
    {
        QVERIFY(m_qml.start());
        m_qml.theme()->setModeName(QStringLiteral("light"));
        m_qml.theme()->setReducedMotion(true);
    }
    // Runs after each test and each data row, also after a failed one. The items go before the
    // window is resized, so a finished test's items are not laid out again for 1280 by 800. The
    // warning check comes last and therefore also covers the two steps above it.
    void cleanup()
    {
        m_qml.clear();
        m_qml.resizeWindow(QSize(1280, 800));
        QML_VERIFY_NO_WARNINGS(m_qml);
    }

    void cellWidthsShareWhatFixedColumnsLeave_data();
    void cellWidthsShareWhatFixedColumnsLeave();
    void tableWithoutRowsShowsTheUpperCasedHeaderAlone();
    void rowClickRunsItsActionAndCarriesItsLabel();
    void cellsTakeTheirColumnsWidthAndAlignment();
    void changedColumnsLayTheLinesOutAgain();
    void cellsStandInTheMiddleOfTheirLine();
    void delegateCellsAreMadeForTheirRowAndFollowIt();
    void longTableMakesOnlyTheRowsInView();
    void tabWalksEveryRowOfALongTable();
    void longTableFollowsWhicheverScrollerHoldsIt();
    void tabEntersALongTableAtItsFirstRow();

    void attentionPillsShowTheReasonsInOrder();
    void noAttentionReasonsTakeNoSpace();
    void meterFillsItsFraction_data();
    void meterFillsItsFraction();
    void metricTileTakesItsTone();
    void labelledMeterReadsAsOneLabel();

    void bubblesStandOnTheirSenderSide();
    void bubbleWidthFollowsTheWindow_data();
    void bubbleWidthFollowsTheWindow();
    void namesShowOnlyWithShowNames();
    void newMessageMakesOneDelegateAndKeepsTheOthers();
    void longTranscriptMakesOnlyTheDelegatesInView();

    void slotPickerPutsHeadersBesideTheChipsFrom440_data();
    void slotPickerPutsHeadersBesideTheChipsFrom440();
    void slotPickerBreaksANearDayHeaderAfterTheDayName();
    void slotChipsOfTheChosenStartAreSelectedAndTapsPick();
    void emptySlotPickerShowsTheCaptionAlone();

    void domainPickerFollowsTheSetItsParentGives();
};

// Each row gives columns, the width of the line and the widths expected. The rule they pin down:
// take the 16 px gaps and the fixed widths from the line, then share the rest by flex, never below
// zero.
void TableComponentsTest::cellWidthsShareWhatFixedColumnsLeave_data()
{
    QTest::addColumn<QList<CalmColumnSize>>("columns");
    QTest::addColumn<double>("lineWidth");
    QTest::addColumn<QList<double>>("widths");
    const auto column = [](int flex, std::optional<double> width = std::nullopt) {
        return CalmColumnSize { flex, width };
    };
    // 1000 less three gaps of 16 and the fixed 136: 816 in three equal shares.
    QTest::newRow("sessions table") << QList<CalmColumnSize> { column(3), column(3), column(3),
        column(1, 136) } << 1000.0 << QList<double> { 272, 272, 272, 136 };
    // 500 less one gap of 16 and the fixed 100 leaves 384 for the other column. The flex of 5 on
    // the fixed column has no effect on the shares.
    QTest::newRow("fixed width wins over flex") << QList<CalmColumnSize> { column(5, 100),
        column(1) } << 500.0 << QList<double> { 100, 384 };
    // A default CalmColumnSize counts as flex 1 without a fixed width. 316 less the gap of 16 is
    // 300, shared one to two: 100 and 200.
    QTest::newRow("flex shares by weight") << QList<CalmColumnSize> { CalmColumnSize {}, column(2) }
                                           << 316.0 << QList<double> { 100, 200 };
    // The fixed 300 is kept even though the line is only 200 wide. What is left, 200 - 16 - 300 =
    // -116, must become 0 and not a negative cell width.
    QTest::newRow("no room left for flex")
        << QList<CalmColumnSize> { column(1, 300), column(1) } << 200.0 << QList<double> { 300, 0 };
    // A line width of NaN must not spread into the cells: the flexible column gets 0 and the fixed
    // one keeps its 50.
    QTest::newRow("width not a number")
        << QList<CalmColumnSize> { column(1), column(1, 50) }
        << std::numeric_limits<double>::quiet_NaN() << QList<double> { 0, 50 };
}

void TableComponentsTest::cellWidthsShareWhatFixedColumnsLeave()
{
    QFETCH(QList<CalmColumnSize>, columns);
    QFETCH(double, lineWidth);
    // QTEST fetches the expected value itself, and the type of that data column has to equal what
    // calmCellWidths() returns, a QList<double>.
    QTEST(calmCellWidths(columns, lineWidth), "widths");
}

// An empty model leaves only the header line of 44 px, without a divider. The total of 44 also
// shows that no space is set aside for rows that do not exist.
void TableComponentsTest::tableWithoutRowsShowsTheUpperCasedHeaderAlone()
{
    QQuickItem *table = m_qml.load(
        QStringLiteral("CalmTable {\n columns: %1\n model: ListModel { }\n}").arg(kSessionColumns));
    QVERIFY(table);
    for (const char *label : { "MENTOR", "MENTEE", "WHEN (SAST)", "STATUS" })
        QVERIFY2(m_qml.findByText(QString::fromUtf8(label)), label);
    // The label as given must not be on screen beside its upper-cased form, so this lookup relies
    // on the text search telling cases apart.
    QVERIFY(!m_qml.findByText(QStringLiteral("Mentor")));
    QVERIFY(allNamed(QStringLiteral("calmRow")).isEmpty());
    QVERIFY(allNamed(QStringLiteral("calmDivider")).isEmpty());
    QCOMPARE(m_qml.findByName(QStringLiteral("calmTableHeader"))->height(), 44.0);
    QCOMPARE(table->implicitHeight(), 44.0);
}

// The row object handed to the action carries all roles of the model element, not only those with
// a column: "key" and "label" have no column, yet the action reads the one and the row's label
// comes from the other.
void TableComponentsTest::rowClickRunsItsActionAndCarriesItsLabel()
{
    QQuickItem *table = m_qml.load(QStringLiteral(R"(
CalmTable {
    id: table
    property string tapped
    columns: %1
    labelRole: "label"
    action: row => table.tapped = row.key
    model: ListModel {
        ListElement { key: "first"; label: "Thandi with Sipho, pending"; mentor: "Thandi"
                      mentee: "Sipho"; when: "Fri 7 Mar, 09:00"; status: "Pending"
                      note: "Beyond the columns" }
        ListElement { key: "second"; label: "Lerato with Ayanda, confirmed"; mentor: "Lerato"
                      mentee: "Ayanda"; when: "Sat 8 Mar, 10:00"; status: "Confirmed"; note: "" }
    }
}
)")
                                       .arg(kSessionColumns));
    QVERIFY(table);
    const auto rows = allNamed(QStringLiteral("calmRow"));
    QCOMPARE(rows.size(), 2);
    // One divider before each row, none after the last.
    QCOMPARE(allNamed(QStringLiteral("calmDivider")).size(), 2);
    QCOMPARE(rows.at(0)->height(), 65.0);
    // The total is 44 + 130 = 174, so the divider lies within the 65 px of its row and adds
    // nothing on top. The long table tests count on the same 65 for their positions.
    QCOMPARE(table->implicitHeight(), 44.0 + 2 * 65.0);
    // The "note" role has a value in the first row but no column names it, so it must not be
    // drawn.
    QVERIFY(!m_qml.findByText(QStringLiteral("Beyond the columns")));

    // The click lands on a cell's text, not on the row item, and must still reach the action of
    // the row around it. The second row is tried first, so an action that always took the first
    // row would fail here.
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Ayanda"))));
    QCOMPARE(table->property("tapped").toString(), QStringLiteral("second"));
    QCOMPARE(
        rows.at(1)->property("label").toString(), QStringLiteral("Lerato with Ayanda, confirmed"));
    QVERIFY(m_qml.click(rows.at(0)));
    QCOMPARE(table->property("tapped").toString(), QStringLiteral("first"));
}

// Uses one flexible and one fixed, end-aligned column, so both the share of the width and the side
// the text stands on can be read from the positions. "sessions" is a number in the model and must
// still show as the text "12".
void TableComponentsTest::cellsTakeTheirColumnsWidthAndAlignment()
{
    m_qml.resizeWindow(QSize(1000, 800));
    QQuickItem *table = m_qml.load(QStringLiteral(R"(
CalmTable {
    columns: [CalmColumn { label: "Name"; flex: 3; role: "name" },
              CalmColumn { label: "Sessions"; width: 72; endAligned: true; role: "sessions" }]
    labelRole: "name"
    action: row => {}
    model: ListModel { ListElement { name: "Thandi Mokoena"; sessions: 12 } }
}
)"));
    QVERIFY(table);
    // Medium window: cards pad 16, lines 12 at each side.
    QQuickItem *name = m_qml.findByText(QStringLiteral("Thandi Mokoena"));
    QQuickItem *count = m_qml.findByText(QStringLiteral("12"));
    QVERIFY(name && count);
    QCOMPARE(name->mapToItem(table, QPointF(0, 0)).x(), 12.0);
    QCOMPARE(count->parentItem()->width(), 72.0);
    // Maps the right edge of the text, not its left, because an end-aligned cell is pinned to the
    // right: the edge lies 12 px inside the table.
    QCOMPARE(count->mapToItem(table, QPointF(count->width(), 0)).x(), table->width() - 12);
    // The name cell gets what is left after 12 px at each side (24), one gap of 16 and the fixed
    // 72.
    QCOMPARE(name->parentItem()->width(), table->width() - 24 - 16 - 72);
}

// A column sized anew, or the list given anew, lays the lines out again; a negative width is
// no fixed width.
void TableComponentsTest::changedColumnsLayTheLinesOutAgain()
{
    m_qml.resizeWindow(QSize(1000, 800));
    QQuickItem *table = m_qml.load(QStringLiteral(R"(
CalmTable {
    property CalmColumn note: CalmColumn { label: "Note"; width: 120; role: "name" }
    function showNoteAlone() { columns = [note] }
    columns: [CalmColumn { label: "Name"; role: "name" },
              CalmColumn { label: "Sessions"; width: 72; role: "sessions" }]
    labelRole: "name"
    model: ListModel { ListElement { name: "Thandi Mokoena"; sessions: "12" } }
}
)"));
    QVERIFY(table);
    // The columns are declared in QML but changed from C++, so the test reaches the column objects
    // through the list property and sets the width on the very object the table uses.
    QQmlListReference columns(table, "columns");
    QCOMPARE(columns.count(), 2);
    auto *sessions = qobject_cast<CalmColumn *>(columns.at(1));
    QVERIFY(sessions);
    // The same text item is read after both width changes, so the table has to move the existing
    // cell along with its column.
    QQuickItem *count = m_qml.findByText(QStringLiteral("12"));
    QCOMPARE(count->parentItem()->width(), 72.0);

    sessions->setWidth(100);
    QTRY_COMPARE(count->parentItem()->width(), 100.0);
    // The property keeps the -1 it was given; only the layout treats it as no width. Both columns
    // then have flex 1, so each gets half of the table's width less 24 for the sides and 16 for
    // the gap.
    sessions->setWidth(-1);
    QCOMPARE(sessions->width(), -1.0);
    QTRY_COMPARE(count->parentItem()->width(), (table->width() - 24 - 16) / 2);

    QVERIFY(QMetaObject::invokeMethod(table, "showNoteAlone"));
    QVERIFY(m_qml.waitForText(QStringLiteral("NOTE")));
    QVERIFY(!m_qml.findByText(QStringLiteral("SESSIONS")));
    // The lone column has a fixed width, so its cell stays at 120 and does not stretch over the
    // line. The text is looked up again, since the assignment replaced the whole set of columns.
    QCOMPARE(m_qml.findByText(QStringLiteral("Thandi Mokoena"))->parentItem()->width(), 120.0);
}

// A name on two lines and a pill in one row: both stand in the middle of the line.
void TableComponentsTest::cellsStandInTheMiddleOfTheirLine()
{
    m_qml.resizeWindow(QSize(1000, 800));
    // The width of 120 is what breaks the long name in two and makes the row taller than its other
    // cells. The pill comes from a delegate while the note is plain role text, so both kinds of
    // cell are covered.
    QQuickItem *table = m_qml.load(QStringLiteral(R"(
CalmTable {
    id: table
    columns: [CalmColumn { label: "Name"; width: 120; role: "name" },
              CalmColumn { label: "Status"; width: 140; delegate: table.pill },
              CalmColumn { label: "Note"; role: "note" }]
    labelRole: "name"
    model: ListModel {
        ListElement { name: "Sipho Ndlovu-Mthembu of Gqeberha"; status: "Active"; note: "Short" }
    }
    property Component pill: Component {
        Pill {
            required property var model
            text: model.status
            tone: Theme.palette.success
        }
    }
}
)"));
    QVERIFY(table);
    QQuickItem *row = allNamed(QStringLiteral("calmRow")).value(0);
    QQuickItem *name = m_qml.findByText(QStringLiteral("Sipho Ndlovu-Mthembu of Gqeberha"));
    QQuickItem *pill = m_qml.findByText(QStringLiteral("Active"));
    QQuickItem *note = m_qml.findByText(QStringLiteral("Short"));
    QVERIFY(row && name && pill && note);
    // These two checks guard the premise: with a name on one line, or a pill as tall as the name,
    // cells aligned to the top would pass the comparisons below too.
    QCOMPARE(name->property("lineCount").toInt(), 2);
    QVERIFY(pill->height() < name->height());
    // Gives an item's vertical centre in the row's coordinates, so items nested at different
    // depths can be compared.
    const auto middle = [&](QQuickItem *item) {
        return item->mapToItem(row, QPointF(0, item->height() / 2)).y();
    };
    QVERIFY(std::abs(middle(name) - row->height() / 2) <= 1);
    QVERIFY(std::abs(middle(pill) - middle(name)) <= 1);
    QVERIFY(std::abs(middle(note) - middle(name)) <= 1);
}

// A column's delegate is made for each row with the row's roles; a row whose values change
// shows the new ones in the same cells.
void TableComponentsTest::delegateCellsAreMadeForTheirRowAndFollowIt()
{
    // renameFirst() changes two roles of the same element in place, one shown by plain text and
    // one by a delegate. The delegates read their values through the required "model" property,
    // whose bindings must follow the change.
    QQuickItem *table = m_qml.load(QStringLiteral(R"(
CalmTable {
    id: table
    function renameFirst() {
        model.setProperty(0, "name", "Sipho Dube")
        model.setProperty(0, "status", "Suspended")
    }
    columns: [CalmColumn { label: "Name"; role: "name" },
              CalmColumn { label: "Status"; width: 140; delegate: table.pill },
              CalmColumn { label: "Tag"; width: 80; delegate: table.tag }]
    labelRole: "name"
    model: ListModel { ListElement { name: "Sipho"; status: "Active"; tag: "ux" } }
    property Component pill: Component {
        Pill {
            required property var model
            text: model.status
            tone: Theme.palette.success
        }
    }
    property Component tag: Component {
        Tag {
            required property var model
            text: model.tag
        }
    }
}
)"));
    QVERIFY(table);
    // A QPointer turns null when its item is destroyed, so the comparison after the rename fails
    // if the cell was thrown away and made anew.
    const QPointer<QQuickItem> pill = m_qml.findByText(QStringLiteral("Active"));
    QVERIFY(pill);
    QCOMPARE(colorOf(pill), m_qml.theme()->palette().success.background);
    QVERIFY(m_qml.findByText(QStringLiteral("ux")));
    QQuickItem *row = allNamed(QStringLiteral("calmRow")).value(0);
    QVERIFY(row);
    QCOMPARE(row->property("label").toString(), QStringLiteral("Sipho"));

    QVERIFY(QMetaObject::invokeMethod(table, "renameFirst"));
    QTRY_VERIFY(m_qml.findByText(QStringLiteral("Suspended")));
    QCOMPARE(m_qml.findByText(QStringLiteral("Suspended")), pill.data());
    QVERIFY(m_qml.findByText(QStringLiteral("Sipho Dube")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Active")));
    QCOMPARE(row->property("label").toString(), QStringLiteral("Sipho Dube"));
    // Comparing the whole list proves two things at once: there is still just one row, and it is
    // the same item as before.
    QCOMPARE(allNamed(QStringLiteral("calmRow")), QList<QQuickItem *> { row });
}

void TableComponentsTest::longTableMakesOnlyTheRowsInView()
{
    m_qml.resizeWindow(QSize(1000, 800));
    // The spacer of 300 puts the table's top below that of the scroller, so a table that took the
    // scroll position for its own offset would make the wrong rows. Row 1 starts at 300 + 44 = 344
    // and about seven rows fit into the 800 px.
    QQuickItem *page = m_qml.load(QStringLiteral(R"(
Flickable {
    id: page
    property string tapped
    width: 1000
    height: 800
    contentHeight: content.height
    Column {
        id: content
        width: page.width
        Item { width: 1; height: 300 }
        CalmTable {
            objectName: "longTable"
            width: parent.width
            columns: [CalmColumn { label: "Name"; role: "name" },
                      CalmColumn { label: "Sessions"; width: 72; role: "sessions" }]
            labelRole: "name"
            action: row => page.tapped = row.name
            model: %1
        }
    }
}
)")
                                      .arg(numberedRows(2000)));
    QVERIFY(page);
    QQuickItem *table = m_qml.findByName(QStringLiteral("longTable"));
    QVERIFY(table);
    // The table is as tall as all its rows, while only those near the window are made.
    QTRY_COMPARE(table->height(), 44.0 + 2000 * 65.0);
    QVERIFY(m_qml.findByText(QStringLiteral("Row 1")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Row 40")));
    // More than five shows that the view is filled, fewer than 40 that the 2000 rows are not all
    // made. The gap between the bounds leaves room for some rows made ahead of the view.
    const qsizetype made = allNamed(QStringLiteral("calmRow")).size();
    QVERIFY2(made > 5 && made < 40, qPrintable(QString::number(made)));

    // Scrolled to the foot of the page, the last rows show where they belong and answer taps.
    page->setProperty("contentY", page->property("contentHeight").toDouble() - page->height());
    QVERIFY(QmlHarness::waitUntil([&] { return m_qml.findByText(QStringLiteral("Row 2000")); }));
    QVERIFY(!m_qml.findByText(QStringLiteral("Row 1")));
    // The limit is twice the first count because the foot shows more rows than the top: with
    // spacer and header out of view, 800 / 65 gives about twelve. Rows left behind by the scroll
    // must not pile up.
    QVERIFY(allNamed(QStringLiteral("calmRow")).size() < 2 * made);
    QQuickItem *last = m_qml.findByText(QStringLiteral("Row 2000"));
    // Finding the text is not enough, as a row can exist at a wrong place. The page is scrolled to
    // its very end, so the last row has to lie near the bottom of the 800 px window.
    const QPointF inWindow = last->mapToScene(QPointF(0, last->height() / 2));
    QVERIFY2(inWindow.y() > 600 && inWindow.y() < 800, qPrintable(QString::number(inWindow.y())));
    QVERIFY(m_qml.click(last));
    QCOMPARE(page->property("tapped").toString(), QStringLiteral("Row 2000"));
}

void TableComponentsTest::tabWalksEveryRowOfALongTable()
{
    m_qml.resizeWindow(QSize(1000, 800));
    QQuickItem *page = m_qml.load(QStringLiteral(R"(
Flickable {
    id: page
    width: 1000
    height: 800
    contentHeight: content.height
    Column {
        id: content
        width: page.width
        CalmTable {
            objectName: "longTable"
            width: parent.width
            columns: [CalmColumn { label: "Name"; role: "name" }]
            labelRole: "name"
            action: row => {}
            model: %1
        }
        Rectangle { objectName: "after"; width: 10; height: 10; activeFocusOnTab: true }
    }
}
)")
                                      .arg(numberedRows(150)));
    QVERIFY(page);
    QQuickWindow *window = page->window();
    QVERIFY(QmlHarness::waitUntil([&] { return m_qml.findByText(QStringLiteral("Row 1")); }));
    // Fewer than 40 of the 150 rows exist at the start, so Tab soon comes to the last one made.
    // The walk passes only if further rows are made in time to take the focus.
    const auto rows = allNamed(QStringLiteral("calmRow"));
    QVERIFY(rows.size() < 40);
    // Finds a row by its label among those that exist now and gives null for one not made yet. The
    // list is fetched anew on each call, since scrolling changes which rows there are.
    auto rowNamed = [&](const QString &label) -> QQuickItem * {
        for (QQuickItem *row : allNamed(QStringLiteral("calmRow")))
            if (row->property("label").toString() == label) return row;
        return nullptr;
    };
    QQuickItem *first = rowNamed(QStringLiteral("Row 1"));
    QVERIFY(first);
    first->forceActiveFocus(Qt::TabFocusReason);
    // After i - 1 presses the focus must be on row i, so a row skipped or visited twice shows up
    // at the press where it happens.
    for (int i = 2; i <= 150; ++i) {
        m_qml.pressKey(Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        QVERIFY2(
            focused && focused->property("label").toString() == QStringLiteral("Row %1").arg(i),
            qPrintable(QStringLiteral("after %1 presses: %2")
                           .arg(i - 1)
                           .arg(focused ? focused->property("label").toString() : "nothing")));
        const QPointF at = focused->mapToScene(QPointF(0, 0));
        // The focused row has to lie wholly within the window, so moving the focus must also
        // scroll the page. The half pixel allows for rounding at the lower edge.
        QVERIFY2(at.y() >= 0 && at.y() + focused->height() <= 800.5,
            qPrintable(QStringLiteral("Row %1 at %2").arg(i).arg(at.y())));
    }
    // Past the last row Tab leaves the table; Backtab comes back to the last row.
    m_qml.pressKey(Qt::Key_Tab);
    QCOMPARE(window->activeFocusItem(), m_qml.findByName(QStringLiteral("after")));
    m_qml.pressKey(Qt::Key_Backtab);
    QVERIFY(window->activeFocusItem());
    QCOMPARE(window->activeFocusItem()->property("label").toString(), QStringLiteral("Row 150"));
    // And Backtab walks back up, scrolling the rows above into view.
    for (int i = 0; i < 30; ++i)
        m_qml.pressKey(Qt::Key_Backtab);
    QCOMPARE(window->activeFocusItem()->property("label").toString(), QStringLiteral("Row 120"));
    QVERIFY(window->activeFocusItem()->mapToScene(QPointF(0, 0)).y() >= 0);
}

// A page body places its sections into its scroller only after they are made; the table
// follows that scroller, and any other it is moved into later, as they scroll and resize.
void TableComponentsTest::longTableFollowsWhicheverScrollerHoldsIt()
{
    m_qml.resizeWindow(QSize(1000, 800));
    // Two scrollers stand side by side, each 500 wide and as tall as the root. moveTable() gives
    // the table another parent while it lives, so it has to let go of the first scroller and watch
    // the second.
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Item {
    function moveTable() { table.parent = otherContent }
    PageBody {
        width: 500
        height: parent.height
        CalmTable {
            id: table
            objectName: "longTable"
            columns: [CalmColumn { label: "Name"; role: "name" }]
            labelRole: "name"
            action: row => {}
            model: %1
        }
    }
    Flickable {
        id: other
        objectName: "otherScroller"
        x: 500
        width: 500
        height: parent.height
        contentHeight: otherContent.height
        Column { id: otherContent; width: other.width }
    }
}
)")
                                      .arg(numberedRows(200)));
    QVERIFY(root);
    QQuickItem *table = m_qml.findByName(QStringLiteral("longTable"));
    QQuickItem *page = m_qml.findByName(QStringLiteral("mainColumn"));
    QQuickItem *other = m_qml.findByName(QStringLiteral("otherScroller"));
    QVERIFY(table && page && other);
    QVERIFY(m_qml.waitForText(QStringLiteral("Row 1")));
    // Turns a stretch of the table without rows into a message and its absence into an empty
    // string. Compared with an empty string, a failure then prints where the gap is.
    auto blank = [&] {
        const auto stretch = table_rows::blankStretch(table);
        return stretch
            ? QStringLiteral("nothing made from %1 to %2").arg(stretch->first).arg(stretch->second)
            : QString();
    };
    // The end is the content height less the scroller's own height. The lower bound of 0 matters
    // when the content is shorter than the scroller, which would otherwise get a negative
    // position.
    auto toEnd = [](QQuickItem *scroller) {
        scroller->setProperty("contentY",
            std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height()));
    };
    // True only when the last row exists, some of it is shown and its text lies wholly inside the
    // scroller's rectangle in the scene. A row that was made but left at an old position does not
    // count.
    auto lastRowIn = [&](QQuickItem *scroller) {
        QQuickItem *last = m_qml.findByText(QStringLiteral("Row 200"));
        return last && table_rows::shownRect(last).height() > 0
            && scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()))
                   .contains(last->mapRectToScene(QRectF(0, 0, last->width(), last->height())));
    };
    QTRY_COMPARE(blank(), QString());

    // The page's scroller, at its end.
    toEnd(page);
    QTRY_VERIFY(lastRowIn(page));
    QTRY_COMPARE(blank(), QString());
    QVERIFY(!m_qml.findByText(QStringLiteral("Row 1")));

    // Moved into another scroller: it follows that one, at its end and back at its top.
    QMetaObject::invokeMethod(root, "moveTable");
    // The other column is empty until the table arrives, and the table's 44 + 200 * 65 = 13044 px
    // reach contentHeight only after layout. Scrolling to the end before that would use the old
    // height and stop too early.
    QTRY_VERIFY(other->property("contentHeight").toDouble() > 10000);
    toEnd(other);
    QTRY_VERIFY(lastRowIn(other));
    QTRY_COMPARE(blank(), QString());
    other->setProperty("contentY", 0);
    QTRY_VERIFY(m_qml.findByText(QStringLiteral("Row 1")));
    QTRY_COMPARE(blank(), QString());

    // A taller window shows more rows, and each is made.
    m_qml.resizeWindow(QSize(1000, 1400));
    // The root gets its new height by hand, and both scrollers take theirs from it through
    // parent.height. At 1400 px, (1400 - 44) / 65 gives 20 whole rows, where 800 px had room for
    // eleven, so "Row 20" is one the taller view must bring.
    root->setHeight(1400);
    QTRY_COMPARE(other->height(), 1400.0);
    QTRY_COMPARE(blank(), QString());
    QVERIFY(m_qml.findByText(QStringLiteral("Row 20")));
}

// Rows made again after a scroll come last among the list's items; Tab from above still
// enters at the first row, and Backtab from below at the last.
void TableComponentsTest::tabEntersALongTableAtItsFirstRow()
{
    m_qml.resizeWindow(QSize(1000, 800));
    QQuickItem *page = m_qml.load(QStringLiteral(R"(
Flickable {
    id: page
    width: 1000
    height: 800
    contentHeight: content.height
    Column {
        id: content
        width: page.width
        Rectangle { objectName: "before"; width: 10; height: 10; activeFocusOnTab: true }
        CalmTable {
            width: parent.width
            columns: [CalmColumn { label: "Name"; role: "name" }]
            labelRole: "name"
            action: row => {}
            model: %1
        }
        Rectangle { objectName: "after"; width: 10; height: 10; activeFocusOnTab: true }
    }
}
)")
                                      .arg(numberedRows(150)));
    QVERIFY(page);
    QQuickWindow *window = page->window();
    QVERIFY(m_qml.waitForText(QStringLiteral("Row 1")));
    auto focusedLabel = [&] {
        QQuickItem *focused = window->activeFocusItem();
        return focused ? focused->property("label").toString() : QString();
    };
    // At 900 the rows 1 to 13 are above the view: 10 for the rectangle, 44 for the header and 13 *
    // 65 end at 899. Back at 0 they are needed again. Settling after each step lets the table act
    // on the first position before the second is set.
    for (const qreal y : { 900.0, 0.0 }) {
        page->setProperty("contentY", y);
        m_qml.settle();
    }
    QVERIFY(m_qml.waitForText(QStringLiteral("Row 1")));
    // Focus starts on the item just above the table, so a single Tab has to choose the row to
    // enter by. The choice must go by row number, not by the order of the child items.
    m_qml.findByName(QStringLiteral("before"))->forceActiveFocus(Qt::TabFocusReason);
    m_qml.pressKey(Qt::Key_Tab);
    QCOMPARE(focusedLabel(), QStringLiteral("Row 1"));
    QVERIFY(window->activeFocusItem()->mapToScene(QPointF(0, 0)).y() >= 0);
}

// The reasons are ids, and each has its own wording and tone: danger for the missed session,
// warning for inactivity. The second pill starts 4 px after the first ends, which fixes both the
// order and the gap.
void TableComponentsTest::attentionPillsShowTheReasonsInOrder()
{
    QQuickItem *pills = m_qml.load(
        QStringLiteral("AttentionPills { reasons: [\"missedSession\", \"inactive\"] }"));
    QVERIFY(pills);
    QQuickItem *missed = m_qml.findByText(QStringLiteral("Missed a session"));
    QQuickItem *inactive = m_qml.findByText(QStringLiteral("No session in 14 days"));
    QVERIFY(missed && inactive);
    QCOMPARE(colorOf(missed), m_qml.theme()->palette().danger.background);
    QCOMPARE(colorOf(inactive), m_qml.theme()->palette().warning.background);
    QCOMPARE(missed->property("iconName").toString(), QString());
    QCOMPARE(inactive->x(), missed->width() + 4);
}

// The rectangle below stays at y 0, so an empty set of pills leaves no blank line in a column
// around it.
void TableComponentsTest::noAttentionReasonsTakeNoSpace()
{
    QQuickItem *column = m_qml.load(QStringLiteral(R"(
Column {
    AttentionPills { objectName: "pills"; reasons: [] }
    Rectangle { objectName: "after"; width: 10; height: 10 }
}
)"));
    QVERIFY(column);
    QQuickItem *pills = m_qml.findByName(QStringLiteral("pills"));
    QCOMPARE(pills->implicitHeight(), 0.0);
    QCOMPARE(pills->implicitWidth(), 0.0);
    QCOMPARE(m_qml.findByName(QStringLiteral("after"))->y(), 0.0);
}

void TableComponentsTest::meterFillsItsFraction_data()
{
    // The fraction is kept as text because it is pasted into the QML as an expression; that way
    // NaN reaches the bar as the JavaScript value.
    QTest::addColumn<QString>("fraction");
    QTest::addColumn<double>("filled");
    QTest::newRow("a quarter") << "0.25" << 50.0;
    // On a bar 200 wide, 1.4 would give 280 and -0.2 would give -40. The fill has to stay between
    // 0 and the full 200.
    QTest::newRow("over one is full") << "1.4" << 200.0;
    QTest::newRow("below zero is empty") << "-0.2" << 0.0;
    QTest::newRow("not a number is empty") << "NaN" << 0.0;
}

void TableComponentsTest::meterFillsItsFraction()
{
    QFETCH(QString, fraction);
    QFETCH(double, filled);
    QQuickItem *root = m_qml.load(
        QStringLiteral("Item { MeterBar { width: 200; fraction: %1 } }").arg(fraction));
    QVERIFY(root);
    QQuickItem *track = m_qml.findByName(QStringLiteral("meterTrack"));
    QCOMPARE(track->height(), 10.0);
    QCOMPARE(m_qml.findByName(QStringLiteral("meterFill"))->width(), filled);
}

// One tile has a tone and a caption, the other neither. The second shows the defaults: card
// background, text in the scheme's colour and an accent badge.
void TableComponentsTest::metricTileTakesItsTone()
{
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Row {
    MetricTile { objectName: "toned"; label: "Hours mentored"; value: "1.5"; iconName: "schedule"
                 tone: Theme.palette.warning; caption: "This month" }
    MetricTile { objectName: "plain"; label: "Sessions"; value: "4"; iconName: "event_note" }
}
)"));
    QVERIFY(root);
    const AppPalette palette = m_qml.theme()->palette();
    QQuickItem *toned = m_qml.findByName(QStringLiteral("toned"));
    QCOMPARE(colorOf(toned), palette.warning.background);
    // The accessible label joins label and value with a colon and adds the caption as a sentence
    // of its own. Without a caption there is no trailing full stop, as in "Sessions: 4".
    QCOMPARE(toned->property("accessibleLabel").toString(),
        QStringLiteral("Hours mentored: 1.5. This month"));
    QCOMPARE(colorOf(m_qml.findByText(QStringLiteral("1.5"))), palette.warning.foreground);
    QCOMPARE(colorOf(m_qml.findByText(QStringLiteral("This month"))), palette.warning.foreground);
    // Both tiles hold an item named "metricIcon", so the search is limited to the tile in
    // question.
    QQuickItem *badge = m_qml.findByName(QStringLiteral("metricIcon"), toned);
    // The badge is the tone's text colour at 12 % opacity. Alpha is part of a QColor comparison,
    // so the expected colour needs it as well.
    QColor badgeFill = palette.warning.foreground;
    badgeFill.setAlphaF(0.12f);
    QCOMPARE(colorOf(badge), badgeFill);

    QQuickItem *plain = m_qml.findByName(QStringLiteral("plain"));
    QCOMPARE(colorOf(plain), palette.card);
    QCOMPARE(plain->property("accessibleLabel").toString(), QStringLiteral("Sessions: 4"));
    QCOMPARE(colorOf(m_qml.findByText(QStringLiteral("4"))), m_qml.theme()->scheme().onSurface);
    QCOMPARE(
        colorOf(m_qml.findByName(QStringLiteral("metricIcon"), plain)), palette.accent.background);
}

void TableComponentsTest::labelledMeterReadsAsOneLabel()
{
    QQuickItem *meter = m_qml.load(
        QStringLiteral("LabelledMeter { label: \"Attendance\"; value: \"75%\"; fraction: 0.75 }"));
    QVERIFY(meter);
    QVERIFY(m_qml.findByText(QStringLiteral("Attendance")));
    QVERIFY(m_qml.findByText(QStringLiteral("75%")));
    // The fill follows the fraction alone; "75%" is just the text shown beside it, and the meter
    // does not read it.
    QCOMPARE(m_qml.findByName(QStringLiteral("meterFill"))->width(), meter->width() * 0.75);
}

void TableComponentsTest::bubblesStandOnTheirSenderSide()
{
    MessageModel model;
    model.setOwnUserId(QStringLiteral("me"));
    model.setMessages({ transcriptMessage("a", "me", "<b>Hi</b>", 0),
        transcriptMessage("b", "mentor", "Hello", 5) });
    QQuickItem *list = m_qml.load(QStringLiteral("MessageList { height: 600 }"), modelOf(model));
    QVERIFY(list);
    // Plain text: the markup shows as typed.
    QQuickItem *own = m_qml.findByText(QStringLiteral("<b>Hi</b>"));
    QQuickItem *other = m_qml.findByText(QStringLiteral("Hello"));
    QVERIFY(own && other);
    // The text's parent is the bubble's box. Its first child is taken as the painted background,
    // so the order of children inside the box matters to the colour check below.
    QQuickItem *ownBox = own->parentItem();
    QQuickItem *otherBox = other->parentItem();
    // The own bubble is measured at its right edge and the other at its left, each 16 px from the
    // side of the list it belongs to. Measuring the opposite edges would depend on the length of
    // the text.
    QCOMPARE(ownBox->mapToItem(list, QPointF(ownBox->width(), 0)).x(), list->width() - 16);
    QCOMPARE(otherBox->mapToItem(list, QPointF(0, 0)).x(), 16.0);
    QCOMPARE(colorOf(ownBox->childItems().at(0)), m_qml.theme()->scheme().primary);
    QCOMPARE(colorOf(own), m_qml.theme()->scheme().onPrimary);
    // Newest at the bottom, its day's marker above the day's first message.
    QVERIFY(
        otherBox->mapToItem(list, QPointF(0, 0)).y() > ownBox->mapToItem(list, QPointF(0, 0)).y());
    const auto markers = allNamed(QStringLiteral("dayMarker"));
    QCOMPARE(markers.size(), 1);
    QVERIFY(markers.at(0)->mapToItem(list, QPointF(0, 0)).y()
        < ownBox->mapToItem(list, QPointF(0, 0)).y());
    QVERIFY(m_qml.findByText(QStringLiteral("Friday 6 March")));
    QVERIFY(m_qml.findByText(QStringLiteral("10:00")));
    QVERIFY(m_qml.findByText(QStringLiteral("10:05")));
}

// 390 is 78 % of the 500 px window, whereas 78 % of 1000 would be 780. The wide window's 520 shows
// that the widest bubble does not simply keep growing at the same rate.
void TableComponentsTest::bubbleWidthFollowsTheWindow_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<double>("widest");
    QTest::newRow("500 px window") << 500 << 390.0;
    QTest::newRow("1000 px window") << 1000 << 520.0;
}

void TableComponentsTest::bubbleWidthFollowsTheWindow()
{
    QFETCH(int, window);
    QFETCH(double, widest);
    m_qml.resizeWindow(QSize(window, 800));
    MessageModel model;
    model.setOwnUserId(QStringLiteral("me"));
    model.setMessages({ transcriptMessage("a", "me", kLongMessage, 0),
        transcriptMessage("b", "mentor", kLongMessage, 5) });
    QQuickItem *list = m_qml.load(QStringLiteral("MessageList { height: 600 }"), modelOf(model));
    QVERIFY(list);
    const auto bubbles = allNamed(QStringLiteral("bubble"));
    QCOMPARE(bubbles.size(), 2);
    // Own and received bubbles share the same limit. The exact comparison works only with a text
    // long enough to reach it, since a short message makes a narrower bubble.
    for (QQuickItem *bubble : bubbles)
        QCOMPARE(bubble->width(), widest);
}

void TableComponentsTest::namesShowOnlyWithShowNames()
{
    // The lookup is a JavaScript function put on the model once the list is complete. It counts
    // its calls by changing a field inside an object, which sends no change signal, so counting
    // cannot start another evaluation.
    const QString qml = QStringLiteral(R"(
MessageList {
    id: root
    // Counted outside any property, so that the lookup does not feed a binding.
    property var asked: ({ calls: 0 })
    height: 600
    Component.onCompleted: model.senderName = id => {
        root.asked.calls++
        return id === "mentor" ? "Sipho Dube" : "Thandi Mokoena"
    }
}
)");
    const QList<Message> transcript { transcriptMessage("a", "mentor", "Morning", 0),
        transcriptMessage("b", "mentee", "Hi", 5) };
    MessageModel quiet;
    quiet.setOwnUserId(QStringLiteral("mentor"));
    quiet.setMessages(transcript);
    QQuickItem *hidden = m_qml.load(qml, modelOf(quiet));
    QVERIFY(hidden);
    // With names off the lookup must not be called at all, not merely have its result hidden.
    QCOMPARE(hidden->property("asked").toMap().value("calls").toInt(), 0);
    QVERIFY(!m_qml.findByText(QStringLiteral("Sipho Dube")));
    // The first list has to go before the second is loaded, or text lookups could find items of
    // either.
    m_qml.clear();

    MessageModel named;
    named.setOwnUserId(QStringLiteral("mentor"));
    named.setShowNames(true);
    named.setMessages(transcript);
    QQuickItem *shown = m_qml.load(qml, modelOf(named));
    QVERIFY(shown);
    // "mentor" is the own user here, so with names on the own messages carry a name too, as the
    // other side's do.
    QVERIFY(m_qml.findByText(QStringLiteral("Sipho Dube")));
    QVERIFY(m_qml.findByText(QStringLiteral("Thandi Mokoena")));
}

namespace {

// Odd numbers are the own user's messages and even ones the mentor's, so neighbours change sides.
// The number is also the id, so a longer list made later repeats the earlier messages with the
// same ids, senders and times.
Message chatMessage(int number, const Instant &sentAt)
{
    const QString id = QString::number(number);
    return Message { id, QStringLiteral("s1"),
        number % 2 ? QStringLiteral("me") : QStringLiteral("mentor"),
        QStringLiteral("Message ") + id, sentAt };
}

// Messages a minute apart on one day, oldest first.
QList<Message> chatMessages(int count, int first = 0)
{
    QList<Message> messages;
    for (int i = first; i < first + count; ++i)
        messages.append(chatMessage(i, Instant::fromUtc(2020, 3, 6, 6, 0).addMinutes(i)));
    return messages;
}

// The delegates the list has made, in view or kept for reuse.
QList<QQuickItem *> delegatesOf(QQuickItem *list)
{
    QList<QQuickItem *> found;
    auto *content = list->property("contentItem").value<QQuickItem *>();
    for (QQuickItem *child : content->childItems())
        if (child->metaObject()->indexOfProperty("dayText") >= 0) found.append(child);
    return found;
}

} // namespace

// A message arriving adds its own delegate; the ones on screen are the same objects after.
void TableComponentsTest::newMessageMakesOneDelegateAndKeepsTheOthers()
{
    MessageModel model;
    model.setOwnUserId(QStringLiteral("me"));
    model.setMessages(chatMessages(3));
    QQuickItem *list = m_qml.load(QStringLiteral("MessageList { height: 600 }"), modelOf(model));
    QVERIFY(list);
    QVERIFY(m_qml.findByText(QStringLiteral("Message 2")));
    const QList<QQuickItem *> before = delegatesOf(list);
    QCOMPARE(before.size(), 4); // three bubbles and their day's marker
    // QPointers turn null if a delegate is destroyed, so the loop further down can tell a kept
    // item from one that was deleted.
    QList<QPointer<QQuickItem>> kept;
    for (QQuickItem *item : before)
        kept.append(item);

    // The model gets the whole list again, not just the addition. It has to see that the first
    // three messages are unchanged, otherwise the view would rebuild all delegates.
    model.setMessages(chatMessages(4));
    QVERIFY(QmlHarness::waitUntil([&] { return m_qml.findByText(QStringLiteral("Message 3")); }));
    const QList<QQuickItem *> after = delegatesOf(list);
    // One more than before: the fourth message falls on the same day, so no second marker appears.
    QCOMPARE(after.size(), 5);
    for (const QPointer<QQuickItem> &item : kept) {
        QVERIFY(item);
        QVERIFY(after.contains(item.data()));
    }
    // The newest stands at the bottom, under the one before it.
    QQuickItem *newest = m_qml.findByText(QStringLiteral("Message 3"));
    QQuickItem *previous = m_qml.findByText(QStringLiteral("Message 2"));
    QVERIFY(newest->mapToItem(list, QPointF()).y() > previous->mapToItem(list, QPointF()).y());
}

// A transcript of thousands makes delegates for what shows, starting at the newest message.
void TableComponentsTest::longTranscriptMakesOnlyTheDelegatesInView()
{
    MessageModel model;
    model.setOwnUserId(QStringLiteral("me"));
    model.setMessages(chatMessages(5000));
    QQuickItem *list = m_qml.load(QStringLiteral("MessageList { height: 600 }"), modelOf(model));
    QVERIFY(list);
    QVERIFY(m_qml.findByText(QStringLiteral("Message 4999")));
    QVERIFY(!m_qml.findByText(QStringLiteral("Message 0")));
    const qsizetype made = delegatesOf(list).size();
    QVERIFY2(made < 40, qPrintable(QString::number(made)));

    // Scrolled back a long way and forth again, the count stays bounded: delegates are reused.
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 5000), Q_ARG(int, 0));
    // The text is read from the model because day markers take up rows as well, so a row number
    // does not tell the message number.
    const QString far = model.index(5000).data(MessageModel::BodyRole).toString();
    QVERIFY(QmlHarness::waitUntil([&] { return m_qml.findByText(far); }));
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    QVERIFY(
        QmlHarness::waitUntil([&] { return m_qml.findByText(QStringLiteral("Message 4999")); }));
    QVERIFY(delegatesOf(list).size() < 2 * made);
}

// The two widths lie on either side of the switch, which makes 440 itself part of the side-by-side
// layout.
void TableComponentsTest::slotPickerPutsHeadersBesideTheChipsFrom440_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("beside");
    QTest::newRow("439: above") << 439 << false;
    QTest::newRow("440: beside") << 440 << true;
}

void TableComponentsTest::slotPickerPutsHeadersBesideTheChipsFrom440()
{
    QFETCH(int, width);
    QFETCH(bool, beside);
    SlotDayModel days;
    days.setOpenSlots({ openSlot("2020-03-06T07:00:00Z", "2020-03-06T08:00:00Z") });
    QVERIFY(m_qml.load(QStringLiteral(R"(
Item {
    property SlotDayModel days
    SlotPicker {
        width: %1
        days: parent.days
    }
}
)")
                           .arg(width),
        { { "days", QVariant::fromValue(&days) } }));
    QQuickItem *header = m_qml.findByName(QStringLiteral("slotDayHeader"));
    QQuickItem *chips = m_qml.findByName(QStringLiteral("slotDayChips"));
    QVERIFY(header && chips);
    // The slot lies years back, so its header has no "Tomorrow," before the date and fits on one
    // line.
    QCOMPARE(header->property("text").toString(), QStringLiteral("Fri 6 Mar"));
    if (beside) {
        // Beside the chips the header has a column of 168 px, gap included, so at 440 the chips
        // get 272. Above them it takes its own height plus 8 px, and the chips have the full
        // width.
        QCOMPARE(chips->x(), 168.0);
        QCOMPARE(chips->y(), 0.0);
        QCOMPARE(chips->width(), width - 168.0);
    } else {
        QCOMPARE(chips->x(), 0.0);
        QCOMPARE(chips->y(), header->height() + 8);
        QCOMPARE(chips->width(), double(width));
    }
}

void TableComponentsTest::slotPickerBreaksANearDayHeaderAfterTheDayName()
{
    // A fixed day whose one-line label is wider than the header: "Tomorrow, Wed 23 Dec".
    // Noon UTC tomorrow is tomorrow in SAST too.
    const FixedClock clock(Instant::fromUtc(2026, 12, 22, 8));
    const QDateTime start(QDate(2026, 12, 23), QTime(12, 0), Qt::UTC);
    SlotDayModel days(nullptr, &clock);
    days.setOpenSlots(
        { openSlot(start.toString(Qt::ISODate), start.addSecs(3600).toString(Qt::ISODate)) });
    QVERIFY(m_qml.load(QStringLiteral(R"(
Item {
    property SlotDayModel days
    SlotPicker {
        width: 600
        days: parent.days
    }
}
)"),
        { { "days", QVariant::fromValue(&days) } }));
    QQuickItem *header = m_qml.findByName(QStringLiteral("slotDayHeader"));
    QVERIFY(header);
    // The C locale gives English day and month names whatever the machine's settings, here "Wed 23
    // Dec".
    const QString date = QLocale::c().toString(start.date(), QStringLiteral("ddd d MMM"));
    QCOMPARE(header->property("text").toString(), QStringLiteral("Tomorrow,\n") + date);
    // Two lines mean that the break after the comma is the only one and the date is not wrapped
    // again.
    QCOMPARE(header->property("lineCount").toInt(), 2);
}

// The first two slots start together but differ in end and kind. Choosing the first marks both,
// because the mark goes by the start time and not by the slot.
void TableComponentsTest::slotChipsOfTheChosenStartAreSelectedAndTapsPick()
{
    const QList<OpenSlot> openSlots {
        openSlot("2020-03-06T07:00:00Z", "2020-03-06T08:00:00Z", "w1"),
        openSlot("2020-03-06T07:00:00Z", "2020-03-06T07:30:00Z", "x1", true),
        openSlot("2020-03-06T09:00:00Z", "2020-03-06T10:00:00Z", "w2"),
    };
    SlotDayModel days;
    days.setOpenSlots(openSlots);
    days.setSelected(openSlots.at(0));
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Item {
    property SlotDayModel days
    property string pickedStart
    SlotPicker {
        width: 600
        days: parent.days
        onPicked: startsAt => parent.pickedStart = startsAt
    }
}
)"),
        { { "days", QVariant::fromValue(&days) } });
    QVERIFY(root);
    const auto chips = allNamed(QStringLiteral("slotChip"));
    QCOMPARE(chips.size(), 3);
    // 07:00 to 08:00 UTC shows as 09:00–10:00. This also tells that the first chip is "w1",
    // although the extra slot beside it ends earlier.
    QCOMPARE(chips.at(0)->property("label").toString(), QStringLiteral("09:00\u201310:00"));
    QCOMPARE(chips.at(0)->property("selected").toBool(), true);
    QCOMPARE(chips.at(1)->property("selected").toBool(), true);
    QCOMPARE(chips.at(2)->property("selected").toBool(), false);
    const AppPalette palette = m_qml.theme()->palette();
    QCOMPARE(colorOf(m_qml.findByName(QStringLiteral("slotChipBackground"), chips.at(0))),
        palette.accent.background);
    QCOMPARE(colorOf(m_qml.findByName(QStringLiteral("slotChipBackground"), chips.at(2))),
        palette.sky.background);
    QCOMPARE(
        m_qml.findByName(QStringLiteral("slotChipIcon"), chips.at(1))->property("name").toString(),
        QStringLiteral("check"));
    // The icon item exists in an unmarked chip too and is only hidden, so its visibility is
    // checked and not its absence.
    QVERIFY(!m_qml.findByName(QStringLiteral("slotChipIcon"), chips.at(2))->isVisible());

    QVERIFY(m_qml.click(chips.at(2)));
    // Both sides are parsed, so the check is about the moment in time and not about how the signal
    // writes it.
    QCOMPARE(Instant::parse(root->property("pickedStart").toString()),
        Instant::parse(QStringLiteral("2020-03-06T09:00:00Z")));
    // Another chosen time moves the mark without making the chips again.
    days.setSelected(openSlots.at(2));
    // Comparing the lists compares item pointers, so chips made anew would fail even if they
    // looked the same.
    QCOMPARE(allNamed(QStringLiteral("slotChip")), chips);
    QCOMPARE(chips.at(0)->property("selected").toBool(), false);
    QCOMPARE(chips.at(2)->property("selected").toBool(), true);

    // A compact window's chips are 40 tall in a 48 px tap target.
    m_qml.resizeWindow(QSize(500, 800));
    QCOMPARE(chips.at(0)->height(), 48.0);
    QCOMPARE(m_qml.findByName(QStringLiteral("slotChipBackground"), chips.at(0))->height(), 40.0);
}

// Without any days set, the list of visible texts must hold exactly one entry, so a stray header
// or placeholder would show up.
void TableComponentsTest::emptySlotPickerShowsTheCaptionAlone()
{
    QVERIFY(m_qml.load(QStringLiteral("SlotPicker {}")));
    QCOMPARE(m_qml.visibleTexts(),
        QStringList { QStringLiteral("All times are South African Standard Time (SAST).") });
}

// Two sets are kept apart: "value" is what the field last handed out, while the chips and the
// validator go by selectedIds, which the parent owns. The parent here stores the handed set
// elsewhere and leaves its own unchanged, so the two differ after one tap.
void TableComponentsTest::domainPickerFollowsTheSetItsParentGives()
{
    DomainModel areas;
    areas.setRows(
        { Domain { "d1", "Data science", std::nullopt }, Domain { "d2", "Design", std::nullopt } });
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Item {
    property DomainModel areas
    property var handed: []
    property var given: ["d1"]
    DomainPicker {
        id: picker
        objectName: "picker"
        width: 600
        domains: parent.areas
        selectedIds: parent.given
        validator: ids => ids.length < 2 ? "Choose at least one." : null
        onChanged: ids => parent.handed = ids
    }
}
)"),
        { { "areas", QVariant::fromValue(&areas) } });
    QVERIFY(root);
    QObject *picker = m_qml.findByName(QStringLiteral("picker"));
    // The field starts with the set its parent gives.
    QCOMPARE(picker->property("value").toStringList(), QStringList { QStringLiteral("d1") });
    QVERIFY(m_qml.click(m_qml.findByText(QStringLiteral("Design"))));
    const QStringList handed { QStringLiteral("d1"), QStringLiteral("d2") };
    QCOMPARE(root->property("handed").toStringList(), handed);
    QCOMPARE(picker->property("value").toStringList(), handed);
    // The parent kept its set: the chip stays off and validation sees one area only.
    const auto chips = allNamed(QStringLiteral("domainChip"));
    QCOMPARE(chips.size(), 2);
    QCOMPARE(chips.at(1)->property("selected").toBool(), false);
    QCOMPARE(chips.at(0)->property("selected").toBool(), true);
    // The message may appear only after validation is asked for; the tap alone must not bring it
    // up.
    QVERIFY(!m_qml.findByText(QStringLiteral("Choose at least one.")));
    QVariant valid;
    // A function declared in QML without types takes and returns QVariant when called from C++, so
    // the result is received as one and converted afterwards.
    QVERIFY(QMetaObject::invokeMethod(picker, "validate", Q_RETURN_ARG(QVariant, valid)));
    // The validator sees the parent's one id, and 1 < 2 gives the error text. Had it been run on
    // the handed set of two, the result would be valid.
    QCOMPARE(valid.toBool(), false);
    m_qml.settle();
    QQuickItem *error = m_qml.findByText(QStringLiteral("Choose at least one."));
    QVERIFY(error);
    QCOMPARE(colorOf(error), m_qml.theme()->scheme().error);
    // Under the chips.
    auto *pickerItem = qobject_cast<QQuickItem *>(picker);
    // Compares the top of the message with the bottom edge of a chip, both in the picker's
    // coordinates, so their nesting does not matter.
    QVERIFY(error->mapToItem(pickerItem, QPointF()).y()
        >= chips.at(0)->mapToItem(pickerItem, QPointF(0, chips.at(0)->height())).y());
}

// The class carries Q_OBJECT and is defined in a source file, so the code generated by moc has to
// be included after it; without that the test's slots would have no meta-object to run from.
QTEST_MAIN(TableComponentsTest)
#include "tst_table_components.moc"
