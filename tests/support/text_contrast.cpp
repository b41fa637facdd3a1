/*
 * Finds texts whose colour is too close to what lies behind them in a rendered window. The window
 * is grabbed into an image once per pass, and each shown text is judged from two sources: its own
 * colour, blended by its opacity, and the commonest colour on a ring of pixels around its box. The
 * colour helpers keep no state; textFaults() strings them together, and the two entry points
 * supply the frame and its scale. The pass over both brightnesses changes the shared theme, so it
 * settles after each switch and puts the mode back last.
 */
#include "support/text_contrast.h"

#include "support/control_edges.h"
#include "support/painted_text.h"
#include "theme/theme.h"

#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>

namespace text_contrast {
namespace {

double channel(double value)
{
    // Undoes the sRGB curve, as luminance adds up linear light: a value of 0.5 comes out near
    // 0.214.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

bool disabled(const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem())
        if (!p->isEnabled()) return true;
    return false;
}

qreal drawnOpacity(const QQuickItem *item)
{
    // opacity() is the item's own value, so the factors up the tree are multiplied: 0.5 within a
    // parent of 0.5 draws at 0.25.
    qreal opacity = 1;
    for (const QQuickItem *p = item; p; p = p->parentItem())
        opacity *= p->opacity();
    return opacity;
}

// The colour most of the pixels just around the text's box have: what the text stands on
// (one pixel out, so that a count on a small badge is read against the badge).
QColor backgroundAround(const QImage &frame, const QRectF &box, qreal scale)
{
    // Frame pixels are the box times the scale, rounded outwards, then cut to the frame so that no
    // pixel outside it is read.
    const QRect r
        = QRectF(box.x() * scale, box.y() * scale, box.width() * scale, box.height() * scale)
              .toAlignedRect()
              .adjusted(-1, -1, 1, 1)
        & frame.rect();
    return commonestOnEdge(frame, r, 0, 1);
}

bool large(const QQuickItem *item)
{
    const QFont font = item->property("font").value<QFont>();
    // Points become pixels at 96 to the inch, so 14 pt bold is 18.67 px and just counts as large.
    const qreal px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4 / 3;
    return px >= 24 - 0.01 || (px >= 18.66 && font.weight() >= QFont::Bold);
}

} // namespace

QColor commonestOnEdge(const QImage &frame, const QRect &rect, int cutX, int cutY)
{
    QHash<QRgb, int> counts;
    const auto count = [&](int x, int y) { ++counts[frame.pixel(x, y) | 0xFF000000u]; };
    // With cutX 0 and cutY 1 the rows take the corners and the columns skip them; an empty
    // rectangle counts nothing and gives white.
    for (int x = rect.left() + cutX; x <= rect.right() - cutX; ++x) {
        count(x, rect.top());
        count(x, rect.bottom());
    }
    for (int y = rect.top() + cutY; y <= rect.bottom() - cutY; ++y) {
        count(rect.left(), y);
        count(rect.right(), y);
    }
    QRgb most = 0xFFFFFFFFu;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    return QColor::fromRgb(most);
}

QColor over(const QColor &top, qreal alpha, const QColor &below)
{
    const auto mix = [alpha](double a, double b) { return a * alpha + b * (1 - alpha); };
    return QColor::fromRgbF(float(mix(top.redF(), below.redF())),
        float(mix(top.greenF(), below.greenF())), float(mix(top.blueF(), below.blueF())));
}

double luminance(const QColor &color)
{
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
        + 0.0722 * channel(color.blueF());
}

double ratio(const QColor &a, const QColor &b)
{
    // The lighter one goes on top, so the order of the arguments does not matter: black and white
    // give 1.05 / 0.05 = 21.
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

QStringList textFaults(const QImage &frame, qreal scale, QQuickItem *root)
{
    QStringList found;
    for (const PaintedText &text : painted_text::shownTexts(root)) {
        if (disabled(text.item)) continue;
        const QColor colour = text.item->property("color").value<QColor>();
        const qreal alpha = colour.alphaF() * drawnOpacity(text.item);
        const QColor beneath = backgroundAround(frame, text.shown, scale);
        const QColor drawn = over(colour, alpha, beneath);
        const double least = large(text.item) ? 3.0 : 4.5;
        const double r = ratio(drawn, beneath);
        if (r + 1e-6 >= least) continue;
        found.append(QStringLiteral("\"%1\" (%2 on %3) stands out %4 : 1, less than %5 : 1")
                         .arg(text.text.left(60).replace(u'\n', u' '), drawn.name(), beneath.name())
                         .arg(r, 0, 'f', 2)
                         .arg(least, 0, 'f', 1));
    }
    return found;
}

} // namespace

QStringList faults(QQuickWindow *window, QQuickItem *root)
{
    const QImage frame = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    return textFaults(frame, frame.width() / qMax<qreal>(1, window->width()), root);
}

QStringList faultsLightAndDark(
    QQuickWindow *window, QQuickItem *root, Theme *theme, const std::function<void()> &settle)
{
    const QString mode = theme->modeName();
    QStringList found;
    for (const bool dark : { theme->isDark(), !theme->isDark() }) {
        // The first turn keeps the mode it finds; both values were read before the loop, so
        // switching does not disturb the second.
        if (dark != theme->isDark()) {
            theme->setModeName(dark ? QStringLiteral("dark") : QStringLiteral("light"));
            settle();
        }
        // One frame for the texts and the controls' edges.
        const QImage frame = window->grabWindow().convertToFormat(QImage::Format_RGB32);
        const qreal scale = frame.width() / qMax<qreal>(1, window->width());
        QStringList shortfalls = textFaults(frame, scale, root);
        shortfalls += control_edges::contrastFaults(frame, scale, root, theme->palette().focusRing);
        for (const QString &fault : std::as_const(shortfalls))
            found.append((dark ? QStringLiteral("dark: ") : QStringLiteral("light: ")) + fault);
    }
    if (theme->modeName() != mode) {
        theme->setModeName(mode);
        settle();
    }
    return found;
}

} // namespace text_contrast
