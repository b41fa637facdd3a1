// The QML singleton `Theme`: the built theme for the current brightness and window class.
#pragma once

#include "core/theme_mode.h"
#include "theme/app_theme.h"
#include "theme/spacing_scale.h"
#include "theme/state_opacities.h"

#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // "system", "light" or "dark".
    Q_PROPERTY(QString mode READ modeName WRITE setModeName NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY brightnessChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(QString windowClass READ windowClassName NOTIFY metricsChanged)
    Q_PROPERTY(bool isCompact READ isCompact NOTIFY metricsChanged)
    Q_PROPERTY(bool isWide READ isWide NOTIFY metricsChanged)
    Q_PROPERTY(ColorScheme scheme READ scheme NOTIFY colorsChanged)
    Q_PROPERTY(AppPalette palette READ palette NOTIFY colorsChanged)
    Q_PROPERTY(Dims dims READ dims NOTIFY metricsChanged)
    Q_PROPERTY(SpacingScale spacing READ spacing CONSTANT)
    Q_PROPERTY(TextTheme type READ type NOTIFY metricsChanged)
    Q_PROPERTY(double buttonPaddingX READ buttonPaddingX NOTIFY metricsChanged)
    Q_PROPERTY(double textButtonPaddingX READ textButtonPaddingX NOTIFY metricsChanged)
    Q_PROPERTY(double chipPaddingX READ chipPaddingX NOTIFY metricsChanged)
    Q_PROPERTY(double chipPaddingY READ chipPaddingY NOTIFY metricsChanged)
    Q_PROPERTY(double snackBarWidth READ snackBarWidth NOTIFY metricsChanged)
    Q_PROPERTY(double iconButtonSize READ iconButtonSize CONSTANT)
    Q_PROPERTY(double navigationBarHeight READ navigationBarHeight CONSTANT)
    Q_PROPERTY(int tooltipDelay READ tooltipDelay CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    // The state layers' opacities (StateLayer): of controls, and the quieter ones of rows,
    // tiles and navigation destinations.
    Q_PROPERTY(StateOpacities states READ states CONSTANT)
    Q_PROPERTY(StateOpacities quietStates READ quietStates CONSTANT)
    // Set when the platform (or TANDREL_REDUCED_MOTION=1) asks for reduced motion: pages and
    // sheets appear without transitions and pulsing placeholders stand still.
    Q_PROPERTY(
        bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
public:
    explicit Theme(QObject *parent = nullptr);

    ThemeMode mode() const { return m_mode; }
    void setMode(ThemeMode mode); // animates the change of brightness
    void setInitialMode(ThemeMode mode); // before the first frame: no animation
    // The mode a Theme made later starts with (the engine makes the singleton on first use).
    static void setStartMode(ThemeMode mode);
    QString modeName() const { return enumName(m_mode); }
    void setModeName(const QString &name);
    bool isDark() const;
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    WindowClass windowClass() const { return m_windowClass; }
    QString windowClassName() const { return enumName(m_windowClass); }
    bool isCompact() const { return m_windowClass == WindowClass::compact; }
    bool isWide() const { return m_windowClass == WindowClass::expanded; }

    ColorScheme scheme() const { return m_scheme; }
    AppPalette palette() const { return m_palette; }
    Dims dims() const { return current().dims; }
    static SpacingScale spacing() { return kSpacing; }
    TextTheme type() const { return current().text; }
    double buttonPaddingX() const { return current().buttonPaddingX; }
    double textButtonPaddingX() const { return current().textButtonPaddingX; }
    double chipPaddingX() const { return current().chipPaddingX; }
    double chipPaddingY() const { return current().chipPaddingY; }
    double snackBarWidth() const { return current().snackBarWidth; }
    double iconButtonSize() const { return current().iconButtonSize; }
    double navigationBarHeight() const { return current().navigationBarHeight; }
    int tooltipDelay() const { return current().tooltipDelay; }
    QString fontFamily() const { return QString::fromLatin1(kFontFamily); }
    static StateOpacities states() { return kControlStates; }
    static StateOpacities quietStates() { return kQuietStates; }
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);

    // The theme in force: brightness by mode and platform, class by window width.
    const ThemeData &current() const;

    Q_INVOKABLE TonePair avatarFor(const QString &key) const;
    Q_INVOKABLE QString windowClassFor(double width) const;
    // The font of a text style, optionally at another weight and size (-1 keeps the style's).
    Q_INVOKABLE QFont fontFor(const TextStyle &style, int weight = -1, double size = -1) const;
    // A colour with another alpha, for state layers and disabled contents.
    Q_INVOKABLE QColor alpha(const QColor &color, double alpha) const;

    // Whether the platform's own palette is dark (Qt 6.4 has no colour-scheme hint).
    static bool platformPrefersDark();
    // TANDREL_REDUCED_MOTION=1 asks for reduced motion, =0 for full motion.
    static bool platformPrefersReducedMotion();

Q_SIGNALS:
    void modeChanged();
    void brightnessChanged();
    void windowWidthChanged();
    void metricsChanged();
    void colorsChanged();
    void reducedMotionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyBrightness(bool animate);

    ThemeMode m_mode = ThemeMode::system;
    bool m_systemDark = false;
    double m_windowWidth = 1280;
    WindowClass m_windowClass = WindowClass::expanded;
    bool m_reducedMotion = false;
    ColorScheme m_scheme;
    AppPalette m_palette;
    ColorScheme m_fromScheme;
    AppPalette m_fromPalette;
    QVariantAnimation m_change;
};
