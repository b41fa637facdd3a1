// The `icons` image provider: draws a bundled Material Symbols icon in one colour.
#pragma once

#include <QQuickImageProvider>

class IconProvider : public QQuickImageProvider
{
public:
    IconProvider();

    // id: "<name>" or "<name>-fill", then "/" and the colour as 6 or 8 hexadecimal digits
    // (RRGGBB or AARRGGBB), e.g. "home-fill/1F35B8".
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The resource path of an icon's file, or an empty text when there is no such icon.
    static QString iconFile(const QString &name);
};
