// The Material colour roles of one brightness.
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Defines the set of colour roles once, as a macro that applies its argument X to each role name,
// and builds a value type for QML around it. The same list declares the fields below, and in the
// source file it drives both the filling of the light and dark schemes and the blending between
// them. Its order is therefore part of the contract: the colour tables there are matched to it by
// position. Adding, removing or moving a role means changing both tables in step, and the property
// list of the struct when a name comes or goes.
#define TANDREL_SCHEME_ROLES(X)                                                                    \
    X(primary)                                                                                     \
    X(onPrimary)                                                                                   \
    X(primaryContainer)                                                                            \
    X(onPrimaryContainer)                                                                          \
    X(secondary)                                                                                   \
    X(onSecondary)                                                                                 \
    X(secondaryContainer)                                                                          \
    X(onSecondaryContainer)                                                                        \
    X(tertiary)                                                                                    \
    X(onTertiary)                                                                                  \
    X(tertiaryContainer)                                                                           \
    X(onTertiaryContainer)                                                                         \
    X(error)                                                                                       \
    X(onError)                                                                                     \
    X(errorContainer)                                                                              \
    X(onErrorContainer)                                                                            \
    X(surface)                                                                                     \
    X(onSurface)                                                                                   \
    X(surfaceDim)                                                                                  \
    X(surfaceBright)                                                                               \
    X(surfaceContainerLowest)                                                                      \
    X(surfaceContainerLow)                                                                         \
    X(surfaceContainer)                                                                            \
    X(surfaceContainerHigh)                                                                        \
    X(surfaceContainerHighest)                                                                     \
    X(onSurfaceVariant)                                                                            \
    X(outline)                                                                                     \
    X(outlineVariant)                                                                              \
    X(shadow)                                                                                      \
    X(scrim)                                                                                       \
    X(inverseSurface)                                                                              \
    X(onInverseSurface)                                                                            \
    X(inversePrimary)                                                                              \
    X(surfaceTint)

// A plain value that can be copied and compared. The colours start out as invalid QColors, so a
// default-made scheme is only a placeholder until it is assigned from of() or mix(), as
// AppTheme::make does with its theme's scheme.
struct ColorScheme
{
    // The properties are spelled out by hand and do not follow the role list. A role added only to
    // the list gets a field and is blended, but QML cannot see it; a property whose field is gone
    // from the list no longer compiles.
    Q_GADGET
    QML_VALUE_TYPE(colorScheme)
    Q_PROPERTY(bool dark MEMBER dark)
    Q_PROPERTY(QColor primary MEMBER primary)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary)
    Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer)
    Q_PROPERTY(QColor onPrimaryContainer MEMBER onPrimaryContainer)
    Q_PROPERTY(QColor secondary MEMBER secondary)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary)
    Q_PROPERTY(QColor secondaryContainer MEMBER secondaryContainer)
    Q_PROPERTY(QColor onSecondaryContainer MEMBER onSecondaryContainer)
    Q_PROPERTY(QColor tertiary MEMBER tertiary)
    Q_PROPERTY(QColor onTertiary MEMBER onTertiary)
    Q_PROPERTY(QColor tertiaryContainer MEMBER tertiaryContainer)
    Q_PROPERTY(QColor onTertiaryContainer MEMBER onTertiaryContainer)
    Q_PROPERTY(QColor error MEMBER error)
    Q_PROPERTY(QColor onError MEMBER onError)
    Q_PROPERTY(QColor errorContainer MEMBER errorContainer)
    Q_PROPERTY(QColor onErrorContainer MEMBER onErrorContainer)
    Q_PROPERTY(QColor surface MEMBER surface)
    Q_PROPERTY(QColor onSurface MEMBER onSurface)
    Q_PROPERTY(QColor surfaceDim MEMBER surfaceDim)
    Q_PROPERTY(QColor surfaceBright MEMBER surfaceBright)
    Q_PROPERTY(QColor surfaceContainerLowest MEMBER surfaceContainerLowest)
    Q_PROPERTY(QColor surfaceContainerLow MEMBER surfaceContainerLow)
    Q_PROPERTY(QColor surfaceContainer MEMBER surfaceContainer)
    Q_PROPERTY(QColor surfaceContainerHigh MEMBER surfaceContainerHigh)
    Q_PROPERTY(QColor surfaceContainerHighest MEMBER surfaceContainerHighest)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant)
    Q_PROPERTY(QColor outline MEMBER outline)
    Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant)
    Q_PROPERTY(QColor shadow MEMBER shadow)
    Q_PROPERTY(QColor scrim MEMBER scrim)
    Q_PROPERTY(QColor inverseSurface MEMBER inverseSurface)
    Q_PROPERTY(QColor onInverseSurface MEMBER onInverseSurface)
    Q_PROPERTY(QColor inversePrimary MEMBER inversePrimary)
    Q_PROPERTY(QColor surfaceTint MEMBER surfaceTint)
public:
    // Not part of the role list, so makeScheme and mix() each set it on their own.
    bool dark = false;
// Expands to one QColor member per role, declared in list order; the macro carries the semicolon
// since the list has no separators.
#define TANDREL_SCHEME_FIELD(name) QColor name;
    TANDREL_SCHEME_ROLES(TANDREL_SCHEME_FIELD)
#undef TANDREL_SCHEME_FIELD

    static const ColorScheme &lightScheme();
    // Like lightScheme(), returns a function-local static that is built on the first call and
    // shared afterwards, so the reference stays valid while the program runs.
    static const ColorScheme &darkScheme();
    static const ColorScheme &of(bool dark)
    {
        // Picks one of the two shared schemes without copying; a caller that wants to alter the
        // result must take a copy first.
        return dark ? darkScheme() : lightScheme();
    }

    // The scheme between a at t = 0 and b at t = 1, returned as a new value so that the shared
    // schemes stay untouched.
    static ColorScheme mix(const ColorScheme &a, const ColorScheme &b, double t);
    // Compares the dark flag and every role, so two schemes with the same colours but different
    // flags are not equal. A role added to the list is included without further work.
    bool operator==(const ColorScheme &other) const = default;
};
