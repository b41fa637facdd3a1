#include "flat_scene.h"

#include "support/visible_scene.h"

#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <cmath>

namespace {

QString colour(const QColor &color)
{
    return u'"' + color.name(QColor::HexArgb) + u'"';
}

// The scene's items as QML, each line indented by `indent` levels.
QString qml(const QList<SceneNode> &nodes, int indent)
{
    QString out;
    const QString pad(indent * 4, u' ');
    for (const SceneNode &node : nodes) {
        out += pad + node.type + QStringLiteral(" {\n");
        out += pad + QStringLiteral("    ") + node.head.join(QStringLiteral("; ")) + u'\n';
        for (const QString &line : node.lines)
            out += pad + QStringLiteral("    ") + line + u'\n';
        out += qml(node.children, indent + 1);
        out += pad + QStringLiteral("}\n");
    }
    return out;
}

bool writeFile(const QString &path, const QString &text, QString *error)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0)
        return true;
    if (error) *error = QStringLiteral("cannot write ") + path;
    return false;
}

} // namespace

std::optional<FlatScene> writeFlatScene(
    QQuickWindow *window, const QString &directory, QString *error)
{
    QDir dir(directory);
    if (!dir.mkpath(QStringLiteral("."))) {
        if (error) *error = QStringLiteral("cannot make ") + directory;
        return std::nullopt;
    }
    const VisibleScene visible = captureVisibleScene(window, dir.absolutePath());
    if (!visible.error.isEmpty()) {
        if (error) *error = visible.error;
        return std::nullopt;
    }
    const QString body = qml(visible.nodes, 1);
    FlatScene scene;
    scene.size = window->size();
    scene.windowColor = window->color();
    scene.counts = visible.counts;
    const QString size = QStringLiteral("    width: ") + QString::number(scene.size.width())
        + QStringLiteral("; height: ") + QString::number(scene.size.height()) + u'\n';
    const QString head = QStringLiteral("// The visible items of a settled page, flat and static.\n"
                                        "import QtQuick\n\n");
    scene.pagePath = dir.filePath(QStringLiteral("page.qml"));
    scene.windowPath = dir.filePath(QStringLiteral("window.qml"));
    if (!writeFile(scene.pagePath,
            head + QStringLiteral("Item {\n") + size + body + QStringLiteral("}\n"), error))
        return std::nullopt;
    if (!writeFile(scene.windowPath,
            head + QStringLiteral("Window {\n    visible: true\n") + size
                + QStringLiteral("    color: ") + colour(scene.windowColor) + u'\n' + body
                + QStringLiteral("}\n"),
            error))
        return std::nullopt;
    return scene;
}

double differingPixelShare(const QImage &a, const QImage &b, int tolerance)
{
    if (a.size() != b.size() || a.isNull()) return 1;
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            if (std::abs(qRed(l[x]) - qRed(r[x])) > tolerance
                || std::abs(qGreen(l[x]) - qGreen(r[x])) > tolerance
                || std::abs(qBlue(l[x]) - qBlue(r[x])) > tolerance)
                ++differing;
    }
    return double(differing) / (double(left.width()) * left.height());
}
