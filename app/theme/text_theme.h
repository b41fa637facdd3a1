// The fifteen text styles of one window class, all in Inter.
#pragma once

#include "theme/window_class.h"

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Describes text styles as plain values and groups fifteen of them into a theme for one window
// class. The TANDREL_TEXT_STYLES list produces both the fields of TextTheme and, in
// text_theme.cpp, the assignments that fill them, so names and table rows meet by position. QML
// reads the numbers directly, while font() builds a new QFont from them on each call.
// TextTheme::of() returns a reference to a shared set that lives as long as the program.
struct TextStyle
{
    Q_GADGET
    QML_VALUE_TYPE(textStyle)
    Q_PROPERTY(QFont font READ font)
    Q_PROPERTY(double size MEMBER size)
    Q_PROPERTY(int weight MEMBER weight)
    Q_PROPERTY(double letterSpacing MEMBER letterSpacing)
    Q_PROPERTY(double lineHeight MEMBER lineHeight)
    // Height of one line in logical pixels (size × line height).
    Q_PROPERTY(double lineHeightPx READ lineHeightPx)
public:
    double size = 14;
    int weight = 400;
    double letterSpacing = 0;
    double lineHeight = 1.4; // a multiple of the size

    // Depends on the primary screen's logical resolution at the time of the call, so a QFont kept
    // from earlier does not follow a later change of screen.
    QFont font() const;
    // Size 16 at line height 1.55 gives 24.8; the result is not rounded.
    double lineHeightPx() const { return size * lineHeight; }
    bool operator==(const TextStyle &other) const = default;
};

// The order matters: the nth name takes the nth row of kRows. A new style needs a row at the same
// place there, and a Q_PROPERTY in TextTheme, because that list is written out by hand.
#define TANDREL_TEXT_STYLES(X)                                                                     \
    X(displayLarge)                                                                                \
    X(displayMedium)                                                                               \
    X(displaySmall)                                                                                \
    X(headlineLarge)                                                                               \
    X(headlineMedium)                                                                              \
    X(headlineSmall)                                                                               \
    X(titleLarge)                                                                                  \
    X(titleMedium)                                                                                 \
    X(titleSmall)                                                                                  \
    X(bodyLarge)                                                                                   \
    X(bodyMedium)                                                                                  \
    X(bodySmall)                                                                                   \
    X(labelLarge)                                                                                  \
    X(labelMedium)                                                                                 \
    X(labelSmall)

// A default-constructed theme holds fifteen identical styles (size 14, weight 400); the sizes of a
// window class come from of().
struct TextTheme
{
    Q_GADGET
    QML_VALUE_TYPE(textTheme)
    Q_PROPERTY(TextStyle displayLarge MEMBER displayLarge)
    Q_PROPERTY(TextStyle displayMedium MEMBER displayMedium)
    Q_PROPERTY(TextStyle displaySmall MEMBER displaySmall)
    Q_PROPERTY(TextStyle headlineLarge MEMBER headlineLarge)
    Q_PROPERTY(TextStyle headlineMedium MEMBER headlineMedium)
    Q_PROPERTY(TextStyle headlineSmall MEMBER headlineSmall)
    Q_PROPERTY(TextStyle titleLarge MEMBER titleLarge)
    Q_PROPERTY(TextStyle titleMedium MEMBER titleMedium)
    Q_PROPERTY(TextStyle titleSmall MEMBER titleSmall)
    Q_PROPERTY(TextStyle bodyLarge MEMBER bodyLarge)
    Q_PROPERTY(TextStyle bodyMedium MEMBER bodyMedium)
    Q_PROPERTY(TextStyle bodySmall MEMBER bodySmall)
    Q_PROPERTY(TextStyle labelLarge MEMBER labelLarge)
    Q_PROPERTY(TextStyle labelMedium MEMBER labelMedium)
    Q_PROPERTY(TextStyle labelSmall MEMBER labelSmall)
public:
#define TANDREL_TEXT_FIELD(name) TextStyle name;
    TANDREL_TEXT_STYLES(TANDREL_TEXT_FIELD)
#undef TANDREL_TEXT_FIELD

    static const TextTheme &of(WindowClass windowClass);
    bool operator==(const TextTheme &other) const = default;
};

class QGuiApplication;
// The running QGuiApplication, or null (also under a plain QCoreApplication, where qGuiApp
// would be a wrong cast).
QGuiApplication *guiApplication();

// The font family of every text of the application.
inline constexpr const char *kFontFamily = "Inter";
