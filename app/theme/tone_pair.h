// A fill colour and the text or icon colour that goes on it.
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

struct TonePair
{
    Q_GADGET
    QML_VALUE_TYPE(tonePair)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor foreground MEMBER foreground)
public:
    QColor background;
    QColor foreground;

    bool operator==(const TonePair &other) const = default;
};

// A linear gradient of two colours; its direction is the user's (the palette says which).
struct GradientPair
{
    Q_GADGET
    QML_VALUE_TYPE(gradientPair)
    Q_PROPERTY(QColor start MEMBER start)
    Q_PROPERTY(QColor end MEMBER end)
public:
    QColor start;
    QColor end;

    bool operator==(const GradientPair &other) const = default;
};

// One shadow under a card (spread 0).
struct CardShadow
{
    Q_GADGET
    QML_VALUE_TYPE(cardShadow)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(double dx MEMBER dx)
    Q_PROPERTY(double dy MEMBER dy)
    Q_PROPERTY(double blur MEMBER blur)
public:
    QColor color;
    double dx = 0;
    double dy = 0;
    double blur = 0;

    bool operator==(const CardShadow &other) const = default;
};

// Linear mix of two colours, channel by channel (t = 0 gives a, t = 1 gives b).
QColor mixColor(const QColor &a, const QColor &b, double t);
TonePair mixTone(const TonePair &a, const TonePair &b, double t);
