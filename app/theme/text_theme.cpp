// The fifteen text styles of one window class, all in Inter.
#include "theme/text_theme.h"

#include <QGuiApplication>
#include <QScreen>

// Turns a table of sizes, weights and spacings into the text themes of the three window classes,
// and single styles into QFont objects. TextTheme::of() builds each theme once through
// makeTheme(), which walks kRows in step with the style list; TextStyle::font() later converts a
// style's pixel size to points for the primary screen. guiApplication() guards that screen lookup
// by giving null when no QGuiApplication is running.
QGuiApplication *guiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}

QFont TextStyle::font() const
{
    QFont f(QString::fromLatin1(kFontFamily));
    // QFont takes whole pixel sizes only; a point size carries the half pixels of the small
    // styles (14.5, 12.5, 11.5) through the screen's logical resolution.
    const QScreen *screen = guiApplication() ? QGuiApplication::primaryScreen() : nullptr;
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // At 96 dpi a size of 14.5 becomes 10.875 points. A resolution of zero or less is treated as
    // 96, which also avoids a division by zero.
    f.setPointSizeF(size * 72.0 / (dpi > 0 ? dpi : 96.0));
    f.setWeight(QFont::Weight(weight));
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace {

struct StyleRow
{
    int weight;
    double letterSpacing;
    double lineHeight;
    double expanded;
    double medium;
    double compact;
};

// In the order of TANDREL_TEXT_STYLES.
constexpr StyleRow kRows[] = {
    { 700, -1.2, 1.1, 56, 48, 40 },
    { 700, -1.0, 1.1, 46, 40, 34 },
    { 700, -0.8, 1.12, 38, 34, 30 },
    { 700, -0.6, 1.2, 32, 28, 26 },
    { 700, -0.5, 1.22, 28, 26, 24 },
    { 700, -0.3, 1.25, 24, 22, 20 },
    { 600, -0.2, 1.3, 20, 19, 18 },
    { 600, -0.1, 1.35, 16, 16, 15 },
    { 600, 0, 1.35, 15, 14.5, 14 },
    { 400, 0, 1.55, 16, 15, 15 },
    { 400, 0, 1.5, 15, 15, 14 },
    { 400, 0.1, 1.45, 13, 13, 12.5 },
    { 600, 0.1, 1.25, 15, 14, 14 },
    { 500, 0.15, 1.3, 13, 13, 12.5 },
    { 600, 0.3, 1.3, 12, 12, 11.5 },
};

TextTheme makeTheme(WindowClass windowClass)
{
    TextTheme theme;
    int i = 0;
    const auto style = [&i, windowClass]() {
        // Each call consumes the next row, so the rows and the style list must keep the same order
        // and length; a style without a row would read past the table.
        const StyleRow &row = kRows[i++];
        const double size = windowClass == WindowClass::expanded ? row.expanded
            : windowClass == WindowClass::medium                 ? row.medium
                                                                 : row.compact;
        return TextStyle { size, row.weight, row.letterSpacing, row.lineHeight };
    };
#define TANDREL_TEXT_ASSIGN(name) theme.name = style();
    TANDREL_TEXT_STYLES(TANDREL_TEXT_ASSIGN)
#undef TANDREL_TEXT_ASSIGN
    return theme;
}

} // namespace

const TextTheme &TextTheme::of(WindowClass windowClass)
{
    static const TextTheme compact = makeTheme(WindowClass::compact);
    static const TextTheme medium = makeTheme(WindowClass::medium);
    static const TextTheme expanded = makeTheme(WindowClass::expanded);
    return byWindowClass(windowClass, compact, medium, expanded);
}
