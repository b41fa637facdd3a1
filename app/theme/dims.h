// Spacing and sizes of one window class.
#pragma once

#include "theme/window_class.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Holds the layout measures of one window class as a plain aggregate that QML reads as a value
// type. of() fills the fields by position, so their order here must match the rows in its
// definition. The defaults repeat the medium row, so a default-constructed Dims equals fallback().
struct Dims
{
    Q_GADGET
    QML_VALUE_TYPE(dims)
    Q_PROPERTY(QString windowClass READ windowClassName)
    Q_PROPERTY(double pagePadding MEMBER pagePadding)
    Q_PROPERTY(double paneGap MEMBER paneGap)
    Q_PROPERTY(double gap MEMBER gap)
    Q_PROPERTY(double sectionGap MEMBER sectionGap)
    Q_PROPERTY(double cardPadding MEMBER cardPadding)
    Q_PROPERTY(double controlHeight MEMBER controlHeight)
    Q_PROPERTY(double iconSize MEMBER iconSize)
    Q_PROPERTY(double avatarSize MEMBER avatarSize)
    Q_PROPERTY(double avatarLargeSize MEMBER avatarLargeSize)
public:
    WindowClass windowClass = WindowClass::medium;
    double pagePadding = 24;
    double paneGap = 24;
    double gap = 8;
    double sectionGap = 32;
    double cardPadding = 16;
    double controlHeight = 44;
    double iconSize = 22;
    double avatarSize = 44;
    double avatarLargeSize = 72;

    static const Dims &of(WindowClass windowClass);
    // The set used where no window class is known.
    static const Dims &fallback() { return of(WindowClass::medium); }

    QString windowClassName() const { return enumName(windowClass); }
    // Compares the window class too, so two sets with equal numbers can still differ.
    bool operator==(const Dims &other) const = default;
};
