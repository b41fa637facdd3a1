// The `assets` image provider: draws a bundled SVG picture (the logo) at the size asked for.
#pragma once

#include <QQuickImageProvider>

// Drawing the SVG here, rather than through an Image's file source, keeps the first picture
// from loading every image-format plugin, which a cold start pays for.
class AssetProvider : public QQuickImageProvider
{
public:
    AssetProvider();

    // id: the picture's name without ".svg", e.g. "logo".
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The resource path of a picture, or an empty text when there is no such picture.
    static QString assetFile(const QString &name);
};
