/*
 * Maps attention reasons to texts and palette tones and bounds a meter's fraction. The free
 * functions take the enum; the AnalyticsTexts methods take names from QML, resolve them through
 * knownReason, which warns about unknown ones, and then call the free functions.
 */
#include "format/analytics_texts.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

QString attentionText(AttentionReason reason)
{
    switch (reason) {
    case AttentionReason::inactive:
        return QStringLiteral("No session in 14 days");
    case AttentionReason::missedSession:
        return QStringLiteral("Missed a session");
    case AttentionReason::requestWaiting:
        return QStringLiteral("Request waiting 48 h+");
    case AttentionReason::neverBooked:
        return QStringLiteral("Never booked a session");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can point
    // out a reason added without a text.
    return QString();
}

TonePair attentionTone(const AppPalette &palette, AttentionReason reason)
{
    switch (reason) {
    case AttentionReason::inactive:
        return palette.warning;
    case AttentionReason::missedSession:
        return palette.danger;
    case AttentionReason::requestWaiting:
        return palette.warning;
    case AttentionReason::neverBooked:
        return palette.neutral;
    }
    return palette.neutral;
}

double meterFraction(double fraction)
{
    // Checked first because std::clamp would hand NaN back unchanged. Otherwise 1.3 gives 1 and
    // -0.2 gives 0.
    if (std::isnan(fraction)) return 0;
    return std::clamp(fraction, 0.0, 1.0);
}

std::optional<AttentionReason> AnalyticsTexts::reasonNamed(const QString &name)
{
    for (const AttentionReason reason : enumValues<AttentionReason>())
        if (enumName(reason) == name) return reason;
    return std::nullopt;
}

namespace {

std::optional<AttentionReason> knownReason(const QString &name)
{
    const auto reason = AnalyticsTexts::reasonNamed(name);
    if (!reason) qWarning("AttentionReason: unknown reason \"%s\"", qPrintable(name));
    return reason;
}

} // namespace

QString AnalyticsTexts::attentionText(const QString &reason) const
{
    const auto known = knownReason(reason);
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function.
    return known ? ::attentionText(*known) : QString();
}

TonePair AnalyticsTexts::attentionTone(const AppPalette &palette, const QString &reason) const
{
    const auto known = knownReason(reason);
    return known ? ::attentionTone(palette, *known) : palette.neutral;
}

QVariantList AnalyticsTexts::attentionPills(
    const QVariantList &reasons, const AppPalette &palette) const
{
    QVariantList pills;
    for (const QVariant &name : reasons) {
        const auto known = knownReason(name.toString());
        // The result can be shorter than the input, so positions in the two lists need not match.
        if (!known) continue;
        pills.append(QVariantMap {
            { QStringLiteral("text"), ::attentionText(*known) },
            { QStringLiteral("tone"), QVariant::fromValue(::attentionTone(palette, *known)) },
        });
    }
    return pills;
}
