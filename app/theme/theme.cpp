// The QML singleton `Theme`: the built theme for the current brightness and window class.
#include "theme/theme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace {

// Keeps the state behind the QML theme: mode, platform brightness, window class and the colours on
// show. Metrics are looked up through current() at each read, while scheme and palette are stored
// copies, because a brightness change blends them step by step. The mode setters and the
// palette-change event compare isDark() before and after, and call applyBrightness() only when the
// outcome differs. setStartMode() has to run before a Theme is constructed to affect it.
ThemeMode g_startMode = ThemeMode::system;

} // namespace

void Theme::setStartMode(ThemeMode mode)
{
    g_startMode = mode;
}

Theme::Theme(QObject *parent)
    : QObject(parent)
    , m_mode(g_startMode)
{
    m_systemDark = platformPrefersDark();
    m_reducedMotion = platformPrefersReducedMotion();
    // current() depends on m_mode and m_systemDark, so the colours are read after both are set.
    m_scheme = current().scheme;
    m_palette = current().palette;
    m_change.setDuration(200);
    m_change.setStartValue(0.0);
    m_change.setEndValue(1.0);
    m_change.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double t = value.toDouble();
        m_scheme = ColorScheme::mix(m_fromScheme, current().scheme, t);
        m_palette = AppPalette::mix(m_fromPalette, current().palette, t);
        Q_EMIT colorsChanged();
    });
    if (QGuiApplication *app = guiApplication()) app->installEventFilter(this);
}

bool Theme::isDark() const
{
    switch (m_mode) {
    case ThemeMode::light:
        return false;
    case ThemeMode::dark:
        return true;
    case ThemeMode::system:
        break;
    }
    return m_systemDark;
}

void Theme::setMode(ThemeMode mode)
{
    if (mode == m_mode) return;
    const bool wasDark = isDark();
    m_mode = mode;
    Q_EMIT modeChanged();
    // Going from system to dark on a dark platform changes the mode but not the brightness, so no
    // colour change is started.
    if (isDark() != wasDark) applyBrightness(true);
}

void Theme::setModeName(const QString &name)
{
    if (const auto mode = tryParseEnum<ThemeMode>(name))
        setMode(*mode);
    else
        qWarning("Unknown theme mode \"%s\"", qPrintable(name));
}

void Theme::setInitialMode(ThemeMode mode)
{
    if (mode == m_mode) return;
    const bool wasDark = isDark();
    m_mode = mode;
    Q_EMIT modeChanged();
    if (isDark() != wasDark) applyBrightness(false);
}

void Theme::setWindowWidth(double width)
{
    // NaN never equals itself, so without the second test a repeated NaN would emit the signal
    // each time.
    if (width == m_windowWidth || (std::isnan(width) && std::isnan(m_windowWidth))) return;
    m_windowWidth = width;
    Q_EMIT windowWidthChanged();
    const WindowClass next = windowClassOf(width);
    if (next != m_windowClass) {
        m_windowClass = next;
        Q_EMIT metricsChanged();
    }
}

void Theme::setReducedMotion(bool reduced)
{
    if (reduced == m_reducedMotion) return;
    m_reducedMotion = reduced;
    Q_EMIT reducedMotionChanged();
}

const ThemeData &Theme::current() const
{
    return AppTheme::build(isDark() ? Brightness::dark : Brightness::light, m_windowClass);
}

void Theme::applyBrightness(bool animate)
{
    Q_EMIT brightnessChanged();
    // Stopped even when the new change is not animated, or a running blend would go on overwriting
    // the final colours.
    m_change.stop();
    if (!animate || m_reducedMotion) {
        m_scheme = current().scheme;
        m_palette = current().palette;
        Q_EMIT colorsChanged();
        return;
    }
    // Starting from the colours on show, not from a finished theme, lets a second switch halfway
    // through turn back without a jump.
    m_fromScheme = m_scheme;
    m_fromPalette = m_palette;
    m_change.start();
}

bool Theme::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == guiApplication() && event->type() == QEvent::ApplicationPaletteChange) {
        const bool dark = platformPrefersDark();
        if (dark != m_systemDark) {
            const bool wasDark = isDark();
            // In light or dark mode the new value is only remembered; it takes effect on a return
            // to system.
            m_systemDark = dark;
            if (isDark() != wasDark) applyBrightness(true);
        }
    }
    return QObject::eventFilter(watched, event);
}

TonePair Theme::avatarFor(const QString &key) const
{
    return m_palette.avatarFor(key);
}

QString Theme::windowClassFor(double width) const
{
    return enumName(windowClassOf(width));
}

QFont Theme::fontFor(const TextStyle &style, int weight, double size) const
{
    TextStyle adjusted = style;
    if (weight > 0) adjusted.weight = weight;
    if (size > 0) adjusted.size = size;
    return adjusted.font();
}

QColor Theme::alpha(const QColor &color, double alpha) const
{
    QColor c = color;
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

bool Theme::platformPrefersDark()
{
    if (!guiApplication()) return false;
    const QPalette palette = QGuiApplication::palette();
    // Text lighter than its window background means a dark palette; equal lightness counts as
    // light.
    return palette.color(QPalette::Window).lightness()
        < palette.color(QPalette::WindowText).lightness();
}

bool Theme::platformPrefersReducedMotion()
{
    const QByteArray value = qgetenv("TANDREL_REDUCED_MOTION");
    // An unset or empty variable and exactly "0" mean full motion; any other text, even "false",
    // asks for reduced motion.
    return !value.isEmpty() && value != "0";
}
