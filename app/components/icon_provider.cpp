// The `icons` image provider: draws a bundled Material Symbols icon in one colour.
#include "components/icon_provider.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QtDebug>

IconProvider::IconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

// A slash or dot in the name gives an empty path, so "a/b/1F35B8", split at its last slash, finds
// no icon.
QString IconProvider::iconFile(const QString &name)
{
    // Names come from QML code, never from users; still, keep them to the icon folder.
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-')) return {};
    const QString path = QStringLiteral(":/qt/qml/Tandrel/components/icons/%1.svg").arg(name);
    return QFile::exists(path) ? path : QString();
}

QImage IconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype slash = id.lastIndexOf(u'/');
    const QString name = slash < 0 ? id : id.left(slash);
    const QString colorText = slash < 0 ? QString() : id.mid(slash + 1);

    QColor color(Qt::black);
    // Six digits give an opaque colour, eight take their first two as alpha. Any other length, or
    // a digit that isn't hexadecimal, leaves black.
    if (colorText.size() == 6 || colorText.size() == 8) {
        bool ok = false;
        const uint value = colorText.toUInt(&ok, 16);
        if (ok) color = colorText.size() == 6 ? QColor::fromRgb(value) : QColor::fromRgba(value);
    }

    const int w = requestedSize.width() > 0 ? requestedSize.width() : 24;
    // A missing height follows the width: 32 by 0 gives 32 by 32, and no size at all gives 24 by
    // 24.
    const int h = requestedSize.height() > 0 ? requestedSize.height() : w;
    if (size) *size = QSize(w, h);

    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before the unknown icon's early
    // return too.
    image.fill(Qt::transparent);
    const QString file = iconFile(name);
    if (file.isEmpty()) {
        qWarning("Unknown icon \"%s\"", qPrintable(name));
        return image;
    }
    QSvgRenderer renderer(file);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, w, h));
    // SourceIn keeps the alpha already drawn and replaces the colour, so the fill must come after
    // the render: the icon's shape and soft edges stay, its own colours go.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}
