// The visual system: window classes, spacing per class, avatar tones, the theme cache, the
// layout arithmetic and the QML singleton's brightness and class changes.
#include "components/page_layout.h"
#include "theme/app_theme.h"
#include "theme/theme.h"

#include <QSignalSpy>
#include <QTest>
#include <limits>

// Pins exact values and change behaviour of the theme code, so a changed metric, breakpoint or
// colour fails here by number. The class holds no state: each test calls static lookups or free
// functions, or builds its own Theme, PageLayout or TileWidthAttached, so the tests share nothing
// but what those lookups keep themselves. Arithmetic is tested through data tables that sit on
// both sides of each limit. The Theme tests drive setters, then read getters and signal counts,
// and there the order of calls matters: the initial mode is set first and the spy is attached
// before the change it counts.
class ThemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs the latter once
    // per row, so the two names must be changed together.
    void windowClassByWidth_data();
    void windowClassByWidth();
    void dimsPerClass();
    void avatarToneFromKey_data();
    void avatarToneFromKey();
    void avatarToneIsTheSameInLightAndDark();
    void themesAreBuiltOncePerBrightnessAndClass();
    void lightAndDarkDifferOnlyInColours();
    void componentMetricsFollowTheClass();
    void textSizesFollowTheClass();
    void sidePanelWidthIsClamped_data();
    void sidePanelWidthIsClamped();
    void cardGridColumns_data();
    void cardGridColumns();
    void paneLayoutTwoColumns_data();
    void paneLayoutTwoColumns();
    void tileWidthOutsideAGridIsNaN();
    void darkModeShowsTheDarkSchemeWhateverThePlatform();
    void reducedMotionChangesColoursAtOnce();
    void brightnessChangeEndsOnTheTargetColours();
    void metricsNotifyOnlyWhenTheClassChanges();
};

// The limits belong to the wider class: 600 is already medium and 1024 already expanded, while
// 599.9 and 1023.9 still fall below. A width that is not a number must land in expanded, as an
// infinite one does.
void ThemeTest::windowClassByWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0.0 << "compact";
    QTest::newRow("599.9") << 599.9 << "compact";
    QTest::newRow("600") << 600.0 << "medium";
    QTest::newRow("1023.9") << 1023.9 << "medium";
    QTest::newRow("1024") << 1024.0 << "expanded";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "expanded";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "expanded";
}

void ThemeTest::windowClassByWidth()
{
    QFETCH(double, width);
    QFETCH(QString, expected);
    QCOMPARE(enumName(windowClassOf(width)), expected);
    // enumName gives the bare value, such as compact, while enumText puts the type before it, as
    // in WindowClass.compact.
    QCOMPARE(enumText(windowClassOf(width)), QStringLiteral("WindowClass.") + expected);
}

void ThemeTest::dimsPerClass()
{
    const Dims &compact = Dims::of(WindowClass::compact);
    QCOMPARE(compact.pagePadding, 16.0);
    QCOMPARE(compact.gap, 8.0);
    QCOMPARE(compact.controlHeight, 40.0);
    QCOMPARE(compact.avatarLargeSize, 64.0);
    const Dims &expanded = Dims::of(WindowClass::expanded);
    QCOMPARE(expanded.pagePadding, 32.0);
    QCOMPARE(expanded.paneGap, 24.0);
    QCOMPARE(expanded.gap, 16.0);
    QCOMPARE(expanded.sectionGap, 40.0);
    QCOMPARE(expanded.cardPadding, 24.0);
    QCOMPARE(expanded.iconSize, 24.0);
    // Where no class is known the medium set applies.
    QCOMPARE(Dims::fallback().windowClass, WindowClass::medium);
    // The medium values lie between the neighbours: page padding 24 between 16 and 32, and
    // controls 44 tall against 40 in compact.
    QCOMPARE(Dims::fallback().pagePadding, 24.0);
    QCOMPARE(Dims::fallback().controlHeight, 44.0);
}

void ThemeTest::avatarToneFromKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("index");
    QTest::newRow("empty key: first tone") << QString() << 0;
    QTest::newRow("a (hash 97): second tone") << QStringLiteral("a") << 1;
    // The hash multiplies by 31 and adds the next character: 97 * 31 + 98 = 3105. With six tones,
    // 97 leaves remainder 1 and 3105 leaves 3, which are the indexes expected here. Adding or
    // removing a tone would move keys to other colours.
    QTest::newRow("ab (hash 3105): fourth tone") << QStringLiteral("ab") << 3;
    // Long keys overflow 31 bits many times over; the mask keeps the result stable.
    QTest::newRow("a profile id") << QStringLiteral("a1000000-0000-4000-8000-000000000301")
                                  << AppPalette::avatarIndexFor(
                                         QStringLiteral("a1000000-0000-4000-8000-000000000301"));
}

void ThemeTest::avatarToneFromKey()
{
    QFETCH(QString, key);
    QFETCH(int, index);
    QCOMPARE(AppPalette::avatarIndexFor(key), index);
    QCOMPARE(AppPalette::light().avatarFor(key), AppPalette::light().avatars.at(index));
}

void ThemeTest::avatarToneIsTheSameInLightAndDark()
{
    // The sixth tone, pink, exists in both sets: the key picks the position, not the colour.
    const QString key = QStringLiteral("a1000000-0000-4000-8000-000000000101");
    const int index = AppPalette::avatarIndexFor(key);
    // Only the dark lookup needs checking here, since avatarToneFromKey already ties the light one
    // to the same index.
    QCOMPARE(AppPalette::dark().avatarFor(key), AppPalette::dark().avatars.at(index));
    QCOMPARE(AppPalette::light().avatars.at(5).background, QColor(0xFC, 0xE4, 0xEF));
    QCOMPARE(AppPalette::dark().avatars.at(5).foreground, QColor(0xFF, 0xD6, 0xE8));
}

// Compares addresses, not contents: a second theme with equal values would fail. Callers may
// therefore keep a reference to a built theme, and light() and dark() must hand out the expanded
// entries rather than copies.
void ThemeTest::themesAreBuiltOncePerBrightnessAndClass()
{
    const ThemeData *first = &AppTheme::build(Brightness::light, WindowClass::compact);
    QCOMPARE(&AppTheme::build(Brightness::light, WindowClass::compact), first);
    QVERIFY(&AppTheme::build(Brightness::dark, WindowClass::compact) != first);
    QVERIFY(&AppTheme::build(Brightness::light, WindowClass::medium) != first);
    QCOMPARE(&AppTheme::light(), &AppTheme::build(Brightness::light, WindowClass::expanded));
    QCOMPARE(&AppTheme::dark(), &AppTheme::build(Brightness::dark, WindowClass::expanded));
}

void ThemeTest::lightAndDarkDifferOnlyInColours()
{
    for (const WindowClass cls : enumValues<WindowClass>()) {
        const ThemeData &light = AppTheme::build(Brightness::light, cls);
        const ThemeData &dark = AppTheme::build(Brightness::dark, cls);
        // Both references are in use at once, so building the dark theme must leave the light one
        // valid. Sizes and text styles must match in every class, or switching brightness would
        // shift the layout.
        QCOMPARE(light.dims, dark.dims);
        QCOMPARE(light.text, dark.text);
        QCOMPARE(light.buttonPaddingX, dark.buttonPaddingX);
        QCOMPARE(light.snackBarWidth, dark.snackBarWidth);
        QVERIFY(light.scheme != dark.scheme);
        QVERIFY(!(light.palette == dark.palette));
    }
    const ThemeData &light = AppTheme::light();
    const ThemeData &dark = AppTheme::dark();
    QCOMPARE(light.scheme.surface, QColor(0xF5, 0xF6, 0xFB));
    QCOMPARE(dark.scheme.surface, QColor(0x0B, 0x12, 0x22));
    QCOMPARE(dark.scheme.surfaceTint, QColor(0x9D, 0xAE, 0xFF));
    QCOMPARE(light.palette.card, QColor(0xFF, 0xFF, 0xFF));
    QCOMPARE(dark.palette.card, QColor(0x12, 0x1B, 0x30));
    QCOMPARE(light.palette.cardShadow.size(), 2);
    // The value is read as alpha, red, green, blue: alpha 0x0A is 10 of 255, about 4 %. fromRgba
    // keeps that alpha, whereas the plain QColor constructor from a QRgb would make the shadow
    // opaque.
    QCOMPARE(light.palette.cardShadow.at(0).color, QColor::fromRgba(0x0A0F172A));
    QCOMPARE(light.palette.cardShadow.at(1).blur, 12.0);
    QVERIFY(dark.palette.cardShadow.isEmpty());
}

void ThemeTest::componentMetricsFollowTheClass()
{
    const ThemeData &compact = AppTheme::build(Brightness::light, WindowClass::compact);
    QCOMPARE(compact.buttonPaddingX, 16.0);
    QCOMPARE(compact.chipPaddingY, 0.0);
    QCOMPARE(compact.snackBarWidth, 0.0); // the full width
    for (const WindowClass cls : { WindowClass::medium, WindowClass::expanded }) {
        const ThemeData &wide = AppTheme::build(Brightness::dark, cls);
        QCOMPARE(wide.buttonPaddingX, 24.0);
        QCOMPARE(wide.chipPaddingY, 2.0);
        QCOMPARE(wide.snackBarWidth, 480.0);
    }
}

void ThemeTest::textSizesFollowTheClass()
{
    QCOMPARE(TextTheme::of(WindowClass::expanded).titleSmall.size, 15.0);
    QCOMPARE(TextTheme::of(WindowClass::medium).titleSmall.size, 14.5);
    QCOMPARE(TextTheme::of(WindowClass::compact).titleSmall.size, 14.0);
    const TextStyle display = TextTheme::of(WindowClass::expanded).displayLarge;
    QCOMPARE(display.size, 56.0);
    QCOMPARE(display.weight, 700);
    QCOMPARE(display.letterSpacing, -1.2);
    QCOMPARE(display.lineHeight, 1.1);
    QCOMPARE(TextTheme::of(WindowClass::compact).labelSmall.size, 11.5);
    // family() returns the name asked for, so this holds whether or not the font is installed.
    QCOMPARE(
        TextTheme::of(WindowClass::compact).labelSmall.font().family(), QStringLiteral("Inter"));
    QCOMPARE(TextTheme::of(WindowClass::compact).labelMedium.font().weight(), QFont::Medium);
}

// The panel takes 32 % of the content, held between 300 and 380. The limits are met exactly at
// 937.5 (0.32 * 937.5 = 300) and 1187.5 (0.32 * 1187.5 = 380); 600 would give 192 and is raised,
// 2000 would give 640 and is cut.
void ThemeTest::sidePanelWidthIsClamped_data()
{
    QTest::addColumn<double>("contentWidth");
    QTest::addColumn<double>("expected");
    QTest::newRow("narrow") << 600.0 << 300.0;
    QTest::newRow("937.5: still 300") << 937.5 << 300.0;
    QTest::newRow("1000: 32 %") << 1000.0 << 320.0;
    QTest::newRow("1187.5: 380") << 1187.5 << 380.0;
    QTest::newRow("wide") << 2000.0 << 380.0;
}

void ThemeTest::sidePanelWidthIsClamped()
{
    QFETCH(double, contentWidth);
    QFETCH(double, expected);
    QCOMPARE(sidePanelWidth(contentWidth), expected);
}

// A gap stands only between tiles, so n columns need n * minTile + (n - 1) * gap. Two tiles of 300
// with a gap of 16 need 616, which is why 615 gives one column. At 1200, six tiles of 160 take
// 1040 and fit. The result stays between one and maxColumns, even when not a single tile fits.
void ThemeTest::cardGridColumns_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("minTile");
    QTest::addColumn<int>("maxColumns");
    QTest::addColumn<double>("gap");
    QTest::addColumn<int>("columns");
    QTest::newRow("615 wide, tiles of 300: one") << 615.0 << 300.0 << 2 << 16.0 << 1;
    QTest::newRow("616 wide: two") << 616.0 << 300.0 << 2 << 16.0 << 2;
    QTest::newRow("wide, at most two") << 2000.0 << 300.0 << 2 << 16.0 << 2;
    QTest::newRow("metric tiles up to six") << 1200.0 << 160.0 << 6 << 16.0 << 6;
    QTest::newRow("narrower than a tile: one") << 100.0 << 300.0 << 2 << 16.0 << 1;
    QTest::newRow("width not a number: one")
        << std::numeric_limits<double>::quiet_NaN() << 300.0 << 2 << 16.0 << 1;
}

void ThemeTest::cardGridColumns()
{
    QFETCH(double, width);
    QFETCH(double, minTile);
    QFETCH(int, maxColumns);
    QFETCH(double, gap);
    QFETCH(int, columns);
    // The leading :: is required: inside the class the plain name finds this test slot, which
    // takes no arguments and hides the free function.
    QCOMPARE(::cardGridColumns(width, minTile, maxColumns, gap), columns);
}

void ThemeTest::paneLayoutTwoColumns_data()
{
    QTest::addColumn<bool>("side");
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<double>("availableWidth");
    QTest::addColumn<bool>("two");
    // Expanded windows pad by 32 on each side: content 819 and 820.
    QTest::newRow("expanded, content 819") << true << "expanded" << 883.0 << false;
    // Two columns start at a content width of exactly 820: 884 - 2 * 32 = 820, while 883 leaves
    // 819. Width alone is not enough, as the next rows show: without side items, or in a medium
    // window, 1400 still gives one column.
    QTest::newRow("expanded, content 820") << true << "expanded" << 884.0 << true;
    QTest::newRow("expanded without side items") << false << "expanded" << 1400.0 << false;
    QTest::newRow("medium never") << true << "medium" << 1400.0 << false;
    QTest::newRow("width not a number")
        << true << "expanded" << std::numeric_limits<double>::quiet_NaN() << false;
}

void ThemeTest::paneLayoutTwoColumns()
{
    QFETCH(bool, side);
    QFETCH(QString, windowClass);
    QFETCH(double, availableWidth);
    QFETCH(bool, two);
    PageLayout layout;
    QCOMPARE(layout.twoColumns(side, windowClass, availableWidth, 32), two);
}

void ThemeTest::tileWidthOutsideAGridIsNaN()
{
    TileWidthAttached tile;
    QVERIFY(std::isnan(tile.width()));
    QVERIFY(!tile.inGrid());
    QSignalSpy changes(&tile, &TileWidthAttached::widthChanged);
    // The gap comes off before the division: (616 - 16) / 2 = 300.
    tile.setWidth(::cardGridTileWidth(616, 2, 16));
    QCOMPARE(tile.width(), 300.0);
    QVERIFY(tile.inGrid());
    tile.setWidth(300);
    QCOMPARE(changes.size(), 1);
    // A width that is not a number always counts as a change.
    tile.setWidth(std::numeric_limits<double>::quiet_NaN());
    tile.setWidth(std::numeric_limits<double>::quiet_NaN());
    // One change from no width to 300, none for 300 again, then one for each of the two calls with
    // NaN, which is unequal even to itself.
    QCOMPARE(changes.size(), 3);
    QVERIFY(!tile.inGrid());
}

// The colours are read straight after setInitialMode, with no event loop in between, so the
// initial mode must apply without a transition.
void ThemeTest::darkModeShowsTheDarkSchemeWhateverThePlatform()
{
    Theme theme;
    theme.setInitialMode(ThemeMode::dark);
    QVERIFY(theme.isDark());
    QCOMPARE(theme.scheme().surface, QColor(0x0B, 0x12, 0x22));
    QCOMPARE(theme.palette().accent.foreground, QColor(0xDC, 0xE2, 0xFF));
    theme.setInitialMode(ThemeMode::light);
    QVERIFY(!theme.isDark());
    QCOMPARE(theme.scheme().surface, QColor(0xF5, 0xF6, 0xFB));
    QCOMPARE(theme.modeName(), QStringLiteral("light"));
}

void ThemeTest::reducedMotionChangesColoursAtOnce()
{
    Theme theme;
    theme.setInitialMode(ThemeMode::light);
    // Must come before setMode, which decides how the colours change. Nothing waits before the
    // comparisons, so a transition still under way would fail them.
    theme.setReducedMotion(true);
    theme.setMode(ThemeMode::dark);
    QCOMPARE(theme.scheme(), ColorScheme::of(true));
    QCOMPARE(theme.palette(), AppPalette::dark());
}

void ThemeTest::brightnessChangeEndsOnTheTargetColours()
{
    Theme theme;
    theme.setInitialMode(ThemeMode::light);
    theme.setReducedMotion(false);
    QSignalSpy colours(&theme, &Theme::colorsChanged);
    theme.setMode(ThemeMode::dark);
    // isDark() follows the new mode at once, while the colours are still on their way.
    QVERIFY(theme.isDark());
    QTRY_COMPARE_WITH_TIMEOUT(theme.scheme(), ColorScheme::of(true), 2000);
    // Read without a further wait, so the palette must arrive no later than the scheme.
    QCOMPARE(theme.palette(), AppPalette::dark());
    QVERIFY(colours.size() >= 2); // it passed through colours between the two schemes
}

void ThemeTest::metricsNotifyOnlyWhenTheClassChanges()
{
    Theme theme;
    QSignalSpy metrics(&theme, &Theme::metricsChanged);
    theme.setWindowWidth(1100);
    // No signal at 1100 means a new Theme already counts as expanded before it is told any width.
    QCOMPARE(metrics.size(), 0);
    theme.setWindowWidth(1023.9);
    // 1023.9 crosses into medium and 599 below into compact, with one signal for each crossing.
    QCOMPARE(metrics.size(), 1);
    QCOMPARE(theme.windowClassName(), QStringLiteral("medium"));
    QCOMPARE(theme.dims().pagePadding, 24.0);
    theme.setWindowWidth(599);
    QCOMPARE(metrics.size(), 2);
    QVERIFY(theme.isCompact());
    QCOMPARE(theme.buttonPaddingX(), 16.0);
    theme.setWindowWidth(std::numeric_limits<double>::quiet_NaN());
    QVERIFY(theme.isWide());
}

// Runs with a QCoreApplication only, so tests here can't open windows. Its event loop is still
// enough for the colour transition awaited in brightnessChangeEndsOnTheTargetColours.
QTEST_GUILESS_MAIN(ThemeTest)
#include "tst_theme.moc"
