// The welcome page as a visitor meets it on the offscreen platform: its sections and texts,
// where the hero and the card rows switch between stacked and side by side, the ways to
// sign-in and registration, the footer's row spread across the width, and the privacy notice.
#include "support/fake_repository.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Tests that load the LandingScreen component into a QML window, find its items by name or text,
// and check their scene geometry or where a click leads. One harness and one screen scope serve
// the whole run, so state left in the router or the window would carry from one test to the next.
// The cleanup step after each test, or each row of a data-driven test, therefore clears the page
// and sends the router back to the root. Geometry tests choose the window size before loading the
// page, and data rows repeat the same checks at several widths.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

class LandingScreenUiTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton keeps the scope it first met.
    ScreenScope m_screen;
    // Taken from the scope, so m_screen must stay declared above it: members are initialised in
    // declaration order.
    FakeRepository &m_repository = m_screen.own<FakeRepository>();
    QmlHarness m_qml;

    // Sizes the window before loading, so the page is built at that width instead of being resized
    // to it. The result is tested as a pointer by the callers, which stop if it is null.
    QQuickItem *show(QSize window = QSize(1280, 800))
    {
        m_qml.resizeWindow(window);
        return m_qml.loadComponent(QStringLiteral("LandingScreen"));
    }
    bool shown(const QString &text) { return m_qml.findByText(text) != nullptr; }
    // Gives null when no item bears the name. Several checks below use the result directly, so
    // renaming an item in the QML needs the same change here.
    QQuickItem *item(const char *name) { return m_qml.findByName(QString::fromLatin1(name)); }
    // True when the two items stand side by side (same row, the second to the right).
    static bool sideBySide(QQuickItem *first, QQuickItem *second)
    {
        const QPointF a = first->mapToScene(QPointF(0, 0));
        const QPointF b = second->mapToScene(QPointF(0, 0));
        // The one pixel of slack lets touching items with rounded edges count. With the first item
        // at x 0 and 600 wide, a second at 624 passes (624 > 599), while a stacked one at x 0
        // fails. The tops need not be equal; the second only has to begin above the first one's
        // bottom. Both items must exist.
        return b.x() > a.x() + first->width() - 1 && b.y() < a.y() + first->height();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The fakes are chosen before the scope starts, and the scope is running before the
        // harness is. The dialogs fake is what the privacy notice test counts on.
        m_screen.fakes(ScreenScope::Fake::messages | ScreenScope::Fake::dialogs).start();
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    void cleanup()
    {
        // Runs after each data row too. The page is cleared before the router moves, and the
        // warnings are checked last so that those raised by clearing or by the navigation are
        // caught as well.
        m_qml.clear();
        // Two rows of the button test expect "/login". Without this return to the root, the second
        // would find the location already there and pass even if its click did nothing.
        m_screen.router->go(QStringLiteral("/"));
        QML_VERIFY_NO_WARNINGS(m_qml);
    }
    void cleanupTestCase()
    {
        // The page is cleared while the scope still stands, and only then is the scope disposed
        // of.
        m_qml.clear();
        m_screen.dispose();
    }

    void showsItsSections_data();
    void showsItsSections();
    void heroStandsBesideItsPanelFrom1024();
    void cardRowsFollowTheWidthInsideThePadding();
    void topSignInEndsWhereTheContentEnds_data();
    void topSignInEndsWhereTheContentEnds();
    void footerSpreadsAcrossTheWidth_data();
    void footerSpreadsAcrossTheWidth();
    void buttonsLeadToTheirPages_data();
    void buttonsLeadToTheirPages();
    void privacyNoticeOpensFromTheFooter();
};

void LandingScreenUiTest::showsItsSections_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("compact 390 x 844") << QSize(390, 844);
    QTest::newRow("expanded 1440 x 900") << QSize(1440, 900);
}

void LandingScreenUiTest::showsItsSections()
{
    QFETCH(QSize, window);
    QVERIFY(show(window));
    // The first text not found ends the row, and the failure message is that text itself.
    for (const char *text : { "Sign in", "Mentorship for Velmar",
             "Learn from people who have walked the path you are on.",
             "Tandrel connects university and college students and young innovators with "
             "technology and business professionals for one-on-one video sessions. Find a mentor "
             "by interest, request a time that suits you both, and meet right here in the app.",
             "Create an account",
             "Free for students. Mentors are reviewed by Quorvane before they appear.",
             "Find a mentor by interest", "Request an open time", "Meet on video, in the app",
             "How it works", "Step 1", "Step 2", "Step 3", "Browse mentors", "Request a session",
             "Chat and meet",
             "Search by name or filter by interest area. Every mentor is a working professional "
             "approved by Quorvane.",
             "Pick one of the mentor's open times and write a short note about what you would "
             "like help with.",
             "Once your mentor approves, chat to prepare and join the video call from your "
             "dashboard.",
             "For students and young innovators",
             "Get practical guidance on careers, projects and ideas from people working in the "
             "field.",
             "Verified straight away with your .ac.za email", "Choose mentors by interest area",
             "Leave feedback after every session", "For professionals",
             "Give an hour to someone starting out. You set your weekly availability and approve "
             "each request.",
             "Reviewed by Quorvane before going live", "Set weekly slots and block dates as needed",
             "Chat with mentees once you approve",
             "A Quorvane programme. Your information is handled in line with POPIA.",
             "Privacy notice" })
        QVERIFY2(shown(QString::fromUtf8(text)), text);
    // The page is at most 1440 wide inside its padding.
    QVERIFY(item("landingColumn")->width() <= 1440);
}

void LandingScreenUiTest::heroStandsBesideItsPanelFrom1024()
{
    // The two widths lie one pixel apart on either side of the switch, so moving the breakpoint in
    // either direction fails one half of the test.
    QVERIFY(show(QSize(1023, 800)));
    QVERIFY(!sideBySide(item("heroText"), item("heroPanel")));
    m_qml.clear();
    QVERIFY(show(QSize(1024, 800)));
    m_qml.settle();
    QVERIFY(sideBySide(item("heroText"), item("heroPanel")));
    // The text takes six parts of the row, the panel five.
    QVERIFY(item("heroText")->width() > item("heroPanel")->width());
}

void LandingScreenUiTest::cardRowsFollowTheWidthInsideThePadding()
{
    // The window widths whose inner width is 839 and 840, from a medium window's padding.
    QVERIFY(show(QSize(900, 800)));
    const int inner = int(item("landingColumn")->width());
    // The padding is measured, not written down here. If the column were 836 wide in the 900
    // window, pad would be 32 and the next windows 903 and 904 wide. This holds only while those
    // widths get the same padding as 900 does; the width comparisons below confirm it.
    const int pad = (900 - inner) / 2;

    m_qml.clear();
    QVERIFY(show(QSize(839 + 2 * pad, 800)));
    QCOMPARE(int(item("landingColumn")->width()), 839);
    // Stacked steps are recognised by their labels: "Step 2" lies lower than "Step 1". At 840 the
    // same two labels must share one y.
    QVERIFY(m_qml.findByText(QStringLiteral("Step 2"))->mapToScene(QPointF(0, 0)).y()
        > m_qml.findByText(QStringLiteral("Step 1"))->mapToScene(QPointF(0, 0)).y());
    QVERIFY(!sideBySide(item("studentsCard"), item("professionalsCard")));
    // Still a medium window: the hero stays stacked at either width.
    QVERIFY(!sideBySide(item("heroText"), item("heroPanel")));

    m_qml.clear();
    QVERIFY(show(QSize(840 + 2 * pad, 800)));
    m_qml.settle();
    QCOMPARE(int(item("landingColumn")->width()), 840);
    QQuickItem *one = m_qml.findByText(QStringLiteral("Step 1"));
    QQuickItem *two = m_qml.findByText(QStringLiteral("Step 2"));
    QCOMPARE(one->mapToScene(QPointF(0, 0)).y(), two->mapToScene(QPointF(0, 0)).y());
    QVERIFY(sideBySide(item("studentsCard"), item("professionalsCard")));
    // Equal widths show that the row is split evenly, and equal heights that the card with less
    // text is stretched to match the other.
    QCOMPARE(item("studentsCard")->width(), item("professionalsCard")->width());
    QCOMPARE(item("studentsCard")->height(), item("professionalsCard")->height());
    QVERIFY(!sideBySide(item("heroText"), item("heroPanel")));
}

void LandingScreenUiTest::topSignInEndsWhereTheContentEnds_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("compact 390") << QSize(390, 844);
    QTest::newRow("medium 1024") << QSize(1024, 768);
    QTest::newRow("expanded 1440") << QSize(1440, 900);
}

void LandingScreenUiTest::topSignInEndsWhereTheContentEnds()
{
    QFETCH(QSize, window);
    QVERIFY(show(window));
    m_qml.settle();
    // The label of the top bar's text button ends with the hero and cards below, its
    // padding standing out into the page's margin.
    QQuickItem *button = item("topSignIn");
    QQuickItem *column = item("landingColumn");
    // The button's right edge less its padding: an edge at 1420 with a padding of 12 puts the
    // label's end at 1408, which must lie within a pixel of the column's right edge.
    const qreal labelRight = button->mapToScene(QPointF(button->width(), 0)).x()
        - button->property("rightPadding").toDouble();
    const qreal contentRight = column->mapToScene(QPointF(column->width(), 0)).x();
    QVERIFY2(qAbs(labelRight - contentRight) < 1,
        qPrintable(
            QStringLiteral("label ends at %1, content at %2").arg(labelRight).arg(contentRight)));
}

void LandingScreenUiTest::footerSpreadsAcrossTheWidth_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("oneLine");
    QTest::newRow("compact 390") << QSize(390, 844) << false;
    QTest::newRow("medium 1024") << QSize(1024, 768) << true;
    QTest::newRow("expanded 1440") << QSize(1440, 900) << true;
}

void LandingScreenUiTest::footerSpreadsAcrossTheWidth()
{
    QFETCH(QSize, window);
    QFETCH(bool, oneLine);
    QVERIFY(show(window));
    m_qml.settle();
    QQuickItem *column = item("landingColumn");
    QQuickItem *note = m_qml.findByText(
        QStringLiteral("A Quorvane programme. Your information is handled in line with POPIA."));
    QQuickItem *button = item("privacyNoticeButton");
    QVERIFY(note && button);
    // The brand has no name to look up, so it is taken as the first child of the note's parent.
    // Placing another item before it in the footer, or wrapping the note in an item of its own,
    // would make this pick something else.
    QQuickItem *brand = note->parentItem()->childItems().constFirst();
    const auto left = [](QQuickItem *i) { return i->mapToScene(QPointF(0, 0)).x(); };
    const auto right = [](QQuickItem *i) { return i->mapToScene(QPointF(i->width(), 0)).x(); };
    const qreal start = left(column);
    const qreal end = right(column);
    // The button's label, not its padding, stands in the row.
    const qreal labelStart = left(button) + button->property("leftPadding").toDouble();
    const qreal labelEnd = right(button) - button->property("rightPadding").toDouble();
    const QList<std::pair<qreal, qreal>> parts { { left(brand), right(brand) },
        { left(note), right(note) }, { labelStart, labelEnd } };
    // Checked at every width, including the compact one where the footer may wrap: no part may
    // stick out of the column by more than half a pixel.
    for (const auto &[from, to] : parts)
        QVERIFY2(from >= start - 0.5 && to <= end + 0.5,
            qPrintable(
                QStringLiteral("%1..%2 outside %3..%4").arg(from).arg(to).arg(start).arg(end)));
    QCOMPARE(left(brand), start);
    // The compact row ends here, as even gaps and a shared line are required only of the wider
    // windows.
    if (!oneLine) return;
    // One row from edge to edge, the room between its parts shared evenly.
    QCOMPARE(button->mapToScene(QPointF(0, 0)).y(), brand->mapToScene(QPointF(0, 0)).y());
    QVERIFY2(qAbs(labelEnd - end) < 1,
        qPrintable(QStringLiteral("the row ends at %1, the content at %2").arg(labelEnd).arg(end)));
    // With the brand at 0 to 100, the note at 400 to 900 and the label starting at 1200, both gaps
    // are 300. Measuring to the button's edge instead would make the second gap smaller by its
    // left padding.
    const qreal firstGap = left(note) - right(brand);
    const qreal secondGap = labelStart - right(note);
    QVERIFY2(qAbs(firstGap - secondGap) < 1,
        qPrintable(QStringLiteral("gaps of %1 and %2").arg(firstGap).arg(secondGap)));
}

void LandingScreenUiTest::buttonsLeadToTheirPages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("location");
    QTest::newRow("top bar sign in") << QStringLiteral("topSignIn") << QStringLiteral("/login");
    QTest::newRow("hero sign in") << QStringLiteral("heroSignIn") << QStringLiteral("/login");
    QTest::newRow("create an account")
        << QStringLiteral("createAccount") << QStringLiteral("/register");
}

void LandingScreenUiTest::buttonsLeadToTheirPages()
{
    QFETCH(QString, button);
    QFETCH(QString, location);
    QVERIFY(show());
    QVERIFY(m_qml.click(m_qml.findByName(button)));
    // Exactly the page, with no `from` query.
    QVERIFY(QmlHarness::waitUntil([&] { return m_screen.router->location() == location; }));
    // The button must replace the location and not stack a page on top, so nothing is left to go
    // back to.
    QVERIFY(!m_screen.router->canPop());
}

void LandingScreenUiTest::privacyNoticeOpensFromTheFooter()
{
    QVERIFY(show(QSize(390, 844)));
    QQuickItem *button = item("privacyNoticeButton");
    QVERIFY(button);
    // Scrolled to the footer first, as a user would.
    QQuickItem *scroll = item("landingScroll");
    // The furthest scroll offset is the content height less the visible height: 3000 of content in
    // an 800 view gives 2200. The lower bound of 0 covers content shorter than the view.
    scroll->setProperty(
        "contentY", qMax(0.0, scroll->property("contentHeight").toDouble() - scroll->height()));
    m_qml.settle();
    QVERIFY(m_qml.click(button));
    // The count is never reset here, so exactly 1 relies on no other test in this class opening
    // the notice.
    QVERIFY(QmlHarness::waitUntil([&] { return m_screen.dialogs.privacyNotices == 1; }));
}

QTEST_MAIN(LandingScreenUiTest)
#include "tst_landing_screen_ui.moc"
