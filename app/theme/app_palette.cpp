// The colours components pick by meaning: tones, surfaces, gradients, avatars.
#include "theme/app_palette.h"

namespace {

// The alpha byte is ignored and the colour comes out opaque, so six-digit literals such as
// 0x3B5BFF work although their top byte is 0.
QColor rgb(QRgb value)
{
    return QColor::fromRgb(value);
}

// Keeps the top byte as alpha, so a literal here needs all eight digits: 0x0A0F172A is 0x0F172A at
// alpha 10 of 255, about 4%. A six-digit value would be fully transparent.
QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

TonePair pair(QRgb background, QRgb foreground)
{
    return { rgb(background), rgb(foreground) };
}

} // namespace

QColor mixColor(const QColor &a, const QColor &b, double t)
{
    if (t <= 0) return a;
    if (t >= 1) return b;
    const auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()),
        lerp(a.blueF(), b.blueF()), lerp(a.alphaF(), b.alphaF()));
}

TonePair mixTone(const TonePair &a, const TonePair &b, double t)
{
    return { mixColor(a.background, b.background, t), mixColor(a.foreground, b.foreground, t) };
}

// The lambda fills the palette once, on the first call; later calls return the same object, so the
// reference stays valid while the program runs.
const AppPalette &AppPalette::light()
{
    static const AppPalette palette = [] {
        AppPalette p;
        p.accent = pair(0xE6EAFF, 0x1F35B8);
        p.brand = pair(0x3B5BFF, 0xFFFFFF);
        p.violet = pair(0xF2EAFE, 0x5B21B6);
        p.sky = pair(0xDDF3FD, 0x075985);
        p.neutral = pair(0xE9ECF3, 0x3B4558);
        p.info = pair(0xE6EAFF, 0x1F35B8);
        p.success = pair(0xDCF4E6, 0x0B5A33);
        p.warning = pair(0xFFEFD2, 0x774700);
        p.danger = pair(0xFDE3E1, 0x8E1C13);
        // avatarIndexFor counts on six entries here. Their order must match the list in dark(),
        // because a key is turned into a position and not into a colour.
        p.avatars = { pair(0xE6EAFF, 0x1F35B8), pair(0xF2EAFE, 0x5B21B6), pair(0xDDF3FD, 0x075985),
            pair(0xDCF4E6, 0x0B5A33), pair(0xFFEFD2, 0x774700), pair(0xFCE4EF, 0x86204E) };
        p.brandGradient = { rgb(0x3B5BFF), rgb(0x7C3AED) };
        p.heroGradient = { rgb(0x2F4BEB), rgb(0x6A32DD) };
        p.onGradient = rgb(0xFFFFFF);
        p.onGradientMuted = rgb(0xE3E7FF);
        p.card = rgb(0xFFFFFF);
        p.hairline = rgb(0xE1E5EF);
        p.raisedCard = rgb(0xFFFFFF);
        p.raisedEdge = rgb(0xFFFFFF);
        // The shadows are the colours here that need alpha: 0x0A and 0x08 are 10 and 8 of 255, so
        // both layers are very faint.
        p.cardShadow = { { argb(0x0A0F172A), 0, 1, 2 }, { argb(0x080F172A), 0, 4, 12 } };
        p.focusRing = rgb(0x3B5BFF);
        p.stage = rgb(0x0F172A);
        p.onStage = rgb(0xE6EAF2);
        p.star = rgb(0xB45309);
        return p;
    }();
    return palette;
}

const AppPalette &AppPalette::dark()
{
    static const AppPalette palette = [] {
        AppPalette p;
        p.accent = pair(0x1D2861, 0xDCE2FF);
        p.brand = pair(0x3B5BFF, 0xFFFFFF);
        p.violet = pair(0x32205C, 0xE6D6FF);
        p.sky = pair(0x0B3A52, 0xC4ECFF);
        p.neutral = pair(0x26324A, 0xD3DAE6);
        p.info = pair(0x1D2861, 0xDCE2FF);
        p.success = pair(0x11432A, 0xB6F0CD);
        p.warning = pair(0x4A3300, 0xFFD98A);
        p.danger = pair(0x5A1712, 0xFFDAD6);
        p.avatars = { pair(0x1D2861, 0xDCE2FF), pair(0x32205C, 0xE6D6FF), pair(0x0B3A52, 0xC4ECFF),
            pair(0x11432A, 0xB6F0CD), pair(0x4A3300, 0xFFD98A), pair(0x55193A, 0xFFD6E8) };
        p.brandGradient = { rgb(0x3B5BFF), rgb(0x7C3AED) };
        p.heroGradient = { rgb(0x2A42D6), rgb(0x5A2BC4) };
        p.onGradient = rgb(0xFFFFFF);
        p.onGradientMuted = rgb(0xDCE2FF);
        p.card = rgb(0x121B30);
        p.hairline = rgb(0x243049);
        p.raisedCard = rgb(0x1B2742);
        p.raisedEdge = rgb(0x3A4867);
        // Without shadows CardOutlines has no rows, so a dark card gets no outlines from it.
        p.cardShadow = {};
        p.focusRing = rgb(0x9DAEFF);
        p.stage = rgb(0x070C18);
        p.onStage = rgb(0xE6EAF2);
        p.star = rgb(0xFFC266);
        return p;
    }();
    return palette;
}

// A polynomial hash over the UTF-16 units, cut to 31 bits at each step so that it cannot overflow
// and the index stays within 0 to 5. For "ab": 97, then 97 * 31 + 98 = 3105, and 3105 % 6 = 3. An
// empty key gives 0. Changing the formula gives existing keys other tones.
int AppPalette::avatarIndexFor(const QString &key)
{
    quint64 hash = 0;
    for (const QChar unit : key)
        hash = (hash * 31 + unit.unicode()) & 0x7fffffffU;
    return int(hash % 6);
}

TonePair AppPalette::avatarFor(const QString &key) const
{
    // A default-made palette has no avatar tones; the modulo below likewise keeps the index in
    // range for a list shorter than six.
    if (avatars.isEmpty()) return accent;
    return avatars.at(avatarIndexFor(key) % avatars.size());
}

AppPalette AppPalette::mix(const AppPalette &a, const AppPalette &b, double t)
{
    if (t <= 0) return a;
    if (t >= 1) return b;
    // Starting from b means that a field not blended below takes b's value as soon as t is above
    // 0. A new colour therefore needs its own line here, or it jumps instead of fading.
    AppPalette p = b;
    p.accent = mixTone(a.accent, b.accent, t);
    p.brand = mixTone(a.brand, b.brand, t);
    p.violet = mixTone(a.violet, b.violet, t);
    p.sky = mixTone(a.sky, b.sky, t);
    p.neutral = mixTone(a.neutral, b.neutral, t);
    p.info = mixTone(a.info, b.info, t);
    p.success = mixTone(a.success, b.success, t);
    p.warning = mixTone(a.warning, b.warning, t);
    p.danger = mixTone(a.danger, b.danger, t);
    // Blends only the positions both lists have; further tones in b stay as they are.
    for (int i = 0; i < p.avatars.size() && i < a.avatars.size(); ++i)
        p.avatars[i] = mixTone(a.avatars.at(i), b.avatars.at(i), t);
    p.brandGradient = { mixColor(a.brandGradient.start, b.brandGradient.start, t),
        mixColor(a.brandGradient.end, b.brandGradient.end, t) };
    p.heroGradient = { mixColor(a.heroGradient.start, b.heroGradient.start, t),
        mixColor(a.heroGradient.end, b.heroGradient.end, t) };
    p.onGradient = mixColor(a.onGradient, b.onGradient, t);
    p.onGradientMuted = mixColor(a.onGradientMuted, b.onGradientMuted, t);
    p.card = mixColor(a.card, b.card, t);
    p.hairline = mixColor(a.hairline, b.hairline, t);
    p.raisedCard = mixColor(a.raisedCard, b.raisedCard, t);
    p.raisedEdge = mixColor(a.raisedEdge, b.raisedEdge, t);
    // The lists can differ in length, two shadows in light and none in dark, so they are swapped
    // whole at the halfway point; t = 0.5 already takes b's.
    p.cardShadow = t < 0.5 ? a.cardShadow : b.cardShadow;
    p.focusRing = mixColor(a.focusRing, b.focusRing, t);
    p.stage = mixColor(a.stage, b.stage, t);
    p.onStage = mixColor(a.onStage, b.onStage, t);
    p.star = mixColor(a.star, b.star, t);
    return p;
}

// Wraps each shadow in a QVariant, in order, since the cardShadow property is read as a
// QVariantList.
QVariantList AppPalette::cardShadowList() const
{
    QVariantList list;
    for (const auto &shadow : cardShadow)
        list.append(QVariant::fromValue(shadow));
    return list;
}
