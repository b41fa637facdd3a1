/*
 * Turns a picture name into a drawn image: the name becomes a resource path, an SVG renderer loads
 * it, and the renderer paints onto a transparent image of the wanted size. An unknown name gives a
 * blank image and a warning.
 */
#include "components/asset_provider.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

AssetProvider::AssetProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QString AssetProvider::assetFile(const QString &name)
{
    // Slashes and dots are refused, so a name can't lead out of the assets folder.
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-')) return {};
    const QString path = QStringLiteral(":/qt/qml/Tandrel/components/assets/%1.svg").arg(name);
    return QFile::exists(path) ? path : QString();
}

QImage AssetProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QString file = assetFile(id);
    QSvgRenderer renderer;
    if (!file.isEmpty()) renderer.load(file);
    const QSize natural = renderer.isValid() ? renderer.defaultSize() : QSize(24, 24);
    QSize out = requestedSize;
    // A side of zero or less counts as not given and copies the other: 48 by 0 becomes 48 by 48,
    // whatever the picture's proportions.
    if (out.width() <= 0 && out.height() <= 0)
        out = natural;
    else if (out.width() <= 0)
        out.setWidth(out.height());
    else if (out.height() <= 0)
        out.setHeight(out.width());
    if (size) *size = out;

    QImage image(out, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!renderer.isValid()) {
        qWarning("Unknown picture \"%s\"", qPrintable(id));
        return image;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), out));
    return image;
}
