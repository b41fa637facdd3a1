// The sign-in frame, the brand mark and the notification bell as a user meets them: the brand
// panel or the header mark by window width, the back button's header row and where it leads,
// the form's width, the logo's sizes, and the bell's badge, tooltip, stream errors and press.
#include "support/fake_repository.h"
#include "support/qml_harness.h"
#include "support/screen_scope.h"
#include "theme/theme.h"

#include <QAccessible>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

// Checks the sign-in frame, the brand mark and the notification bell by loading small QML snippets
// into a harness window and reading sizes, texts, accessible names and the router's location. A
// fake repository and a router belong to one scope that is started before the QML harness and
// disposed after the scene is cleared. The tests share that state, so cleanup() signs out and
// returns the router to "/" between them. For the bell, data runs from the repository's count
// subscription, fed by hand, to the icon, badge and tooltip; for presses it runs from a click to
// the router.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The %1 takes the literal true or false for showBack. The Rectangle stands in for a real form:
// its fixed height and its object name let the tests find it and measure the gap above it and its
// width.
const char *kFrame = R"(
AuthFrame {
    title: "Welcome back"
    subtitle: "Sign in to see your sessions and messages."
    showBack: %1
    Rectangle { objectName: "form"; implicitHeight: 120; color: "transparent" }
}
)";

// The first item below `root` whose `name` property is the icon name (an Icon).
QQuickItem *iconNamed(QQuickItem *root, const QString &name)
{
    // Depth-first search that tests the item before its children, so an icon passed as `root` is
    // found too. Asking for `filled` as well as `name` keeps out other items that merely have a
    // `name` of the same value.
    if (!root) return nullptr;
    if (root->property("name").toString() == name && root->property("filled").isValid())
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = iconNamed(child, name)) return found;
    return nullptr;
}

// What a screen reader hears for the item.
QString accessibleName(QQuickItem *item)
{
    // A null item, or one without an accessible interface, gives an empty string, so a comparison
    // with the expected name fails instead of crashing.
    QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return node ? node->text(QAccessible::Name) : QString();
}

} // namespace

// Qt Test runs the private slots on a single instance of this class, so the members below live
// through the whole run and carry state from one test to the next unless cleanup() resets it.
class AuthFrameTest : public QObject
{
    Q_OBJECT
    // One scope for the run: the QML singleton AppScope is the scope that exists when the
    // module first asks for it.
    ScreenScope m_screen;
    // Members are built in the order they stand here and destroyed in reverse. This reference
    // needs m_screen to exist first, and the harness after it goes before the scope does.
    FakeRepository &m_repository = m_screen.own<FakeRepository>();
    QmlHarness m_qml;

    // The window gets its size before the frame is loaded, so the layout under test starts out at
    // that width. Callers wrap the result in QVERIFY, which ends the test when nothing was loaded.
    QQuickItem *loadFrame(QSize window, bool showBack = true)
    {
        m_qml.resizeWindow(window);
        return m_qml.load(QString::fromLatin1(kFrame).arg(showBack ? "true" : "false"));
    }
    // False both for an item that does not exist and for one that is hidden, itself or through a
    // parent, so a test using it does not depend on which of the two the QML does.
    bool shown(const char *name)
    {
        QQuickItem *item = m_qml.findByName(QString::fromLatin1(name));
        return item && item->isVisible();
    }
    // The newest subscription, which belongs to the bell just loaded, since the list keeps growing
    // over the run. Null while nobody has subscribed yet.
    CountSubscription *lastCount() const
    {
        return m_repository.watchedCounts.isEmpty() ? nullptr
                                                    : m_repository.watchedCounts.last().data();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The scope has to be running before the QML engine starts, because the QML side picks up
        // the scope that exists when it first asks.
        m_screen.fakes({}).start();
        QAccessible::setActive(true);
        // A failed QVERIFY leaves this function at once, so the theme is touched only after a
        // successful start, and Qt Test then skips the tests.
        QVERIFY(m_qml.start());
        m_qml.theme()->setReducedMotion(true);
    }
    // Runs after every test function and every data row. The scene goes first, so no loaded item
    // reacts to the sign-out and the navigation that follow. The check for warnings stands last
    // and therefore also covers what these steps provoke.
    void cleanup()
    {
        m_qml.clear();
        m_repository.announce(std::nullopt);
        m_screen.router->go(QStringLiteral("/"));
        QML_VERIFY_NO_WARNINGS(m_qml);
    }
    void cleanupTestCase()
    {
        // The QML items must be gone before the scope they use is disposed.
        m_qml.clear();
        m_screen.dispose();
    }

    // Qt Test calls a slot ending in _data to fill the table and then runs the slot of the same
    // name once per row; the two names have to stay in step.
    void brandPanelOrHeaderMarkByWidth_data();
    void brandPanelOrHeaderMarkByWidth();
    void withoutBackFlagTheHeaderKeepsItsHeight();
    void backButton_data();
    void backButton();
    void formFillsTheContentWidth_data();
    void formFillsTheContentWidth();
    void brandMarkSizes_data();
    void brandMarkSizes();
    void bellShowsTheUnreadCount_data();
    void bellShowsTheUnreadCount();
    void streamErrorBringsTheBellBackToZero();
    void bellPressReplacesTheLocation();
};

// 1024 and 1023 pin the switch between panel and header mark from both sides. The gaps change at
// another, lower width: 1023 still has the wide ones, 599 the tight ones.
void AuthFrameTest::brandPanelOrHeaderMarkByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<double>("titleGap"); // header row to title
    QTest::addColumn<double>("formGap"); // subtitle to form
    QTest::newRow("1280: panel, no header mark") << 1280 << true << 24.0 << 32.0;
    QTest::newRow("1024: panel, no header mark") << 1024 << true << 24.0 << 32.0;
    QTest::newRow("1023: header mark, no panel") << 1023 << false << 24.0 << 32.0;
    QTest::newRow("599: header mark, tighter gaps") << 599 << false << 16.0 << 24.0;
}

void AuthFrameTest::brandPanelOrHeaderMarkByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, panel);
    QFETCH(double, titleGap);
    QFETCH(double, formGap);
    QVERIFY(loadFrame(QSize(width, 860)));

    QCOMPARE(shown("brandPanel"), panel);
    QCOMPARE(shown("headerBrandMark"), !panel);
    // Comparing with `panel` checks both directions: with the panel each text must be found,
    // without it none may be. The text serves as the failure message, since the line number is the
    // same for all of them.
    for (const char *text : { "Mentorship that fits around your studies and your work.",
             "Students and young innovators in Velmar meet technology and business "
             "professionals for one-on-one video sessions.",
             "Find a mentor by interest", "Request one of their open times",
             "Meet on video, right in the app", "A Quorvane programme" })
        QVERIFY2(bool(m_qml.findByText(QString::fromLatin1(text))) == panel, text);
    if (panel) {
        // Five parts panel to six parts form, inside a 16 px margin.
        QQuickItem *brandPanel = m_qml.findByName(QStringLiteral("brandPanel"));
        // At 1280 this is 1248 * 5 / 11, about 567.3; at 1024 it is 992 * 5 / 11, about 450.9. The
        // comparison of doubles is fuzzy, so rounding in the layout's division does no harm.
        QCOMPARE(brandPanel->width(), (width - 32) * 5.0 / 11.0);
        QCOMPARE(brandPanel->height(), 860.0 - 32);
        QQuickItem *brand = m_qml.findByName(QStringLiteral("panelBrand"));
        QCOMPARE(accessibleName(brand), QStringLiteral("Tandrel by Quorvane"));
        QVERIFY(m_qml.findByText(QStringLiteral("Tandrel"), brand));
    }

    QQuickItem *header = m_qml.findByName(QStringLiteral("frameHeader"));
    QQuickItem *title = m_qml.findByText(QStringLiteral("Welcome back"));
    QQuickItem *subtitle
        = m_qml.findByText(QStringLiteral("Sign in to see your sessions and messages."));
    QQuickItem *form = m_qml.findByName(QStringLiteral("form"));
    // The lambdas below dereference these four without a check of their own.
    QVERIFY(header && title && subtitle && form);
    // The gaps between what is drawn: a text's own padding is part of the gap around it.
    const auto padding = [](QQuickItem *item, const char *side) {
        // Items without such a property, such as the form's Rectangle, count as having no padding.
        return item->property(side).isValid() ? item->property(side).toDouble() : 0.0;
    };
    const auto top = [&](QQuickItem *item) {
        // Scene coordinates make items with different parents comparable. A title placed 20 px
        // below the header with a top padding of 4 counts as a gap of 24.
        return item->mapToScene({ 0, 0 }).y() + padding(item, "topPadding");
    };
    const auto bottom = [&](QQuickItem *item) {
        return item->mapToScene({ 0, item->height() }).y() - padding(item, "bottomPadding");
    };
    QCOMPARE(top(title) - bottom(header), titleGap);
    QCOMPARE(top(subtitle) - bottom(title), 8.0);
    QCOMPARE(top(form) - bottom(subtitle), formGap);
}

void AuthFrameTest::withoutBackFlagTheHeaderKeepsItsHeight()
{
    // Expanded: no brand mark in the row either, so only the empty box holds it open.
    QVERIFY(loadFrame(QSize(1280, 860), false));
    // The button may be hidden or absent, but its text must not be found at all.
    QVERIFY(!shown("backButton"));
    QVERIFY(!m_qml.findByText(QStringLiteral("Back to welcome")));
    QCOMPARE(m_qml.findByName(QStringLiteral("frameHeader"))->height(), 48.0);
}

// The first row leaves `pushed` empty, so the page has nothing beneath it; the second puts /login
// on top of /register.
void AuthFrameTest::backButton_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("pushed"); // none when empty
    QTest::addColumn<QString>("after");
    QTest::newRow("reached directly: to the welcome page") << "/login"
                                                           << ""
                                                           << "/";
    QTest::newRow("pushed over registration: pops back to it") << "/register"
                                                               << "/login"
                                                               << "/register";
}

void AuthFrameTest::backButton()
{
    QFETCH(QString, start);
    QFETCH(QString, pushed);
    QFETCH(QString, after);
    // The route is set before the frame is loaded, so the button finds the finished stack when it
    // is pressed.
    m_screen.router->go(start);
    if (!pushed.isEmpty()) m_screen.router->push(pushed);
    QVERIFY(loadFrame(QSize(1280, 860)));
    QQuickItem *back = m_qml.findByName(QStringLiteral("backButton"));
    QVERIFY(back && back->isVisible());
    QCOMPARE(back->property("tooltip").toString(), QStringLiteral("Back to welcome"));
    QVERIFY(m_qml.click(back));
    QCOMPARE(m_screen.router->location(), after);
    // Holds for both rows: going to "/" replaces /login instead of stacking on it, and popping
    // /login leaves /register as the sole entry.
    QVERIFY(!m_screen.router->canPop());
}

// The form is capped at 460. At 400 the window is the limit: 400 less 16 on both sides gives 368.
void AuthFrameTest::formFillsTheContentWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("formWidth");
    QTest::newRow("expanded: the maximum width") << 1280 << 460.0;
    QTest::newRow("medium: the maximum width") << 800 << 460.0;
    QTest::newRow("compact: the window less the page padding") << 400 << 400.0 - 2 * 16;
}

void AuthFrameTest::formFillsTheContentWidth()
{
    QFETCH(int, width);
    QFETCH(double, formWidth);
    QVERIFY(loadFrame(QSize(width, 860)));
    QQuickItem *form = m_qml.findByName(QStringLiteral("form"));
    QCOMPARE(form->width(), formWidth);
    QQuickItem *content = m_qml.findByName(QStringLiteral("formContent"));
    QQuickItem *side = m_qml.findByName(QStringLiteral("formSide"));
    // Centred in the form side.
    QCOMPARE(content->x(), (side->width() - formWidth) / 2);
}

void AuthFrameTest::brandMarkSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("wordMark");
    QTest::addColumn<bool>("byline");
    QTest::newRow("28 with word mark and byline") << 28 << true << true;
    QTest::newRow("32 with word mark") << 32 << true << false;
    QTest::newRow("40 alone") << 40 << false << false;
    QTest::newRow("112 alone") << 112 << false << false;
}

void AuthFrameTest::brandMarkSizes()
{
    QFETCH(int, size);
    QFETCH(bool, wordMark);
    QFETCH(bool, byline);
    // The first arg() fills %1 with the number, the second fills %2 and %3 in one go. load() hands
    // back the outer Item, so the mark itself is fetched by its object name afterwards.
    QQuickItem *mark = m_qml.load(QStringLiteral("Item { BrandMark { objectName: \"mark\"; "
                                                 "size: %1; wordMark: %2; byline: %3 } }")
                                      .arg(size)
                                      .arg(wordMark ? "true" : "false", byline ? "true" : "false"));
    QVERIFY(mark);
    mark = m_qml.findByName(QStringLiteral("mark"));
    QCOMPARE(accessibleName(mark), QStringLiteral("Tandrel by Quorvane"));
    QQuickItem *logo = nullptr;
    // The logo is recognised among the direct children by its `sourceSize`, which an image has and
    // a text does not.
    for (QQuickItem *child : mark->childItems())
        if (child->property("sourceSize").isValid()) logo = child;
    QVERIFY(logo);
    QCOMPARE(logo->size(), QSizeF(size, size));
    // Decoded at three times the drawn size.
    QCOMPARE(logo->property("sourceSize").toSize(), QSize(3 * size, 3 * size));
    QCOMPARE(bool(m_qml.findByText(QStringLiteral("Tandrel"), mark)), wordMark);
    QCOMPARE(bool(m_qml.findByText(QStringLiteral("by Quorvane"), mark)), byline);
    // With no word mark beside it, the logo alone sets the width, so no spacing may be left over.
    if (!wordMark) QCOMPARE(mark->width(), double(size));
}

void AuthFrameTest::bellShowsTheUnreadCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("badge"); // none when empty
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("0: outlined, no badge") << 0 << false << ""
                                           << "Notifications";
    QTest::newRow("3: filled with a badge") << 3 << true << "3"
                                            << "Notifications, 3 unread";
    QTest::newRow("120: the count in full") << 120 << true << "120"
                                            << "Notifications, 120 unread";
}

void AuthFrameTest::bellShowsTheUnreadCount()
{
    QFETCH(int, count);
    QFETCH(bool, filled);
    QFETCH(QString, badge);
    QFETCH(QString, tooltip);
    // The list still holds the subscriptions of earlier rows and tests, so the check is on growth
    // by one and not on an absolute size.
    const qsizetype before = m_repository.watchedCounts.size();
    QQuickItem *bell
        = m_qml.load(QStringLiteral("Item { NotificationBell { objectName: \"bell\" } }"));
    QVERIFY(bell);
    bell = m_qml.findByName(QStringLiteral("bell"));
    QCOMPARE(m_repository.watchedCounts.size(), before + 1);
    CountSubscription *stream = lastCount();
    QVERIFY(stream && stream->isListening());

    stream->deliver(count);
    // The bell's bindings and texts are read only after the scene has settled on the delivered
    // count.
    m_qml.settle();
    QQuickItem *icon = iconNamed(bell, QStringLiteral("notifications"));
    QVERIFY(icon);
    QCOMPARE(icon->property("source").toString().contains(u"notifications-fill"), filled);
    QCOMPARE(bell->property("tooltip").toString(), tooltip);
    QCOMPARE(accessibleName(bell), tooltip);
    // The badge must be the sole visible text in the bell, and at 0 there must be none, not even a
    // "0".
    const QStringList texts = m_qml.visibleTexts(bell);
    QCOMPARE(texts, badge.isEmpty() ? QStringList() : QStringList { badge });
    // One subscription for the bell's whole life.
    QCOMPARE(m_repository.watchedCounts.size(), before + 1);
}

void AuthFrameTest::streamErrorBringsTheBellBackToZero()
{
    QQuickItem *bell
        = m_qml.load(QStringLiteral("Item { NotificationBell { objectName: \"bell\" } }"));
    QVERIFY(bell);
    bell = m_qml.findByName(QStringLiteral("bell"));
    CountSubscription *stream = lastCount();
    QVERIFY(stream);
    // A count above zero comes first, so that the zero after the error is a real change and not
    // merely the bell's initial state.
    stream->deliver(5);
    m_qml.settle();
    QCOMPARE(m_qml.visibleTexts(bell), QStringList { QStringLiteral("5") });

    // The error travels as an exception_ptr, through the same subscription that delivers the
    // counts.
    stream->deliverError(std::make_exception_ptr(ConnectionFailure(QStringLiteral("Offline."))));
    m_qml.settle();
    QCOMPARE(m_qml.visibleTexts(bell), QStringList());
    QCOMPARE(bell->property("tooltip").toString(), QStringLiteral("Notifications"));
    QVERIFY(!iconNamed(bell, QStringLiteral("notifications"))
                 ->property("source")
                 .toString()
                 .contains(u"-fill"));

    // Still listening: the next count shows.
    QVERIFY(stream->isListening());
    stream->deliver(2);
    m_qml.settle();
    QCOMPARE(m_qml.visibleTexts(bell), QStringList { QStringLiteral("2") });
}

void AuthFrameTest::bellPressReplacesTheLocation()
{
    // A user is signed in before the router is sent to /sessions, and the wait makes sure that
    // this location is reached before the bell is pressed.
    m_repository.announce(FakeRepository::profile(
        QStringLiteral("a1000000-0000-4000-7000-000000000001"), UserRole::mentee));
    m_screen.router->go(QStringLiteral("/sessions"));
    QVERIFY(QmlHarness::waitUntil([&] { return m_screen.router->location() == u"/sessions"; }));
    QQuickItem *bell
        = m_qml.load(QStringLiteral("Item { NotificationBell { objectName: \"bell\" } }"));
    QVERIFY(bell);
    QVERIFY(m_qml.click(m_qml.findByName(QStringLiteral("bell"))));
    QCOMPARE(m_screen.router->location(), QStringLiteral("/notifications"));
    // /notifications took the place of /sessions; had it been pushed, there would be something to
    // pop.
    QVERIFY(!m_screen.router->canPop());
}

// Creates a GUI application, which Qt Quick items need. The moc file is included below because the
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(AuthFrameTest)
#include "tst_auth_frame.moc"
