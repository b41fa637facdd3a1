// The fixed steps of space between items in rows and columns (`spacing:` in QML). Page
// padding, pane gaps and card padding follow the window class instead (Dims).
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

struct SpacingScale
{
    Q_GADGET
    QML_VALUE_TYPE(spacingScale)
    // A label and its second line.
    Q_PROPERTY(double hairline MEMBER hairline CONSTANT)
    Q_PROPERTY(double tight MEMBER tight CONSTANT)
    Q_PROPERTY(double compact MEMBER compact CONSTANT)
    Q_PROPERTY(double small MEMBER small CONSTANT)
    Q_PROPERTY(double medium MEMBER medium CONSTANT)
    Q_PROPERTY(double large MEMBER large CONSTANT)
    Q_PROPERTY(double wide MEMBER wide CONSTANT)
    // Between a page's sections.
    Q_PROPERTY(double section MEMBER section CONSTANT)
public:
    double hairline = 2;
    double tight = 4;
    double compact = 6;
    double small = 8;
    double medium = 12;
    double large = 16;
    double wide = 24;
    double section = 32;

    bool operator==(const SpacingScale &other) const = default;
};

inline constexpr SpacingScale kSpacing {};
