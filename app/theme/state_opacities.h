// How strongly a clickable surface's state layer shows each state: the share of the content
// colour laid over the surface while hovered, focused by the keyboard or pressed.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

struct StateOpacities
{
    Q_GADGET
    QML_VALUE_TYPE(stateOpacities)
    Q_PROPERTY(double hover MEMBER hover)
    Q_PROPERTY(double focus MEMBER focus)
    Q_PROPERTY(double press MEMBER press)
public:
    double hover = 0;
    double focus = 0;
    double press = 0;

    bool operator==(const StateOpacities &other) const = default;
};

// Buttons, chips and icon buttons.
inline constexpr StateOpacities kControlStates { .hover = 0.08, .focus = 0.12, .press = 0.12 };
// Rows, tiles and navigation destinations, which stand on larger surfaces.
inline constexpr StateOpacities kQuietStates { .hover = 0.05, .focus = 0.05, .press = 0.10 };
