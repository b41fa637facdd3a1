// The colours components pick by meaning: tones, surfaces, gradients, avatars.
#pragma once

#include "theme/tone_pair.h"

#include <QList>
#include <QVariantList>

struct AppPalette
{
    Q_GADGET
    QML_VALUE_TYPE(appPalette)
    Q_PROPERTY(TonePair accent MEMBER accent)
    Q_PROPERTY(TonePair brand MEMBER brand)
    Q_PROPERTY(TonePair violet MEMBER violet)
    Q_PROPERTY(TonePair sky MEMBER sky)
    Q_PROPERTY(TonePair neutral MEMBER neutral)
    Q_PROPERTY(TonePair info MEMBER info)
    Q_PROPERTY(TonePair success MEMBER success)
    Q_PROPERTY(TonePair warning MEMBER warning)
    Q_PROPERTY(TonePair danger MEMBER danger)
    Q_PROPERTY(GradientPair brandGradient MEMBER brandGradient)
    Q_PROPERTY(GradientPair heroGradient MEMBER heroGradient)
    Q_PROPERTY(QColor onGradient MEMBER onGradient)
    Q_PROPERTY(QColor onGradientMuted MEMBER onGradientMuted)
    Q_PROPERTY(QColor card MEMBER card)
    Q_PROPERTY(QColor hairline MEMBER hairline)
    Q_PROPERTY(QColor raisedCard MEMBER raisedCard)
    Q_PROPERTY(QColor raisedEdge MEMBER raisedEdge)
    Q_PROPERTY(QVariantList cardShadow READ cardShadowList)
    Q_PROPERTY(QColor focusRing MEMBER focusRing)
    Q_PROPERTY(QColor stage MEMBER stage)
    Q_PROPERTY(QColor onStage MEMBER onStage)
    Q_PROPERTY(QColor star MEMBER star)
public:
    TonePair accent;
    TonePair brand;
    TonePair violet;
    TonePair sky;
    TonePair neutral;
    TonePair info;
    TonePair success;
    TonePair warning;
    TonePair danger;
    QList<TonePair> avatars; // six tones, in order
    GradientPair brandGradient; // centre left to centre right
    GradientPair heroGradient; // top left to bottom right
    QColor onGradient;
    QColor onGradientMuted;
    QColor card;
    QColor hairline;
    // Dialogs and sheets over a dimmed page: in dark mode a plain card would barely stand out
    // from the scrim, so they sit one tone lighter with a visible edge.
    QColor raisedCard;
    QColor raisedEdge;
    QList<CardShadow> cardShadow;
    QColor focusRing;
    QColor stage;
    QColor onStage;
    QColor star;

    static const AppPalette &light();
    static const AppPalette &dark();

    // One of the six avatar tones for a key (a person's id): the same key always gets the
    // same tone, in light and dark alike.
    Q_INVOKABLE TonePair avatarFor(const QString &key) const;
    static int avatarIndexFor(const QString &key);

    // The palette between two others, for the animated change of brightness.
    static AppPalette mix(const AppPalette &a, const AppPalette &b, double t);

    QVariantList cardShadowList() const;
    bool operator==(const AppPalette &other) const = default;
};
