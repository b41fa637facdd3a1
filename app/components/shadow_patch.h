// A card's soft shadows drawn once as a small picture that stretches around a card of any
// size: the corners keep their size and the middle of each edge stretches.
#pragma once

#include "theme/tone_pair.h"

#include <QImage>
#include <QList>
#include <QMargins>
#include <QSizeF>
#include <QString>

struct ShadowPatch
{
    // In device pixels, its device pixel ratio set.
    QImage image;
    // The card the picture was drawn around, in logical pixels from (reach.left, reach.top).
    QSizeF card;
    // How far past each of the card's edges the shadows reach.
    QMargins reach;
    // How far in from each of the card's edges the corners' curves reach: the part of an
    // edge that keeps its size. Half the card's side when the picture was drawn for one card.
    double insetX = 0;
    double insetY = 0;
    // Whether anything shows past each edge of an opaque card (left, top, right, bottom).
    bool edgeShows[4] = { true, true, true, true };
};

// Three widening, fading outlines for each of `shadows`, around a card with corners of
// `radius`. `exact` draws them around a card of that size instead, for a card too small to
// stretch the common picture.
ShadowPatch drawShadowPatch(
    const QList<CardShadow> &shadows, double radius, double dpr, QSizeF exact = {});

// The smallest card the common picture stretches around.
QSizeF smallestStretchedCard(const QList<CardShadow> &shadows, double radius);

// A name for the picture that `drawShadowPatch` draws from the same values.
QString shadowPatchKey(
    const QList<CardShadow> &shadows, double radius, double dpr, QSizeF exact = {});
