// What the analytics components show: why a mentee needs attention (the label and tone of
// each reason, the pills of a list of reasons) and how full a meter is; for QML as the
// `AnalyticsTexts` singleton.
#pragma once

#include "enums.h"
#include "theme/app_palette.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// "No session in 14 days", "Missed a session", "Request waiting 48 h+", "Never booked a session".
QString attentionText(AttentionReason reason);
// Missed: danger; inactive and request waiting: warning; never booked: neutral.
TonePair attentionTone(const AppPalette &palette, AttentionReason reason);
// The filled share of a meter: the fraction within 0..1, and 0 for one that is not a number.
double meterFraction(double fraction);

// Hours, rates and "how long ago" are `Format.hoursText`, `Format.rateText` and
// `Format.agoText` (display_texts.h); this singleton adds the attention reasons.
class AnalyticsTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Reasons by their declared names ("inactive", "missedSession", "requestWaiting",
    // "neverBooked"). An unknown name is a programming error: warned about, empty text.
    Q_INVOKABLE QString attentionText(const QString &reason) const;
    // An unknown name is warned about and gets the neutral tone.
    Q_INVOKABLE TonePair attentionTone(const AppPalette &palette, const QString &reason) const;
    // One {text, tone} per reason, in list order; unknown names are warned about and left out.
    Q_INVOKABLE QVariantList attentionPills(
        const QVariantList &reasons, const AppPalette &palette) const;

    Q_INVOKABLE double meterFraction(double fraction) const { return ::meterFraction(fraction); }

    // The reason of a declared name, or none.
    static std::optional<AttentionReason> reasonNamed(const QString &name);
};
