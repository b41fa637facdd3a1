// The small display components in a window, as a user and a screen reader meet them: the
// rating badge and star row, interest-area tags, the brand button's busy and disabled states,
// section headers, person headers and status pills, the keys that press a focused control and
// its focus ring, the chip's kinds, the form text area's length limit, without a QML warning.
#include "features/domain_model.h"
#include "support/limited_field_cases.h"
#include "support/qml_harness.h"
#include "support/wheel_scroll.h"
#include "theme/app_palette.h"
#include "theme/theme.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QSGRendererInterface>
#include <QScopeGuard>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <memory>

// Loads each component from a QML snippet into one window, works it through properties, keys,
// mouse or wheel, and reads the result back as texts, accessible properties, geometry or grabbed
// pixels. The free functions walk the item tree for these checks. A case with a `_data` slot runs
// once for each row that slot adds. The cases share one harness and theme: initTestCase sets light
// mode and reduced motion, and cleanup unloads the snippet, gives the window its size back and
// checks for warnings. A case that switches the colour mode has to restore it itself.
Q_IMPORT_QML_PLUGIN(TandrelPlugin)

namespace {

// The attached `Accessible` object of an item, where QML gave it one.
QObject *accessibleOf(QObject *item)
{
    // Lets callers pass the result of a failed lookup straight on.
    if (!item) return nullptr;
    // The attached object is a QObject child of its item, not a child item. Its class is private
    // to Qt Quick, so it is told by its class name.
    for (QObject *child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    // Null also stands for an item without accessible properties. accessibleName() and
    // accessibleIgnored() turn that into an empty name and false; code that reads a property
    // directly must be sure the object is there.
    return nullptr;
}

// An empty result has three possible causes: no item, no attached object, or an object whose name
// is empty.
QString accessibleName(QObject *item)
{
    QObject *accessible = accessibleOf(item);
    return accessible ? accessible->property("name").toString() : QString();
}

// An item with no attached object counts as not ignored, so a true result proves the flag was
// really set.
bool accessibleIgnored(QObject *item)
{
    QObject *accessible = accessibleOf(item);
    return accessible && accessible->property("ignored").toBool();
}

// Walks depth first and lists an item before its own descendants, with siblings in child order;
// `root` itself is not tested. The star row case relies on this order to match stars to ratings.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == objectName) found.append(child);
        found.append(itemsNamed(child, objectName));
    }
    return found;
}

// Whether an item under `root` holds this text, shown or hidden.
bool holdsText(QQuickItem *root, const QString &text)
{
    // An item without a `text` property reads as an empty string, so this tells something only
    // when asked for a text that is not empty. Visibility is left out on purpose: a hidden badge
    // has to be found too.
    for (QQuickItem *child : root->childItems())
        if (child->property("text").toString() == text || holdsText(child, text)) return true;
    return false;
}

// The texts drawn on screen in full (visible text items wide enough for their text, not
// components that merely hold a `text`), in tree order.
QStringList shownTexts(QQuickItem *root)
{
    QStringList texts;
    for (QQuickItem *child : root->childItems()) {
        // A hidden item takes its whole subtree out of the result.
        if (!child->isVisible()) continue;
        // Half a pixel is allowed for rounding: a text that needs 50.3 passes at a width of 50 but
        // not at 49. A text cut with an ellipsis is narrower than its implicit width and is
        // therefore left out.
        if (child->inherits("QQuickText") && !child->property("text").toString().isEmpty()
            && child->width() >= child->implicitWidth() - 0.5)
            texts.append(child->property("text").toString());
        texts.append(shownTexts(child));
    }
    return texts;
}

// Whether a visible icon of this name is drawn inside the item.
bool showsIcon(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible()) continue;
        // Other components may have a `name` too, so the `filled` property is what marks the item
        // as an icon.
        if (child->inherits("QQuickItem") && child->property("name").toString() == name
            && child->metaObject()->indexOfProperty("filled") >= 0)
            return true;
        // The search goes on below items that do not match, so an icon at any depth counts,
        // provided each item above it is visible.
        if (showsIcon(child, name)) return true;
    }
    return false;
}

// The areas of those names, in a model owned by the caller.
std::unique_ptr<DomainModel> domainsNamed(const QStringList &names)
{
    // The caller must keep the returned pointer while QML uses the model, because QML is handed
    // the bare pointer only.
    auto domains = std::make_unique<DomainModel>();
    QList<Domain> rows;
    // The first field is the name in lower case, "Data" giving "data", so two names that differ
    // only in case would share it.
    for (const QString &name : names)
        rows.append(Domain { name.toLower(), name, std::nullopt });
    domains->setRows(rows);
    return domains;
}

} // namespace

// The harness is the one member, so whatever a case changes in the window or the theme reaches the
// next case unless cleanup or the case itself undoes it.
class CommonComponentsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void ratingBadgeShowsTheAverageAndCount_data();
    void ratingBadgeShowsTheAverageAndCount();
    void ratingBadgeWithoutRatingsShowsNew_data();
    void ratingBadgeWithoutRatingsShowsNew();
    void starRowFillsUpToTheRating_data();
    void starRowFillsUpToTheRating();
    void domainTagsShowTheFirstAndCountTheRest_data();
    void domainTagsShowTheFirstAndCountTheRest();
    void busyBrandButtonShowsWorkingAndIgnoresClicks();
    void brandButtonWithoutActionIsDisabled();
    void brandButtonShowsItsIconBeforeTheLabel();
    void narrowPillCutsItsTextWithAnEllipsis();
    void brandButtonHeightFollowsTheWindowClass_data();
    void brandButtonHeightFollowsTheWindowClass();
    void sectionHeaderShowsACountOfZero();
    void sectionHeaderWithoutCountShowsTheTitleOnly();
    void sectionHeaderPutsItsButtonUnderATitleWithoutRoom_data();
    void sectionHeaderPutsItsButtonUnderATitleWithoutRoom();
    void personHeaderWithEmptySubtitleShowsTheNameAlone();
    void sidePanelTextButtonEndsWithTheContent();
    void addressesBreakAfterTheirAt_data();
    void addressesBreakAfterTheirAt();
    void personHeaderShowsAGivenSubtitle();
    void sessionStatusPillShowsLabelInItsTone_data();
    void sessionStatusPillShowsLabelInItsTone();
    void cardDrawsItsContentAtAnyPadding_data();
    void cardDrawsItsContentAtAnyPadding();
    void tappableCardIsOneLabelledButton();
    void cardMakesItsRippleOnceHeldOrFocused_data();
    void cardMakesItsRippleOnceHeldOrFocused();
    void cardShadowShowsOnlyAroundTheCard_data();
    void cardShadowShowsOnlyAroundTheCard();
    void cardShadowLooksAsItsOutlines_data();
    void cardShadowLooksAsItsOutlines();
    void cardShadowFollowsTheColourScheme();
    void cardMadeTappableLaterShowsItsFocusRing();
    void keysPressTheFocusedControlAndShowItsRing_data();
    void keysPressTheFocusedControlAndShowItsRing();
    void decorationsAreMadeWhenFirstShown_data();
    void decorationsAreMadeWhenFirstShown();
    void iconButtonMakesItsBadgeOnceItHasACount();
    void wheelClosesAnOpenToolTip();
    void decorationStandsWhereItIsDeclared_data();
    void decorationStandsWhereItIsDeclared();
    void returnWithAModifierPressesNothing();
    void chipSaysItsKindAndState_data();
    void chipSaysItsKindAndState();
    void inputChipIsRemovedByItsCross();
    void formTextAreaKeepsToItsLimit_data();
    void formTextAreaKeepsToItsLimit();
    void fieldsStoreNoControlCharacters_data();
    void fieldsStoreNoControlCharacters();
    void deferredSectionsBelowTheWindowComeAfterTheFirstFrame_data();
    void deferredSectionsBelowTheWindowComeAfterTheFirstFrame();
    void credentialFieldLineUnderIt_data();
    void credentialFieldLineUnderIt();

private:
    // Started once for the run, and emptied after each case and each data row.
    QmlHarness m_qml;
};

void CommonComponentsTest::initTestCase()
{
    QVERIFY(m_qml.start());
    m_qml.theme()->setReducedMotion(true);
    // The colour checks need a known scheme. The two shadow cases that switch to dark come back to
    // this one.
    m_qml.theme()->setModeName(QStringLiteral("light"));
}

void CommonComponentsTest::cleanup()
{
    // The items go before the window gets its size back, so no snippet is laid out again at the
    // new size. The warnings are checked last, which takes in those raised on the way.
    m_qml.clear();
    // The button height and deferred section cases make the window narrower; the others count on
    // this size.
    m_qml.resizeWindow(QSize(1280, 800));
    QML_VERIFY_NO_WARNINGS(m_qml);
}

void CommonComponentsTest::ratingBadgeShowsTheAverageAndCount_data()
{
    // The rows cover rounding to one decimal (4.26 up to 4.3, 3.94 down to 3.9), the zero kept in
    // 4.0, and the singular "review" for a count of 1.
    QTest::addColumn<double>("average");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("announced");
    QTest::newRow("rounded up, one review") << 4.26 << 1 << "4.3"
                                            << "Rated 4.3 out of 5 from 1 review";
    QTest::newRow("whole number keeps its decimal") << 4.0 << 12 << "4.0"
                                                    << "Rated 4.0 out of 5 from 12 reviews";
    QTest::newRow("rounded down") << 3.94 << 2 << "3.9"
                                  << "Rated 3.9 out of 5 from 2 reviews";
}

void CommonComponentsTest::ratingBadgeShowsTheAverageAndCount()
{
    QFETCH(double, average);
    QFETCH(int, count);
    QFETCH(QString, shown);
    QFETCH(QString, announced);

    QQuickItem *badge
        = m_qml.load(QStringLiteral("Item { RatingBadge { objectName: \"badge\" } }"));
    QVERIFY(badge);
    QQuickItem *rating = m_qml.findByName(QStringLiteral("badge"));
    // Set after loading, so the badge starts out without an average and has to change over through
    // its bindings.
    rating->setProperty("average", average);
    rating->setProperty("count", count);
    m_qml.settle();

    // A point whatever the locale (the tests run in German).
    QCOMPARE(shownTexts(rating), (QStringList { shown, QStringLiteral("(%1)").arg(count) }));
    // The sentence spells out what the short text leaves to the eye: the scale of 5 and that the
    // number in brackets counts reviews.
    QCOMPARE(accessibleName(rating), announced);
    // The drawn number is hidden from screen readers, which would otherwise read it a second time
    // after the badge's sentence.
    QVERIFY(accessibleIgnored(m_qml.findByText(shown, rating)));
}

void CommonComponentsTest::ratingBadgeWithoutRatingsShowsNew_data()
{
    QTest::addColumn<QString>("qml");
    // Either missing half is enough for "New": a count of 0 outweighs an average of 5, and an
    // average that is unset or null outweighs a count of 3.
    QTest::newRow("an average but no reviews") << "RatingBadge { average: 5; count: 0 }";
    QTest::newRow("no average") << "RatingBadge { count: 3 }";
    QTest::newRow("null average") << "RatingBadge { average: null; count: 3 }";
}

void CommonComponentsTest::ratingBadgeWithoutRatingsShowsNew()
{
    QFETCH(QString, qml);
    QQuickItem *badge = m_qml.load(QStringLiteral("Item { %1 }").arg(qml));
    QVERIFY(badge);
    // The badge is the first child of the wrapper. value(0) gives null instead of failing when
    // there is none.
    QQuickItem *rating = badge->childItems().value(0);
    // Comparing the whole list also proves that no number or count is drawn next to "New".
    QCOMPARE(shownTexts(rating), QStringList { "New" });
    QCOMPARE(accessibleName(rating), QStringLiteral("New mentor, no ratings yet"));
}

void CommonComponentsTest::starRowFillsUpToTheRating_data()
{
    QTest::addColumn<int>("rating");
    QTest::addColumn<QList<bool>>("filled");
    // Both ends of the range and one value between: 0 fills no star, 3 the first three, 5 all of
    // them.
    QTest::newRow("0") << 0 << QList<bool> { false, false, false, false, false };
    QTest::newRow("3") << 3 << QList<bool> { true, true, true, false, false };
    QTest::newRow("5") << 5 << QList<bool> { true, true, true, true, true };
}

void CommonComponentsTest::starRowFillsUpToTheRating()
{
    QFETCH(int, rating);
    QFETCH(QList<bool>, filled);

    QQuickItem *row
        = m_qml.load(QStringLiteral("Item { StarRow { rating: %1; starSize: 16 } }").arg(rating));
    QVERIFY(row);
    QQuickItem *stars = row->childItems().value(0);
    const QList<QQuickItem *> icons = itemsNamed(stars, QStringLiteral("starRowStar"));
    // Checked before the loop, which indexes `filled` and its five entries with the same `i`.
    QCOMPARE(icons.size(), 5);
    const QColor star = m_qml.theme()->palette().star;
    const QColor outline = m_qml.theme()->scheme().outline;
    for (int i = 0; i < icons.size(); ++i) {
        // Left to right for 1 to 5.
        if (i > 0) QVERIFY(icons[i]->x() > icons[i - 1]->x());
        QCOMPARE(icons[i]->property("filled").toBool(), filled[i]);
        // An empty star changes its colour as well as its fill, so both must follow the rating.
        QCOMPARE(icons[i]->property("color").value<QColor>(), filled[i] ? star : outline);
        // The single stars are kept from screen readers; the row speaks for them with one name,
        // such as "3 out of 5 stars".
        QVERIFY(accessibleIgnored(icons[i]));
    }
    QCOMPARE(accessibleName(stars), QStringLiteral("%1 out of 5 stars").arg(rating));
}

void CommonComponentsTest::domainTagsShowTheFirstAndCountTheRest_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("maxShown");
    QTest::addColumn<QStringList>("shown");

    const QStringList five { "Data", "Design", "Finance", "Law", "Media" };
    // Five areas less the three shown leave two, hence "+2 more".
    QTest::newRow("five, at most three")
        << five << 3 << QStringList { "Data", "Design", "Finance", "+2 more" };
    // Exactly as many as allowed: no "+0 more" may follow.
    QTest::newRow("three, at most three")
        << five.mid(0, 3) << 3 << QStringList { "Data", "Design", "Finance" };
    // -1 stands for no limit, so all five names are drawn.
    QTest::newRow("no maximum") << five << -1 << five;
    // A limit of 0 is a real limit, unlike -1: no name is drawn and the count covers both areas.
    QTest::newRow("at most none") << five.mid(0, 2) << 0 << QStringList { "+2 more" };
    QTest::newRow("no areas") << QStringList() << 3 << QStringList();
}

void CommonComponentsTest::domainTagsShowTheFirstAndCountTheRest()
{
    QFETCH(QStringList, names);
    QFETCH(int, maxShown);
    QFETCH(QStringList, shown);

    // Held here for the whole case, since the tags get only the raw pointer.
    const auto domains = domainsNamed(names);
    QQuickItem *tags = m_qml.load(QStringLiteral("DomainTags { }"),
        { { "domains", QVariant::fromValue(domains.get()) }, { "maxShown", maxShown } });
    QVERIFY(tags);
    // Compares order as well as content: the names keep the model's order and the count comes
    // last.
    QCOMPARE(shownTexts(tags), shown);
}

void CommonComponentsTest::busyBrandButtonShowsWorkingAndIgnoresClicks()
{
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Item {
    property int clicks: 0
    BrandButton { objectName: "button"; text: "Save changes"; busy: true; onClicked: clicks++ }
})"));
    QVERIFY(root);
    QQuickItem *button = m_qml.findByName(QStringLiteral("button"));
    // Searched inside the button, and kept for later: the same item must be hidden once the work
    // is done.
    QQuickItem *working = m_qml.findByName(QStringLiteral("brandButtonWorking"), button);
    QVERIFY(working && working->isVisible());
    QCOMPARE(accessibleName(working), QStringLiteral("Working"));
    // The label is hidden, not just covered: shownTexts() reports any visible text that has its
    // full width.
    QCOMPARE(shownTexts(button), QStringList());
    QVERIFY(!button->isEnabled());
    // Disabled or not, the button keeps its role, so a screen reader can still tell what it is.
    QCOMPARE(accessibleOf(button)->property("role").toInt(), int(QAccessible::Button));

    // click() succeeding shows only that the mouse events went out; whether the button acted is
    // told by the counter.
    QVERIFY(m_qml.click(button));
    // Gives a late click handler its chance to run. Without it the zero could be read too early
    // and prove nothing.
    m_qml.settle();
    QCOMPARE(root->property("clicks").toInt(), 0);

    // Done: the label is back and a click acts.
    button->setProperty("busy", false);
    // The label and the indicator change places through bindings on `busy`, so the scene is
    // settled before either is read.
    m_qml.settle();
    QVERIFY(!working->isVisible());
    QCOMPARE(shownTexts(button), QStringList { "Save changes" });
    QVERIFY(m_qml.click(button));
    QTRY_COMPARE(root->property("clicks").toInt(), 1);
}

void CommonComponentsTest::brandButtonWithoutActionIsDisabled()
{
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Item {
    property int clicks: 0
    BrandButton { objectName: "button"; text: "Continue"; actionGiven: false; onClicked: clicks++ }
})"));
    QVERIFY(root);
    QQuickItem *button = m_qml.findByName(QStringLiteral("button"));
    // `actionGiven: false` disables the button even though the snippet does attach a click
    // handler.
    QVERIFY(!button->isEnabled());
    // The text in the on-surface colour at 45 %, not white.
    QColor faded = m_qml.theme()->scheme().onSurface;
    // Compared below as 8-bit rgba values, since QColor's own comparison would also see
    // differences finer than one of those levels.
    faded.setAlphaF(0.45f);
    QCOMPARE(button->property("contentColor").value<QColor>().rgba(), faded.rgba());
    QCOMPARE(shownTexts(button), QStringList { "Continue" });
    QVERIFY(m_qml.click(button));
    // As in the busy case, the zero counts only after pending events have run.
    m_qml.settle();
    QCOMPARE(root->property("clicks").toInt(), 0);
}

void CommonComponentsTest::brandButtonShowsItsIconBeforeTheLabel()
{
    QQuickItem *root
        = m_qml.load(QStringLiteral("Item { BrandButton { objectName: \"b\"; text: \"Book a "
                                    "session\"; iconName: \"event_available\" } }"));
    QVERIFY(root);
    QQuickItem *button = m_qml.findByName(QStringLiteral("b"));
    // Also proves that the label exists, which the last() below depends on.
    QCOMPARE(shownTexts(button), QStringList { "Book a session" });
    // The button itself has a `text` too and is found along with its label; the drawn text comes
    // last, being the deepest.
    const QList<QQuickItem *> labels
        = m_qml.findAllByText(QStringLiteral("Book a session"), button);
    QQuickItem *label = labels.last();
    QQuickItem *icon = nullptr;
    // The icon is looked for among the label's siblings, so the check also requires the two to
    // share a parent.
    for (QQuickItem *item : label->parentItem()->childItems())
        if (item->property("name").toString() == QLatin1String("event_available")) icon = item;
    QVERIFY(icon && icon->isVisible());
    // The icon must end where the label begins or before it. Scene coordinates keep this true
    // whatever the parent's own position is.
    QVERIFY(icon->mapToScene({}).x() + icon->width() <= label->mapToScene({}).x());
    // As wide as its content, padding included.
    QVERIFY(
        button->width() >= icon->width() + label->width() + 2 * m_qml.theme()->buttonPaddingX());
}

void CommonComponentsTest::narrowPillCutsItsTextWithAnEllipsis()
{
    QQuickItem *root
        = m_qml.load(QStringLiteral("Item { Pill { objectName: \"p\"; width: 60; text: \"Pending "
                                    "review\"; iconName: \"hourglass_top\" } }"));
    QVERIFY(root);
    QQuickItem *pill = m_qml.findByName(QStringLiteral("p"));
    // The pill holds the same text as its label, so the last match is the text item inside.
    QQuickItem *label = m_qml.findAllByText(QStringLiteral("Pending review"), pill).last();
    // A label squeezed to no width would pass the two checks below without showing anything.
    QVERIFY(label->width() > 0);
    QVERIFY(label->property("truncated").toBool());
    // The right edge of the label must lie within the pill's: shortening the text is not enough if
    // it still runs over the end.
    QVERIFY(label->mapToScene({}).x() + label->width() <= pill->mapToScene({}).x() + pill->width());
}

void CommonComponentsTest::brandButtonHeightFollowsTheWindowClass_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<double>("pillHeight");
    // Below the expanded class the drawn pill is 44 high; from there it is 48.
    QTest::newRow("compact") << 400 << 44.0;
    QTest::newRow("medium") << 800 << 44.0;
    QTest::newRow("expanded") << 1280 << 48.0;
}

void CommonComponentsTest::brandButtonHeightFollowsTheWindowClass()
{
    QFETCH(int, windowWidth);
    QFETCH(double, pillHeight);
    // Resized before loading, so the button is created in the window class under test.
    m_qml.resizeWindow(QSize(windowWidth, 800));
    QQuickItem *root
        = m_qml.load(QStringLiteral("Item { BrandButton { objectName: \"b\"; text: \"Go\" } }"));
    QVERIFY(root);
    QQuickItem *button = m_qml.findByName(QStringLiteral("b"));
    // The pill is the drawn part and may be lower than the control: at 44 it leaves 4 px of the 48
    // that take a tap.
    QCOMPARE(button->property("pillHeight").toDouble(), pillHeight);
    // The tap target is never under 48 px.
    QCOMPARE(button->height(), 48.0);
}

void CommonComponentsTest::sectionHeaderShowsACountOfZero()
{
    QQuickItem *header
        = m_qml.load(QStringLiteral("SectionHeader { title: \"Reviews\"; count: 0 }"));
    QVERIFY(header);
    // Zero is a given count, not a missing one, so a plain test for truth would wrongly hide it.
    // The two leading spaces are part of the count's own text and set it off from the title.
    QCOMPARE(shownTexts(header), (QStringList { "Reviews", "  0" }));
    QQuickItem *count = m_qml.findByText(QStringLiteral("  0"), header);
    QQuickItem *title = m_qml.findByText(QStringLiteral("Reviews"), header);
    // The count starts at the title's right edge or after it, so the two never overlap.
    QVERIFY(count->mapToScene({}).x() >= title->mapToScene({}).x() + title->width());
    QCOMPARE(count->property("color").value<QColor>(), m_qml.theme()->scheme().onSurfaceVariant);
    QQuickItem *heading = title->parentItem();
    QCOMPARE(accessibleOf(heading)->property("role").toInt(), int(QAccessible::Heading));
    // The heading is announced as one name made of both texts, spaces included.
    QCOMPARE(accessibleName(heading), QStringLiteral("Reviews  0"));
    // With no subtitle and no padding given, the height is the section gap above plus the heading,
    // and nothing else.
    QCOMPARE(header->implicitHeight(), m_qml.theme()->dims().sectionGap + heading->height());
}

void CommonComponentsTest::sectionHeaderWithoutCountShowsTheTitleOnly()
{
    QQuickItem *header = m_qml.load(QStringLiteral(R"(
SectionHeader {
    title: "Upcoming"; subtitle: "Your next sessions"; topPadding: 0
    AppButton { text: "See all"; kind: "text" }
})"));
    QVERIFY(header);
    QCOMPARE(shownTexts(header), (QStringList { "Upcoming", "Your next sessions", "See all" }));
    QQuickItem *title = m_qml.findByText(QStringLiteral("Upcoming"), header);
    // Without a count the name is the bare title, with no trailing spaces or zero.
    QCOMPARE(accessibleName(title->parentItem()), QStringLiteral("Upcoming"));
    // With `topPadding: 0` the gap above is gone and the title starts at the very top of the
    // scene.
    QCOMPARE(title->mapToScene({}).y(), 0.0);
    // The trailing text button's label ends where the header ends (its padding lies beyond).
    QQuickItem *button = m_qml.findByText(QStringLiteral("See all"), header);
    // The button's right edge less its right padding is where its label ends. With a padding of 12
    // and a header 400 wide, for instance, the button reaches to 412 and the label to 400.
    const qreal labelRight = button->mapToScene({}).x() + button->width()
        - button->property("rightPadding").toDouble();
    QVERIFY(qAbs(labelRight - header->width()) < 1);
}

void CommonComponentsTest::sectionHeaderPutsItsButtonUnderATitleWithoutRoom_data()
{
    QTest::addColumn<int>("headerWidth");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("under");
    // A phone's column: beside the button the subtitle would get a column of a few words.
    QTest::newRow("358 px") << 358 << QStringLiteral("filled") << true;
    // Wide enough for both: the button stays beside the text.
    QTest::newRow("640 px") << 640 << QStringLiteral("filled") << false;
    // A text button's label, not its padding, lines up with the header's edge.
    QTest::newRow("358 px, text button") << 358 << QStringLiteral("text") << true;
    QTest::newRow("640 px, text button") << 640 << QStringLiteral("text") << false;
}

void CommonComponentsTest::sectionHeaderPutsItsButtonUnderATitleWithoutRoom()
{
    QFETCH(int, headerWidth);
    QFETCH(QString, kind);
    QFETCH(bool, under);
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Item {
    SectionHeader {
        objectName: "header"; width: %1; topPadding: 0
        title: "Programmes"; count: 2
        subtitle: "Each mentorship programme or incubation intake, with its own members, matches and outcomes"
        AppButton { text: "New programme"; iconName: "add"; kind: "%2" }
    }
})")
                                      .arg(headerWidth)
                                      .arg(kind));
    QVERIFY(root);
    QQuickItem *header = m_qml.findByName(QStringLiteral("header"));
    // Looked up by its content and not through shownTexts(), which leaves out a text narrower than
    // its single-line width.
    QQuickItem *subtitle = m_qml.findByText(
        QStringLiteral("Each mentorship programme or incubation intake, with its own members, "
                       "matches and outcomes"),
        header);
    QQuickItem *button = m_qml.findByText(QStringLiteral("New programme"), header);
    QVERIFY(subtitle && button);
    // The header may need another layout pass to settle on its arrangement, so geometry is read
    // after this.
    m_qml.settle();
    const auto sceneRect = [](QQuickItem *item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    // All three rectangles are taken in scene coordinates, as the items have different parents.
    const QRectF text = sceneRect(subtitle);
    // What the eye lines up: a text button's label, a filled button's pill.
    const qreal inset
        = kind == QStringLiteral("text") ? button->property("leftPadding").toDouble() : 0;
    // Narrowed on both sides by the inset: a text button 120 wide with a padding of 12 counts as
    // the 96 of its label.
    const QRectF press = sceneRect(button).adjusted(inset, 0, -inset, 0);
    const QRectF box = sceneRect(header);
    // The header's own account of its choice; the geometry below checks that the layout agrees
    // with it.
    QCOMPARE(header->property("stacked").toBool(), under);
    // Never over each other, never out of the header.
    QVERIFY(!text.intersects(press));
    // Holds for the text button as well, because its padding was taken off first.
    QVERIFY(box.contains(press));
    if (under) {
        QVERIFY(press.top() >= text.bottom());
        QCOMPARE(press.left(), box.left());
        // Once stacked, the subtitle gets the full width instead of the part left beside a button.
        QCOMPARE(text.width(), box.width());
    } else {
        // Beside means that the button starts above the subtitle's lower edge; stacked, it starts
        // at that edge or below.
        QVERIFY(press.top() < text.bottom());
        QVERIFY(qAbs(press.right() - box.right()) < 1);
        // The header promises its text this much width next to a button, and must stack when it
        // cannot keep to it.
        QVERIFY(text.width() >= header->property("minimumTextWidth").toDouble());
    }
}

void CommonComponentsTest::sidePanelTextButtonEndsWithTheContent()
{
    // The button is declared outside the panel and handed to it by id through `trailing`, so the
    // panel places an item it did not make.
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Item {
    SidePanel {
        objectName: "panel"; width: 320; title: "Filters"; iconName: "tune"
        trailing: clear
        Item { objectName: "content"; width: parent.width; implicitHeight: 40 }
    }
    AppButton { id: clear; objectName: "clear"; kind: "text"; text: "Clear" }
})"));
    QVERIFY(root);
    m_qml.settle();
    QQuickItem *button = m_qml.findByName(QStringLiteral("clear"), root);
    QQuickItem *content = m_qml.findByName(QStringLiteral("content"), root);
    // The right edge less the right padding is where the label ends. For that to meet the
    // content's edge, the padding has to stick out past it.
    const qreal labelRight = button->mapToScene(QPointF(button->width(), 0)).x()
        - button->property("rightPadding").toDouble();
    QCOMPARE(labelRight, content->mapToScene(QPointF(content->width(), 0)).x());
}

void CommonComponentsTest::addressesBreakAfterTheirAt_data()
{
    QTest::addColumn<QString>("qml");
    QTest::addColumn<QString>("textName");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("rowWidth");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("lines");
    // `%1` takes the row's width. The value is bound to a property of the wrapper and never
    // written into the snippet.
    const QString infoRow = QStringLiteral(
        "InfoRow { objectName: \"row\"; width: %1; iconName: \"mail\"; label: \"Email\";"
        " value: parent.value }");
    const QString personHeader = QStringLiteral(
        "PersonHeader { objectName: \"row\"; width: %1; subtitle: parent.value;"
        " person: ({ id: \"p-1\", name: \"Naledi Mahlangu\", initials: \"NM\" }) }");
    const QString address = QStringLiteral("sipho.ndlovu@ukhozisoftware.co.za");
    // U+200B is a zero-width space: it draws nothing but allows a line break, here right after the
    // "@".
    const QString broken = QStringLiteral("sipho.ndlovu@\u200Bukhozisoftware.co.za");
    const QString prose = QStringLiteral("Meets on Tuesdays at the main campus library");
    // With room for one line the text stays as given, without the extra character.
    QTest::newRow("info row, address with room")
        << infoRow << "infoRowValue" << address << 600 << address << 1;
    // Without room it breaks after the "@" and the domain stays whole on the second line.
    QTest::newRow("info row, address without room")
        << infoRow << "infoRowValue" << address << 260 << broken << 2;
    // Prose has no "@", so it is stored unchanged and wraps at its ordinary spaces.
    QTest::newRow("info row, prose without room")
        << infoRow << "infoRowValue" << prose << 260 << prose << 2;
    // The person's header under a user's name: the address's last letter never stands alone.
    QTest::newRow("person header, address with room")
        << personHeader << "personHeaderSubtitle" << address << 600 << address << 1;
    QTest::newRow("person header, address without room")
        << personHeader << "personHeaderSubtitle" << address << 230 << broken << 2;
}

void CommonComponentsTest::addressesBreakAfterTheirAt()
{
    QFETCH(QString, qml);
    QFETCH(QString, textName);
    QFETCH(QString, value);
    QFETCH(int, rowWidth);
    QFETCH(QString, shown);
    QFETCH(int, lines);
    // The width goes into the snippet first, then the snippet into the wrapper. The value travels
    // as an initial property, so it needs no quoting.
    QQuickItem *root
        = m_qml.load(QStringLiteral("Item { property string value; %1 }").arg(qml.arg(rowWidth)),
            { { "value", value } });
    QVERIFY(root);
    m_qml.settle();
    QQuickItem *row = m_qml.findByName(QStringLiteral("row"), root);
    QQuickItem *text = m_qml.findByName(textName, row);
    // Compares the stored string and so sees the zero-width space, which could not be told from
    // the look of the text.
    QCOMPARE(text->property("text").toString(), shown);
    // The break is allowed without room and must also be used: two lines, not three and not one
    // cut short.
    QCOMPARE(text->property("lineCount").toInt(), lines);
    // Read out as written, whatever the break.
    QCOMPARE(accessibleName(text), value);
}

void CommonComponentsTest::personHeaderWithEmptySubtitleShowsTheNameAlone()
{
    // The person is passed as a plain map with the three fields the header is given here: id, name
    // and initials.
    QQuickItem *header = m_qml.load(QStringLiteral("PersonHeader { subtitle: \"\" }"),
        { { "person",
            QVariantMap {
                { "id", "p-1" }, { "name", "Ayanda Dlamini" }, { "initials", "AD" } } } });
    QVERIFY(header);
    // The avatar's initials and the name; no subtitle line.
    QCOMPARE(shownTexts(header), (QStringList { "AD", "Ayanda Dlamini" }));
}

void CommonComponentsTest::personHeaderShowsAGivenSubtitle()
{
    QQuickItem *header
        = m_qml.load(QStringLiteral("PersonHeader { subtitle: \"Engineer at Acme\" }"),
            { { "person",
                QVariantMap {
                    { "id", "p-1" }, { "name", "Ayanda Dlamini" }, { "initials", "AD" } } } });
    QVERIFY(header);
    // Tree order: the avatar's initials come first, then the name, then the subtitle.
    QCOMPARE(shownTexts(header), (QStringList { "AD", "Ayanda Dlamini", "Engineer at Acme" }));
    QQuickItem *name = m_qml.findByText(QStringLiteral("Ayanda Dlamini"), header);
    QQuickItem *subtitle = m_qml.findByText(QStringLiteral("Engineer at Acme"), header);
    // The subtitle begins at the name's lower edge or further down, so it is a line of its own and
    // not a continuation.
    QVERIFY(subtitle->mapToScene({}).y() >= name->mapToScene({}).y() + name->height());
}

void CommonComponentsTest::sessionStatusPillShowsLabelInItsTone_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("tone");
    // The two rows take one status of each tone the case can check. The label is worded for people
    // and cannot be derived from the status by capitals alone: "noShow" becomes "No-show".
    QTest::newRow("inProgress") << "inProgress"
                                << "In progress"
                                << "brand";
    QTest::newRow("noShow") << "noShow"
                            << "No-show"
                            << "danger";
}

void CommonComponentsTest::sessionStatusPillShowsLabelInItsTone()
{
    QFETCH(QString, status);
    QFETCH(QString, label);
    QFETCH(QString, tone);

    QQuickItem *root
        = m_qml.load(QStringLiteral("Item { SessionStatusPill { status: \"%1\" } }").arg(status));
    QVERIFY(root);
    QQuickItem *pill = root->childItems().value(0);
    const QList<QQuickItem *> labels = m_qml.findAllByText(label, pill);
    QQuickItem *text = labels.isEmpty() ? nullptr : labels.last(); // the pill, then its text
    // The pill answers to the same text, and its `color` is the background. The type check keeps
    // that from being compared as the text's colour.
    QVERIFY(text && text->inherits("QQuickText"));
    QCOMPARE(shownTexts(pill), QStringList { label });
    const AppPalette palette = m_qml.theme()->palette();
    // Any tone but "brand" is taken as danger here, so a row with a third tone needs another
    // branch.
    const TonePair expected = tone == QLatin1String("brand") ? palette.brand : palette.danger;
    QCOMPARE(pill->property("color").value<QColor>(), expected.background);
    QCOMPARE(text->property("color").value<QColor>(), expected.foreground);
    // The pill's name is the label alone; its tone is not spoken.
    QCOMPARE(accessibleName(pill), label);
}

void CommonComponentsTest::cardDrawsItsContentAtAnyPadding_data()
{
    QTest::addColumn<int>("padding");
    QTest::newRow("no padding") << 0;
    QTest::newRow("small padding") << 2;
}

void CommonComponentsTest::cardDrawsItsContentAtAnyPadding()
{
    QFETCH(int, padding);
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Item {
    implicitHeight: 200
    SurfaceCard {
        objectName: "card"
        x: 20; y: 20; width: 200; height: 120
        padding: %1
        Rectangle { color: "#ff0000" }
    }
})")
                                      .arg(padding));
    QVERIFY(root);
    m_qml.settle();
    const QImage frame = m_qml.window().grabWindow();
    // The grabbed image is in device pixels while the positions are in the scene's units, hence
    // the ratio in pixel().
    const qreal ratio = frame.devicePixelRatio();
    const auto pixel = [&](int x, int y) { return frame.pixelColor(QPoint(x, y) * ratio); };
    // The content fills the padded area, however small the padding.
    QCOMPARE(pixel(120, 80), QColor(Qt::red));
    // Two pixels inside the content's left edge: x is 22 without padding and 24 with a padding of
    // 2. Content laid out too small would show the card's face here, even where the centre is red.
    QCOMPARE(pixel(20 + padding + 2, 80), QColor(Qt::red));
}

void CommonComponentsTest::tappableCardIsOneLabelledButton()
{
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Column {
    property int taps: 0
    SurfaceCard {
        objectName: "tappable"; width: 300
        clickable: true; accessibleLabel: "Open session"
        onClicked: taps++
        AppText { text: "Career chat" }
    }
    SurfaceCard {
        objectName: "still"; width: 300
        accessibleLabel: "Unused"
        AppText { text: "Notes" }
    }
})"));
    QVERIFY(root);
    QQuickItem *tappable = m_qml.findByName(QStringLiteral("tappable"));
    // Qt Quick tells a control by its type, so the card's button node carries the role.
    QQuickItem *button = m_qml.findByName(QStringLiteral("cardButton"), tappable);
    // Checked before its properties are read, since accessibleOf() passes a null item on as null.
    QVERIFY(button);
    QCOMPARE(accessibleOf(button)->property("role").toInt(), int(QAccessible::Button));
    QCOMPARE(accessibleName(button), QStringLiteral("Open session"));
    // The card around the button is ignored, so a screen reader meets one element and not two.
    QVERIFY(accessibleIgnored(tappable));
    // The snippet sets no padding, so this is the card's default from the theme.
    QCOMPARE(tappable->property("padding").toDouble(), m_qml.theme()->dims().cardPadding);
    // Clicks the card and not its button node: a tap anywhere on the face has to act.
    QVERIFY(m_qml.click(tappable));
    QTRY_COMPARE(root->property("taps").toInt(), 1);
    // Without a tap action the label is not announced, and there is no button to find.
    QQuickItem *still = m_qml.findByName(QStringLiteral("still"));
    // The label is set on this card too, so the empty name comes from its not being clickable.
    QCOMPARE(accessibleName(still), QString());
    QVERIFY(!m_qml.findByName(QStringLiteral("cardButton"), still));
}

void CommonComponentsTest::cardMakesItsRippleOnceHeldOrFocused_data()
{
    QTest::addColumn<bool>("clickable");
    QTest::addColumn<bool>("press"); // held down with the mouse, else focused from the keyboard
    QTest::newRow("clickable, held down") << true << true;
    QTest::newRow("clickable, focused") << true << false;
    // A press alone must not make a ripple: the card also has to be clickable.
    QTest::newRow("not clickable, held down") << false << true;
}

void CommonComponentsTest::cardMakesItsRippleOnceHeldOrFocused()
{
    QFETCH(bool, clickable);
    QFETCH(bool, press);
    QQuickItem *root = m_qml.load(
        QStringLiteral("Column { padding: 8\n"
                       "  SurfaceCard { objectName: \"card\"; width: 300; clickable: %1\n"
                       "    AppText { text: \"Career chat\" } } }")
            .arg(clickable ? u"true" : u"false"));
    QVERIFY(root);
    QQuickItem *card = m_qml.findByName(QStringLiteral("card"), root);
    QVERIFY(card);
    // Nothing is made on loading, so a card that is never touched does not pay for a ripple.
    QVERIFY(!m_qml.findObject(QStringLiteral("cardRipple"), card));

    // Mouse events are sent in window coordinates, so the card's centre is mapped to the scene
    // first.
    const QPoint centre
        = card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint();
    // The button stays down until the checks are through, because `pressed` is read while it is
    // held.
    if (press)
        QTest::mousePress(&m_qml.window(), Qt::LeftButton, {}, centre);
    else
        card->forceActiveFocus(Qt::TabFocusReason);
    if (clickable) {
        QTRY_VERIFY(m_qml.findObject(QStringLiteral("cardRipple"), card));
        // Looked up again, as the wait above keeps no pointer.
        QObject *ripple = m_qml.findObject(QStringLiteral("cardRipple"), card);
        // Focus makes the ripple active without pressing it, so the two ways in differ here and
        // agree on `active`.
        QCOMPARE(ripple->property("pressed").toBool(), press);
        QCOMPARE(ripple->property("active").toBool(), true);
    }
    // Released in each pressed row: a button left down would carry over into the next one.
    if (press) QTest::mouseRelease(&m_qml.window(), Qt::LeftButton, {}, centre);
    // For the card that is not clickable this is the time in which a ripple could still turn up
    // wrongly.
    m_qml.settle();
    // Once made, the ripple stays for the next press.
    QCOMPARE(m_qml.findObject(QStringLiteral("cardRipple"), card) != nullptr, clickable);
}

void CommonComponentsTest::cardShadowShowsOnlyAroundTheCard_data()
{
    QTest::addColumn<QString>("color");
    QTest::newRow("opaque card") << QStringLiteral("Theme.palette.card");
    QTest::newRow("translucent card") << QStringLiteral("Qt.rgba(1, 1, 1, 0.5)");
}

void CommonComponentsTest::cardShadowShowsOnlyAroundTheCard()
{
    QFETCH(QString, color);
    // The card covers x 40 to 280 and y 40 to 160. The sample points below are measured from those
    // edges.
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Rectangle {
    implicitHeight: 240
    color: "#d0d4dc"
    SurfaceCard {
        objectName: "card"
        x: 40; y: 40; width: 240; height: 120
        color: %1
    }
})")
                                      .arg(color));
    QVERIFY(root);
    m_qml.settle();
    const QImage frame = m_qml.window().grabWindow();
    const qreal ratio = frame.devicePixelRatio();
    const auto pixel = [&](int x, int y) { return frame.pixelColor(QPoint(x, y) * ratio); };
    // The middle of the face, as far from the edges as possible, serves as the reference.
    const QColor face = pixel(160, 100);
    // The face is one even colour up to its edge: the shadows beneath show through it evenly
    // or not at all.
    QCOMPARE(pixel(44, 100), face);
    // Four pixels inside the lower edge at 160, as 44 and 276 are inside the left and right ones.
    // On the half transparent card a shadow drawn beneath would show up here as a darker rim.
    QCOMPARE(pixel(160, 156), face);
    QCOMPARE(pixel(276, 100), face);
    // The shadow darkens the page just below the card and nowhere far from it.
    QVERIFY2(pixel(160, 162).lightness() < QColor(0xd0d4dc).lightness(),
        qPrintable(pixel(160, 162).name()));
    // 30 px below the card, as x 10 in the next line is 30 px to its left: there the page must
    // have exactly its own colour again.
    QCOMPARE(pixel(160, 190), QColor(0xd0d4dc));
    QCOMPARE(pixel(10, 100), QColor(0xd0d4dc));
}

void CommonComponentsTest::cardShadowLooksAsItsOutlines_data()
{
    QTest::addColumn<QString>("color");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QString>("mode");
    const QString opaque = QStringLiteral("Theme.palette.card");
    QTest::newRow("opaque card") << opaque << QSize(240, 120) << 20 << "light";
    QTest::newRow("translucent card")
        << QStringLiteral("Qt.rgba(1, 1, 1, 0.5)") << QSize(240, 120) << 20 << "light";
    // Two corners of radius 20 need 40, more than the height of 36, so the corners cannot be drawn
    // at full size.
    QTest::newRow("card lower than its corners") << opaque << QSize(200, 36) << 20 << "light";
    // The same in the other direction: 30 wide against the 40 that two corners need.
    QTest::newRow("narrow card") << opaque << QSize(30, 90) << 20 << "light";
    // With no radius the card's own corners are sharp while the outlines still round theirs as
    // they widen.
    QTest::newRow("square corners") << opaque << QSize(240, 120) << 0 << "light";
    QTest::newRow("dark") << opaque << QSize(240, 120) << 20 << "dark";
}

// The card beside its look drawn plainly: its face over three widening, fading rounded
// rectangles for each of the palette's shadows.
void CommonComponentsTest::cardShadowLooksAsItsOutlines()
{
    QFETCH(QString, color);
    QFETCH(QSize, size);
    QFETCH(int, radius);
    QFETCH(QString, mode);
    // Set before loading, so both pictures are made in the mode under test.
    m_qml.theme()->setModeName(mode);
    // A failed check returns from the case at once; the guard brings light mode back on that path
    // too.
    const auto restore = qScopeGuard([&] { m_qml.theme()->setModeName(QStringLiteral("light")); });
    // Each outline widens by spread = blur * step / 3 and fades by 0.6 / step. A blur of 12 gives
    // spreads of 4, 8 and 12 at opacities 0.6, 0.3 and 0.2. Sideways half the spread is added at
    // each edge, up and down a quarter: at 12 that is 6 px left and right, 3 px above and below.
    // `z: -1` puts the outlines under the face.
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Rectangle {
    implicitWidth: 640; implicitHeight: 560
    color: "#d0d4dc"
    SurfaceCard { x: 40; y: 40; width: %2; height: %3; radius: %4; color: %1 }
    Rectangle {
        id: face
        x: 40; y: 300; width: %2; height: %3; radius: %4; color: %1
        border.width: 1; border.color: Theme.palette.hairline
        Repeater {
            model: {
                const outlines = []
                for (const shadow of Theme.palette.cardShadow)
                    for (let step = 1; step <= 3; ++step) outlines.push({ shadow, step })
                return outlines
            }
            Rectangle {
                required property var modelData
                readonly property real spread: modelData.shadow.blur * modelData.step / 3
                z: -1
                x: modelData.shadow.dx - spread / 2
                y: modelData.shadow.dy - spread / 4
                width: face.width + spread
                height: face.height + spread / 2
                radius: face.radius + spread / 2
                color: modelData.shadow.color
                opacity: 0.6 / modelData.step
            }
        }
    }
})")
                                      .arg(color)
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(radius));
    QVERIFY(root);
    m_qml.settle();
    const QImage frame = m_qml.window().grabWindow();
    const qreal ratio = frame.devicePixelRatio();
    const auto pixel = [&](int x, int y) { return frame.pixelColor(QPoint(x, y) * ratio); };
    const QColor page(0xd0d4dc);
    // How far a colour is from another, in levels of its most different channel.
    const auto off = [](const QColor &a, const QColor &b) {
        // The largest channel difference and not the sum: (200, 210, 220) against (203, 208, 220)
        // is 3.
        return std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
            std::abs(a.blue() - b.blue()) });
    };
    int worst = 0;
    QPoint worstAt;
    qint64 darkening[2] = { 0, 0 }; // the card's, the outlines'
    QRect reach[2]; // the pixels darker than the page
    // The scan starts 20 px before the card and ends 40 px past it, to hold the whole shadow. For
    // the height of 120 that is y 20 to 199, clear of the outlines' picture further down.
    for (int y = 20; y < 60 + size.height() + 20; ++y) {
        for (int x = 20; x < 60 + size.width() + 20; ++x) {
            // The same spot in both pictures: the second stands 300 - 40 = 260 px lower.
            const QColor colors[2] = { pixel(x, y), pixel(x, y + 260) };
            for (int i = 0; i < 2; ++i) {
                // Only what is darker than the page counts as shadow. A face darker than the page
                // would count as well, but in both pictures alike.
                if (colors[i].lightness() >= page.lightness()) continue;
                darkening[i] += page.lightness() - colors[i].lightness();
                // Grows the rectangle to take in this pixel. A QRect starts out null, and uniting
                // with null gives the other one, so the first pixel needs no special case.
                reach[i] |= QRect(x, y, 1, 1);
            }
            // Keeps the first of equally bad pixels, noted from the card's corner at (40, 40) for
            // the message below.
            if (off(colors[0], colors[1]) > worst)
                worst = off(colors[0], colors[1]), worstAt = QPoint(x - 40, y - 40);
        }
    }
    // No pixel is more than a few levels off, the shadow darkens the page about as much and
    // reaches as far on every side. (The software renderer rounds each faint outline to whole
    // levels as it lays it on the page, and its edges to whole pixels; the picture is laid on
    // at once, so it darkens a little less in all.)
    QVERIFY2(worst <= 10,
        qPrintable(QStringLiteral("%1 levels off at %2,%3 from the card's corner")
                       .arg(worst)
                       .arg(worstAt.x())
                       .arg(worstAt.y())));
    // If the outlines darken by 900 in all, the card may have 600 to 900. Two sums of 0, as for
    // cards without any shadow, pass as well.
    QVERIFY2(darkening[0] <= darkening[1] && darkening[0] >= darkening[1] * 2 / 3,
        qPrintable(QStringLiteral("%1 darker in all, not %2").arg(darkening[0]).arg(darkening[1])));
    // Goes through the four sides by pointer to member; each may differ by one pixel. If nothing
    // was darkened both rectangles are null and agree.
    for (const auto side : { &QRect::left, &QRect::top, &QRect::right, &QRect::bottom })
        QVERIFY2(std::abs((reach[0].*side)() - (reach[1].*side)()) <= 1,
            qPrintable(QStringLiteral("%1,%2 %3x%4 darkened, not %5,%6 %7x%8")
                           .arg(reach[0].x())
                           .arg(reach[0].y())
                           .arg(reach[0].width())
                           .arg(reach[0].height())
                           .arg(reach[1].x())
                           .arg(reach[1].y())
                           .arg(reach[1].width())
                           .arg(reach[1].height())));
}

void CommonComponentsTest::cardShadowFollowsTheColourScheme()
{
    // Needed although the case ends in light mode: a check that fails while it is dark would leave
    // the mode behind.
    const auto restore = qScopeGuard([&] { m_qml.theme()->setModeName(QStringLiteral("light")); });
    QQuickItem *root = m_qml.load(QStringLiteral(R"(
Rectangle {
    implicitHeight: 240
    color: "#d0d4dc"
    SurfaceCard { x: 40; y: 40; width: 240; height: 120 }
})"));
    QVERIFY(root);
    // Grabs a new frame at each call, so it shows the mode set just before. The point is 2 px
    // under the card's lower edge at 160, halfway along it.
    const auto belowTheCard = [&] {
        m_qml.settle();
        const QImage frame = m_qml.window().grabWindow();
        return frame.pixelColor(QPoint(160, 162) * frame.devicePixelRatio());
    };
    const QColor page(0xd0d4dc);
    QVERIFY(belowTheCard().lightness() < page.lightness());
    // The dark scheme draws cards without shadows.
    m_qml.theme()->setModeName(QStringLiteral("dark"));
    // An exact match with the page: even a faint trace of the earlier shadow would fail.
    QCOMPARE(belowTheCard(), page);
    m_qml.theme()->setModeName(QStringLiteral("light"));
    // Going back must bring the shadow back, so switching it off may not be final.
    QVERIFY(belowTheCard().lightness() < page.lightness());
}

void CommonComponentsTest::cardMadeTappableLaterShowsItsFocusRing()
{
    QQuickItem *root = m_qml.load(QStringLiteral(
        "Column { padding: 8\n"
        "  SurfaceCard { objectName: \"card\"; width: 300; accessibleLabel: \"Open chat\"\n"
        "    AppText { text: \"Chat\" } } }"));
    QVERIFY(root);
    QQuickItem *card = m_qml.findByName(QStringLiteral("card"), root);
    QVERIFY(card);
    // The card was complete before this, so its button and ring have to be made by the change
    // itself.
    card->setProperty("clickable", true);
    // The focus must come from the keyboard: Qt Quick's controls mark focus visibly for a Tab
    // reason, not for a mouse one.
    card->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(QmlHarness::waitUntil([&] {
        QQuickItem *ring = m_qml.findByName(QStringLiteral("focusRing"), card);
        return ring && ring->isVisible();
    }));
    QQuickItem *button = m_qml.findByName(QStringLiteral("cardButton"), card);
    QVERIFY(button && button->isVisible());
    // The label was given while the card was not clickable; it must be taken up once the button
    // exists.
    QCOMPARE(accessibleName(button), QStringLiteral("Open chat"));
}

void CommonComponentsTest::keysPressTheFocusedControlAndShowItsRing_data()
{
    QTest::addColumn<QString>("control"); // a snippet counting its clicks in `presses`
    QTest::addColumn<int>("key");
    // Each snippet has to start with its type, a space and its own opening brace: the case inserts
    // text after the first brace, and the row's name is the first word.
    const QStringList controls {
        QStringLiteral(
            "AppButton { kind: \"filled\"; destructive: true; text: \"Withdraw request\" }"),
        QStringLiteral("AppButton { kind: \"outlined\"; text: \"Back\" }"),
        QStringLiteral("AppButton { kind: \"text\"; text: \"Forgot password?\" }"),
        QStringLiteral("BrandButton { text: \"Sign in\" }"),
        QStringLiteral("BusyButton { text: \"Sign in\" }"),
        QStringLiteral(
            "AppButton { text: \"Join\"; containerColor: Theme.palette.brand.background; "
            "contentColor: Theme.palette.brand.foreground }"),
        QStringLiteral("AppIconButton { iconName: \"close\"; tooltip: \"Close\" }"),
        QStringLiteral("SlotChip { label: \"09:00\" }"),
        QStringLiteral("AppChip { kind: \"filter\"; text: \"Data\" }"),
        QStringLiteral("AppChip { kind: \"choice\"; text: \"Upcoming\"; tapHeight: 48 }"),
        QStringLiteral("AppChip { kind: \"action\"; iconName: \"tune\"; text: \"Interests\" }"),
        QStringLiteral("SurfaceCard { clickable: true; accessibleLabel: \"Open\"; AppText { text: "
                       "\"Card\" } }"),
    };
    const QList<QPair<const char *, int>> keys { { "Return", Qt::Key_Return },
        { "Enter", Qt::Key_Enter }, { "Space", Qt::Key_Space } };
    // Twelve snippets and three keys make 36 rows.
    for (const QString &control : controls)
        for (const auto &[name, key] : keys)
            QTest::addRow("%s, %s", qPrintable(control.section(u' ', 0, 0)), name)
                << control << key;
}

void CommonComponentsTest::keysPressTheFocusedControlAndShowItsRing()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    // Adds the name and the counter after the first brace, so `SlotChip { label: ...` becomes
    // `SlotChip { objectName: "control"; onClicked: parent.presses++; label: ...`. The first brace
    // is the control's own, even where a child follows inside.
    const int brace = control.indexOf(u'{');
    const QString counted = control.left(brace + 1)
        + QStringLiteral(" objectName: \"control\"; onClicked: parent.presses++; ")
        + control.mid(brace + 1);
    QQuickItem *root = m_qml.load(
        QStringLiteral("Column { padding: 8; property int presses: 0\n%1\n}").arg(counted));
    QVERIFY(root);
    QQuickItem *item = m_qml.findByName(QStringLiteral("control"), root);
    QVERIFY(item);
    QQuickItem *ring = m_qml.findByName(QStringLiteral("focusRing"), item);
    // A control may make its ring late or keep a hidden one; both count as not shown.
    QVERIFY(!ring || !ring->isVisible());

    item->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(QmlHarness::waitUntil([&] {
        // Looked up on each pass, because the ring may come into being only with the focus.
        ring = m_qml.findByName(QStringLiteral("focusRing"), item);
        return ring && ring->isVisible();
    }));
    // The fill is fully transparent, so the ring frames the control without covering it.
    QCOMPARE(ring->property("color").value<QColor>().alpha(), 0);
    // Qt::Key_Enter is the key on the number pad and comes with the keypad modifier from a real
    // keyboard. A control that accepts Return only without modifiers must still take it.
    m_qml.pressKey(Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(QmlHarness::waitUntil([&] { return root->property("presses").toInt() == 1; }));
    // The wait ends at the first press. Settling and comparing again catches a key that presses
    // twice.
    m_qml.settle();
    QCOMPARE(root->property("presses").toInt(), 1);
}

void CommonComponentsTest::decorationsAreMadeWhenFirstShown_data()
{
    QTest::addColumn<QString>("control"); // named "control"
    QTest::addColumn<double>("pressed"); // the layer's opacity while held down
    QTest::addColumn<QString>("tooltip"); // shown after pointing at it, if any
    QTest::newRow("button") << QStringLiteral("AppButton { text: \"Save\" }")
                            << kControlStates.press << QString();
    // The one control here with a tooltip; the empty string in the other rows skips that check.
    QTest::newRow("icon button") << QStringLiteral(
        "AppIconButton { iconName: \"close\"; tooltip: \"Close\" }")
                                 << kControlStates.press << QStringLiteral("Close");
    QTest::newRow("chip") << QStringLiteral("AppChip { kind: \"filter\"; text: \"Data\" }")
                          << kControlStates.press << QString();
    QTest::newRow("slot chip") << QStringLiteral("SlotChip { label: \"09:00\" }")
                               << kControlStates.press << QString();
    // Its ripple shows the press; the layer keeps the hover's opacity.
    QTest::newRow("brand button") << QStringLiteral("BrandButton { text: \"Sign in\" }")
                                  << kControlStates.hover << QString();
}

// A control's state layer, focus ring and tooltip cost no item until they first show, and
// then show in the same event that asks for them: a press shows its layer on the press frame.
void CommonComponentsTest::decorationsAreMadeWhenFirstShown()
{
    QFETCH(QString, control);
    QFETCH(double, pressed);
    QFETCH(QString, tooltip);
    // The name is put in after the first brace, so the snippets need none of their own.
    const int brace = control.indexOf(u'{');
    QQuickItem *root
        = m_qml.load(QStringLiteral("Column { padding: 8\n%1 objectName: \"control\"; %2\n}")
                         .arg(control.left(brace + 1), control.mid(brace + 1)));
    QVERIFY(root);
    QQuickItem *item = m_qml.findByName(QStringLiteral("control"), root);
    QVERIFY(item);
    m_qml.settle();
    // Checked after settling, so the items are not merely late: without a reason to show they are
    // not made at all.
    QVERIFY(!m_qml.findByName(QStringLiteral("stateLayer"), item));
    QVERIFY(!m_qml.findByName(QStringLiteral("focusRing"), item));

    const QPoint centre
        = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    // The pointer has not been moved over the control before, so the press has to bring up the
    // layer by itself.
    QTest::mousePress(&m_qml.window(), Qt::LeftButton, {}, centre);
    // No wait here: the layer must exist as soon as the press event has been handled.
    QQuickItem *layer = m_qml.findByName(QStringLiteral("stateLayer"), item);
    QVERIFY(layer && layer->isVisible());
    QCOMPARE(layer->opacity(), pressed);
    QTest::mouseRelease(&m_qml.window(), Qt::LeftButton, {}, centre);
    // The pointer is still over the control after the release, so the opacity falls back to the
    // hover value and not to 0.
    QCOMPARE(layer->opacity(), kControlStates.hover);
    // Shown after the pointer has rested there, unlike the layer, hence the wait.
    if (!tooltip.isEmpty()) QVERIFY(m_qml.waitForText(tooltip));

    // Left, the layer is kept and shows nothing; the ring shows with the keyboard focus.
    QTest::mouseMove(
        &m_qml.window(), QPoint(m_qml.window().width() - 2, m_qml.window().height() - 2));
    // The same pointer as before: the layer is kept for the next time and not made anew.
    QCOMPARE(m_qml.findByName(QStringLiteral("stateLayer"), item), layer);
    QCOMPARE(layer->opacity(), 0.0);
    root->forceActiveFocus(); // the press gave it the focus, not from the keyboard
    item->forceActiveFocus(Qt::TabFocusReason);
    // Again without a wait: the focus event itself has to make the ring.
    QQuickItem *ring = m_qml.findByName(QStringLiteral("focusRing"), item);
    QVERIFY(ring && ring->isVisible());
    // `border` is a grouped property, so its object is fetched first and the colour read from
    // that.
    QCOMPARE(ring->property("border").value<QObject *>()->property("color").value<QColor>(),
        m_qml.theme()->palette().focusRing);
}

// A tooltip closes when the wheel turns, and the wheel moves the list under it: carried along by
// the content, an open tooltip would come to lie under the still pointer and take every later
// notch. It shows again the next time the control is pointed at.
void CommonComponentsTest::wheelClosesAnOpenToolTip()
{
    // 2000 of content in a view of 240 leaves 1760 px to scroll, and the button starts near the
    // top under the pointer.
    QQuickItem *root = m_qml.load(QStringLiteral(
        "Flickable { width: 320; height: 240; contentHeight: 2000; objectName: \"list\"\n"
        "AppIconButton { objectName: \"control\"; x: 120; y: 40; iconName: \"close\"; "
        "tooltip: \"Close\" } }"));
    QVERIFY(root);
    QQuickItem *control = m_qml.findByName(QStringLiteral("control"), root);
    QVERIFY(control);
    QQuickWindow *window = &m_qml.window();
    const QPoint centre
        = control->mapToScene(QPointF(control->width() / 2, control->height() / 2)).toPoint();
    const auto tipOpen = [&] {
        // A tooltip is a popup and not an item, so it is sought among the QObject children and
        // told by its class name.
        const auto tips = control->findChildren<QObject *>();
        return std::any_of(tips.begin(), tips.end(), [](const QObject *tip) {
            return tip->inherits("QQuickToolTip") && tip->property("opened").toBool();
        });
    };
    // Goes to the window's corner first, so that coming back counts as pointing at the control
    // anew. Returns whether a tooltip opened before the wait ran out.
    const auto pointAt = [&] {
        QTest::mouseMove(window, QPoint(window->width() - 2, window->height() - 2));
        QTest::mouseMove(window, centre);
        return QTest::qWaitFor(tipOpen);
    };
    QVERIFY(pointAt());

    // The first notch closes the tooltip. The two after it show that nothing left under the still
    // pointer takes the wheel from the list.
    for (int notch = 1; notch <= 3; ++notch) {
        const qreal before = root->property("contentY").toReal();
        wheel_scroll::notch(window, centre);
        // Checked straight after the notch: the tooltip must close with it and not on a timer.
        QVERIFY2(!tipOpen(), "the tooltip stayed open");
        QVERIFY2(QTest::qWaitFor([&] { return root->property("contentY").toReal() > before; }),
            qPrintable(QStringLiteral("notch %1 did not move the list").arg(notch)));
        // The list must stand still before the next round reads `before`, or leftover movement
        // could pass for the next notch.
        QVERIFY(QTest::qWaitFor([&] { return !root->property("moving").toBool(); }));
    }

    // `centre` was worked out with the list at the top, so the list goes back there to bring the
    // button under that point again.
    root->setProperty("contentY", 0);
    m_qml.settle();
    QVERIFY2(pointAt(), "the tooltip did not show again");
}

// Without a count the button holds no badge, not even a hidden one; with one, the count
// stands on the icon's top right corner.
void CommonComponentsTest::iconButtonMakesItsBadgeOnceItHasACount()
{
    QQuickItem *root = m_qml.load(
        QStringLiteral("Item { AppIconButton { objectName: \"bell\"; iconName: \"notifications\"; "
                       "tooltip: \"Notifications\" } }"));
    QVERIFY(root);
    QQuickItem *bell = m_qml.findByName(QStringLiteral("bell"), root);
    QVERIFY(bell);
    // Hidden texts count here, so a badge made in advance and merely not shown would be found by
    // its "0".
    QVERIFY(!holdsText(bell, QStringLiteral("0")));

    bell->setProperty("badgeCount", 3);
    // Found without a wait: the badge is made as the count is set.
    QQuickItem *count = m_qml.findByText(QStringLiteral("3"), bell);
    QVERIFY(count && count->isVisible());
    // Mapped into the button's own coordinates, so the centre can be compared with half its width
    // and height.
    const QRectF shown = count->mapRectToItem(bell, count->boundingRect());
    QVERIFY2(shown.center().x() > bell->width() / 2 && shown.center().y() < bell->height() / 2,
        qPrintable(QStringLiteral("%1,%2").arg(shown.center().x()).arg(shown.center().y())));
    // Back at zero the badge is hidden and not destroyed: the item found above is still the one
    // asked.
    bell->setProperty("badgeCount", 0);
    QVERIFY(!count->isVisible());
}

void CommonComponentsTest::decorationStandsWhereItIsDeclared_data()
{
    QTest::addColumn<bool>("ringFirst");
    QTest::newRow("layer made first") << false;
    QTest::newRow("ring made first") << true;
}

// Made later, the layer still lies under the text it tints and the ring over it.
void CommonComponentsTest::decorationStandsWhereItIsDeclared()
{
    QFETCH(bool, ringFirst);
    QQuickItem *root = m_qml.load(
        QStringLiteral("Rectangle { id: box; width: 120; height: 40; radius: 8\n"
                       "  property bool hovered: false; property bool visualFocus: false\n"
                       "  StateLayer { target: box }\n"
                       "  AppText { objectName: \"label\"; text: \"Label\" }\n"
                       "  FocusRing { shown: box.visualFocus; shapeRadius: 8 } }"));
    QVERIFY(root);
    // Setting the focus first makes the ring before the layer. Items simply added at the end would
    // then stand as label, ring, layer, with the layer over the text.
    if (ringFirst) root->setProperty("visualFocus", true);
    root->setProperty("hovered", true);
    root->setProperty("visualFocus", true);
    // Child items of equal z are painted in this order, so it tells what lies over what.
    const QList<QQuickItem *> children = root->childItems();
    // Exactly three: nothing else may be left among the children as a place holder.
    QCOMPARE(children.size(), 3);
    QCOMPARE(children.at(0)->objectName(), QStringLiteral("stateLayer"));
    QCOMPARE(children.at(1)->objectName(), QStringLiteral("label"));
    QCOMPARE(children.at(2)->objectName(), QStringLiteral("focusRing"));
    // The layer takes its corners from its target, whose radius is 8, or it would tint beyond
    // them.
    QCOMPARE(children.at(0)->property("radius").toDouble(), 8.0);
}

void CommonComponentsTest::returnWithAModifierPressesNothing()
{
    QQuickItem *root = m_qml.load(QStringLiteral(
        "Column { property int presses: 0\n"
        "AppButton { objectName: \"control\"; text: \"Save\"; onClicked: parent.presses++ }\n}"));
    QVERIFY(root);
    QQuickItem *button = m_qml.findByName(QStringLiteral("control"), root);
    button->forceActiveFocus(Qt::TabFocusReason);
    // Ctrl+Return may mean something else to the page around the button, so it must not count as a
    // press.
    m_qml.pressKey(Qt::Key_Return, Qt::ControlModifier);
    m_qml.settle();
    QCOMPARE(root->property("presses").toInt(), 0);
    // A busy brand button ignores Return as it ignores the mouse.
    QQuickItem *busy = m_qml.load(QStringLiteral(
        "Column { property int presses: 0\n"
        "BrandButton { objectName: \"busy\"; text: \"Sign in\"; onClicked: parent.presses++ }\n}"));
    QQuickItem *brand = m_qml.findByName(QStringLiteral("busy"), busy);
    // Focused before it goes busy: a busy button is disabled and could not take the focus
    // afterwards.
    brand->forceActiveFocus(Qt::TabFocusReason);
    brand->setProperty("busy", true);
    m_qml.pressKey(Qt::Key_Return);
    // The zero below means something only once the key has been fully handled.
    m_qml.settle();
    QCOMPARE(busy->property("presses").toInt(), 0);
}

void CommonComponentsTest::chipSaysItsKindAndState_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("ticked");
    // Filter and choice chips can be on or off, so they are check boxes, and both the state and
    // the tick follow `selected`.
    QTest::newRow("filter, selected")
        << "filter" << true << int(QAccessible::CheckBox) << true << true;
    QTest::newRow("filter, not selected")
        << "filter" << false << int(QAccessible::CheckBox) << false << false;
    QTest::newRow("choice, selected")
        << "choice" << true << int(QAccessible::CheckBox) << true << true;
    QTest::newRow("choice, not selected")
        << "choice" << false << int(QAccessible::CheckBox) << false << false;
    // Only the chips that can be on show it.
    QTest::newRow("action") << "action" << true << int(QAccessible::Button) << false << false;
    // `selected` is true here and in the action row on purpose: these kinds must neither announce
    // nor draw it.
    QTest::newRow("input") << "input" << true << int(QAccessible::Button) << false << false;
}

void CommonComponentsTest::chipSaysItsKindAndState()
{
    QFETCH(QString, kind);
    QFETCH(bool, selected);
    QFETCH(int, role);
    QFETCH(bool, checked);
    QFETCH(bool, ticked);
    QQuickItem *root
        = m_qml.load(QStringLiteral(
            "Row { property int clicks: 0\n"
            "AppChip { objectName: \"chip\"; kind: \"%1\"; selected: %2; text: \"Data Science\";"
            " removeTip: \"Remove Data Science filter\"; onClicked: parent.clicks++ }\n}")
                         .arg(kind, selected ? QStringLiteral("true") : QStringLiteral("false")));
    QVERIFY(root);
    QQuickItem *chip = m_qml.findByName(QStringLiteral("chip"), root);
    QVERIFY(chip);
    QObject *accessible = accessibleOf(chip);
    // Needed because the role and the state are read from it directly below.
    QVERIFY(accessible);
    QCOMPARE(accessible->property("role").toInt(), role);
    QCOMPARE(accessible->property("checked").toBool(), checked);
    QCOMPARE(accessibleName(chip), QStringLiteral("Data Science"));
    // The tick has to be visible to count, so a hidden one in a chip that is off is no failure.
    QCOMPARE(showsIcon(chip, QStringLiteral("check")), ticked);
    QVERIFY(m_qml.findByText(QStringLiteral("Data Science"), chip));
    QCOMPARE(chip->height(), m_qml.theme()->dims().controlHeight);
    // Only the input chip carries a cross.
    QQuickItem *cross = m_qml.findByName(QStringLiteral("chipRemove"), chip);
    // Other kinds may have no cross or a hidden one; either way the left side is false.
    QCOMPARE(cross && cross->isVisible(), kind == QStringLiteral("input"));
}

void CommonComponentsTest::inputChipIsRemovedByItsCross()
{
    QQuickItem *root = m_qml.load(
        QStringLiteral("Row { property int clicks: 0; property int removals: 0\n"
                       "AppChip { objectName: \"chip\"; kind: \"input\"; text: \"Design\";"
                       " removeTip: \"Remove Design filter\"; onClicked: parent.clicks++;"
                       " onRemoved: parent.removals++ }\n}"));
    QVERIFY(root);
    QQuickItem *chip = m_qml.findByName(QStringLiteral("chip"), root);
    QQuickItem *cross = m_qml.findByName(QStringLiteral("chipRemove"), chip);
    QVERIFY(cross);
    // The cross is named by `removeTip` and so says which filter it removes, where a bare "Remove"
    // would be the same on each chip.
    QCOMPARE(accessibleName(cross), QStringLiteral("Remove Design filter"));
    QVERIFY(m_qml.click(cross));
    QTRY_COMPARE(root->property("removals").toInt(), 1);
    // Compared after the removal has arrived: the click on the cross must not reach the chip
    // around it as well.
    QCOMPARE(root->property("clicks").toInt(), 0);

    // From the keyboard: Tab reaches the chip, then its cross, and Space removes.
    chip->forceActiveFocus(Qt::TabFocusReason);
    m_qml.pressKey(Qt::Key_Tab);
    QVERIFY(QmlHarness::waitUntil([&] { return cross->hasActiveFocus(); }));
    // The cross has a ring under a name of its own, so it cannot be confused with the chip's.
    QQuickItem *ring = m_qml.findByName(QStringLiteral("chipRemoveFocusRing"), cross);
    QVERIFY(ring && ring->isVisible());
    m_qml.pressKey(Qt::Key_Space);
    // One removal from the mouse and one from Space make 2; the chip's own click stays at 0.
    QTRY_COMPARE(root->property("removals").toInt(), 2);
    QCOMPARE(root->property("clicks").toInt(), 0);
}

void CommonComponentsTest::formTextAreaKeepsToItsLimit_data()
{
    // Must be the same number as `maxLength` in the case's snippet, or the rows would test another
    // limit than the field has.
    addLimitedFieldRows(1000);
}

void CommonComponentsTest::formTextAreaKeepsToItsLimit()
{
    QQuickItem *root = m_qml.load(
        QStringLiteral("Column { width: 400\n"
                       "FormTextArea { width: 400; label: \"What did you cover?\"; maxLength: 1000;"
                       " minLines: 4; maxLines: 8 }\n}"));
    QVERIFY(root);
    // The check belongs with the rows added above: both come from the shared helpers for limited
    // fields, and here only the field is supplied.
    checkLimitedFieldRow(m_qml, m_qml.findByName(QStringLiteral("formTextArea"), root));
}

// A paste, and a text set from outside, keep tabs and line breaks only in a field of several
// lines; control and bidirectional characters go from every field.
void CommonComponentsTest::fieldsStoreNoControlCharacters_data()
{
    QTest::addColumn<QString>("qml");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("by");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    const QString lines = QStringLiteral("FormTextArea { width: 400; label: \"Summary\"; "
                                         "maxLength: 1000; minLines: 4; maxLines: 8 }");
    const QString line
        = QStringLiteral("FormTextArea { width: 400; label: \"Name\"; singleLine: true }");
    const QString credential = QStringLiteral(
        "CredentialField { width: 400; label: \"Full name\"; iconName: \"person\" }");
    // Holds a right-to-left override (U+202E), a tab, the control characters U+0007 and U+0001, a
    // line break, and an emoji that takes two UTF-16 units and must come through whole. Several
    // lines keep the tab and the break; one line drops them without putting a space, which gives
    // "OnelineTwo".
    const QString text = QStringLiteral("\u202EOne\tline\u0007\nTwo\u0001 \U0001F44B");
    QTest::newRow("several lines, pasted")
        << lines << "formTextArea"
        << "pasted" << text << QStringLiteral("One\tline\nTwo \U0001F44B");
    QTest::newRow("several lines, set")
        << lines << "formTextArea"
        << "set" << text << QStringLiteral("One\tline\nTwo \U0001F44B");
    QTest::newRow("one line, pasted")
        << line << "formTextArea"
        << "pasted" << text << QStringLiteral("OnelineTwo \U0001F44B");
    QTest::newRow("sign-in style field, pasted")
        << credential << "credentialInput"
        << "pasted" << text << QStringLiteral("OnelineTwo \U0001F44B");
    QTest::newRow("sign-in style field, set")
        << credential << "credentialInput"
        << "set" << text << QStringLiteral("OnelineTwo \U0001F44B");
}

void CommonComponentsTest::fieldsStoreNoControlCharacters()
{
    QFETCH(QString, qml);
    QFETCH(QString, field);
    QFETCH(QString, by);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    // Joined by hand and not with arg(), so nothing in the snippet can be taken for a place
    // marker.
    QQuickItem *root = m_qml.load(QStringLiteral("Column { width: 400\n") + qml + u'}');
    QVERIFY(root);
    QQuickItem *input = m_qml.findByName(field, root);
    QVERIFY(input);
    // The paste below is a key press sent to the window, and it goes to whatever has the focus.
    input->forceActiveFocus(Qt::MouseFocusReason);
    if (by == QLatin1String("pasted")) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(&m_qml.window(), Qt::Key_V, Qt::ControlModifier);
    } else {
        // The way a page fills a field, which passes by the clipboard and the keyboard but must be
        // cleaned just the same.
        input->setProperty("text", text);
    }
    m_qml.settle();
    QCOMPARE(input->property("text").toString(), stored);
    // The cursor must stand after what was kept, not after what was pasted. The 18 units of the
    // text shrink to 13 in a field of one line: 10 letters, a space and 2 for the emoji.
    if (by == QLatin1String("pasted"))
        QCOMPARE(input->property("cursorPosition").toInt(), stored.size());
}

// Sections in a column below a 100 tall heading, and tiles in a grid, 250 tall each in a window
// 600 tall, each promising the least top it can have: those the window may show are there in its
// first frame, the rest come right after it, and the settled column stands as tall as one made
// at once. A section that breaks its promise is named.
void CommonComponentsTest::deferredSectionsBelowTheWindowComeAfterTheFirstFrame_data()
{
    QTest::addColumn<QString>("qml");
    QTest::addColumn<QStringList>("inFirstFrame");
    QTest::addColumn<QStringList>("later");
    QTest::addColumn<qreal>("settledHeight");
    QTest::addColumn<QString>("warning");

    // `%1` names the section and its content, `%2` is the promised top. The content is the part
    // made late; the section around it is there from the start.
    const QString section = QStringLiteral(
        "DeferredSection { objectName: \"%1\"; width: parent.width; topAtLeast: %2\n"
        "    Rectangle { objectName: \"%1Content\"; implicitHeight: 250; color: \"teal\" } }\n");
    const QString heading
        = QStringLiteral("Column { width: 400\nRectangle { width: 400; height: 100 }\n");
    // Tops of 100, 350 and 600 in a window 600 tall: the second still reaches into it, while the
    // third would start just where it ends. All made, the column is 100 + 3 * 250 = 850 tall.
    QTest::newRow("column") << heading + section.arg(QStringLiteral("first")).arg(100)
            + section.arg(QStringLiteral("second")).arg(350)
            + section.arg(QStringLiteral("third")).arg(600) + QStringLiteral("}")
                            << QStringList { QStringLiteral("firstContent"),
                                   QStringLiteral("secondContent") }
                            << QStringList { QStringLiteral("thirdContent") } << qreal(850)
                            << QString();
    // Tiles stand 250 + 16 = 266 apart, at 0, 266, 532 and 798. The third shows in part and
    // belongs to the first frame; the fourth lies wholly below 600. Settled, that is 4 * 250 + 3 *
    // 16 = 1048.
    QTest::newRow("grid") << QStringLiteral(
        "CardGrid { width: 400; minTileWidth: 400; maxColumns: 1; gap: 16\n"
        "    Repeater { model: 4; DeferredSection { required property int index\n"
        "        topAtLeast: index * 266\n"
        "        Rectangle { objectName: \"tile\" + index; implicitHeight: 250 } } } }")
                          << QStringList { QStringLiteral("tile0"), QStringLiteral("tile1"),
                                 QStringLiteral("tile2") }
                          << QStringList { QStringLiteral("tile3") } << qreal(4 * 250 + 3 * 16)
                          << QString();
    // Stands at 100, right under the heading, but promises 700. It is left out of a frame it
    // belonged in, and once made the column is 100 + 250 = 350 tall.
    QTest::newRow("broken promise")
        << heading + section.arg(QStringLiteral("first")).arg(700) + QStringLiteral("}")
        << QStringList {} << QStringList { QStringLiteral("firstContent") } << qreal(350)
        << QStringLiteral("DeferredSection first stands at 100 in a frame it was left out of; it "
                          "promised no less than 700");
}

void CommonComponentsTest::deferredSectionsBelowTheWindowComeAfterTheFirstFrame()
{
    QFETCH(QString, qml);
    QFETCH(QStringList, inFirstFrame);
    QFETCH(QStringList, later);
    QFETCH(qreal, settledHeight);
    QFETCH(QString, warning);

    // Sized before loading, since what the first frame shows depends on the window's height.
    m_qml.resizeWindow(QSize(400, 600));
    QStringList drawnFirst;
    bool swapped = false;
    // Connected before the load so that its first frame is not missed. The direct connection runs
    // the lambda within the signal, before the sections left out can be made.
    const auto connection = QObject::connect(
        &m_qml.window(), &QQuickWindow::frameSwapped, &m_qml.window(),
        [&] {
            // Later frames are passed over, as they would already hold the deferred content.
            if (swapped) return;
            swapped = true;
            // Asks for the late names as well. Because the expected ones come first and in order,
            // the list equals `inFirstFrame` only if all of those and none of the others were
            // there.
            for (const QString &name : inFirstFrame + later)
                if (m_qml.findByName(name)) drawnFirst.append(name);
        },
        Qt::DirectConnection);
    QQuickItem *root = m_qml.load(qml);
    // The lambda refers to locals of this case, so it must not outlive the load it watches.
    QObject::disconnect(connection);
    QVERIFY(root);
    // Without a frame drawn during the load, an empty `drawnFirst` would pass for the broken
    // promise row.
    QVERIFY(swapped);
    QCOMPARE(drawnFirst, inFirstFrame);
    QTRY_VERIFY(std::all_of(later.cbegin(), later.cend(),
        [this](const QString &name) { return m_qml.findByName(name) != nullptr; }));
    // The height a column made at once would have: deferring must change when things appear and
    // not where they end up.
    QTRY_COMPARE(root->implicitHeight(), settledHeight);
    // Taken here, so that the warning one row expects does not fail the check in cleanup.
    const QStringList warnings = QmlHarness::takeWarnings();
    // A row with a warning needs at least one, and each must hold the expected text, so an
    // unrelated warning fails there too.
    if (warning.isEmpty())
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    else
        QVERIFY2(!warnings.isEmpty()
                && std::all_of(warnings.cbegin(), warnings.cend(),
                    [&](const QString &line) { return line.contains(warning); }),
            qPrintable(warnings.join(QLatin1Char('\n'))));
}

void CommonComponentsTest::credentialFieldLineUnderIt_data()
{
    QTest::addColumn<QString>("helper");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("shown"); // the line's text, empty for none
    QTest::newRow("nothing to say") << ""
                                    << "" << false << "";
    // No text in either of these two rows, so they differ only in whether room is held for the
    // line.
    QTest::newRow("the line kept empty") << ""
                                         << "" << true << "";
    QTest::newRow("helper") << "At least 8 characters."
                            << "" << false << "At least 8 characters.";
    // Helper and message are both set: the message wins and the helper is not shown beside it.
    QTest::newRow("message over the helper")
        << "At least 8 characters."
        << "Use at least 8 characters." << false << "Use at least 8 characters.";
    QTest::newRow("message") << ""
                             << "Enter your email." << true << "Enter your email.";
}

// The line under a field: the message (announced as an alert) or else the helper, and the form
// below moved down by it; a kept line holds its room while it is empty.
void CommonComponentsTest::credentialFieldLineUnderIt()
{
    QFETCH(QString, helper);
    QFETCH(QString, error);
    QFETCH(bool, keep);
    QFETCH(QString, shown);
    QQuickItem *root = m_qml.load(
        QStringLiteral(
            "Column { width: 400\n"
            "CredentialField { objectName: \"field\"; width: 400; label: \"Password\" }\n"
            "Item { objectName: \"below\"; width: 10; height: 10 } }"),
        {});
    QVERIFY(root);
    QQuickItem *field = m_qml.findByName(QStringLiteral("field"), root);
    QQuickItem *below = m_qml.findByName(QStringLiteral("below"), root);
    // Set after loading, so the line has to come and go through bindings, as it does when a form
    // is checked.
    field->setProperty("helperText", helper);
    field->setProperty("errorText", error);
    field->setProperty("keepErrorLine", keep);
    m_qml.settle();
    // The height of the input box alone, from which the line's position and the form below are
    // reckoned.
    const double box = field->property("boxHeight").toDouble();
    if (shown.isEmpty()) {
        if (!keep) {
            // No line and no room kept: the next item starts right at the lower edge of the box.
            QCOMPARE(below->y(), box);
            return;
        }
        // A kept line: the form below stays put when a one-line message comes.
        const double kept = below->y();
        // Room is held although nothing is written in it, so the next item starts lower than the
        // box ends.
        QVERIFY(kept > box);
        field->setProperty("errorText", QStringLiteral("Enter your email."));
        m_qml.settle();
        QVERIFY(m_qml.findByText(QStringLiteral("Enter your email."), root));
        // The message fills the room already held, so the form does not jump as it appears.
        QCOMPARE(below->y(), kept);
        return;
    }
    QQuickItem *line = m_qml.findByText(shown, root);
    QVERIFY(line);
    // The line starts 16 px in from the field's edge and 4 px under the box.
    QCOMPARE(line->mapToItem(field, QPointF(0, 0)), QPointF(16, box + 4));
    // With a box of 56 and a line of 16, for instance, the next item starts at 56 + 4 + 16 = 76.
    QCOMPARE(below->y(), box + line->height() + 4);
    QObject *accessible = accessibleOf(line);
    // False for a line without accessible properties as well, which is a valid state for a helper.
    const bool alert
        = accessible && accessible->property("role").toInt() == int(QAccessible::AlertMessage);
    // A helper is always there to read and must not interrupt; only a message is an alert.
    QCOMPARE(alert, !error.isEmpty());
    if (!error.isEmpty()) {
        QCOMPARE(accessibleName(line), error);
        // The message gone, the helper (or the kept empty line) takes its place, one line tall.
        const double oneLine = below->y();
        // Both rows with a message have something to fall back on, a helper in one and the kept
        // line in the other, so the form below must not move.
        field->setProperty("errorText", QString());
        m_qml.settle();
        // The old message must be gone from the tree's texts and not just lie under the helper.
        QVERIFY(!m_qml.findByText(error, root));
        if (!helper.isEmpty()) QVERIFY(m_qml.findByText(helper, root));
        QCOMPARE(below->y(), oneLine);
    }
}

QTEST_MAIN(CommonComponentsTest)
#include "tst_common_components.moc"
