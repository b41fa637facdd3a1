/*
 * Resolves a banner tone to its colours, icon and text. The methods QML calls take the tone as a
 * string, turn it into the enum through toneOf, and pass that to the free functions or to
 * enumText.
 */
#include "components/state_views.h"

TonePair bannerTonePair(BannerTone tone, const AppPalette &palette)
{
    switch (tone) {
    case BannerTone::info:
        return palette.info;
    case BannerTone::success:
        return palette.success;
    case BannerTone::warning:
        return palette.warning;
    case BannerTone::danger:
        return palette.danger;
    }
    // Reached only by a value outside the four enumerators. The switch has no default, so compiler
    // warnings can point to a tone added without a case.
    return palette.info;
}

QString bannerToneIcon(BannerTone tone)
{
    switch (tone) {
    case BannerTone::info:
        return QStringLiteral("info");
    case BannerTone::success:
        return QStringLiteral("check_circle");
    case BannerTone::warning:
        return QStringLiteral("schedule");
    case BannerTone::danger:
        return QStringLiteral("error");
    }
    return QStringLiteral("info");
}

BannerTone StateViews::toneOf(const QString &name)
{
    // Matching is case-sensitive: "Warning" finds no entry and ends as info, with a warning in the
    // log.
    for (const BannerTone tone : enumValues<BannerTone>())
        if (enumName(tone) == name) return tone;
    qWarning("InlineBanner: unknown tone \"%s\"", qPrintable(name));
    return BannerTone::info;
}

TonePair StateViews::toneColors(const QString &tone, const AppPalette &palette) const
{
    return bannerTonePair(toneOf(tone), palette);
}

QString StateViews::toneIcon(const QString &tone) const
{
    return bannerToneIcon(toneOf(tone));
}

QString StateViews::toneText(const QString &tone) const
{
    return enumText(toneOf(tone));
}
