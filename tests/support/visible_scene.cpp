/*
 * Writes down what a Qt Quick window shows as a list of QML-like nodes and finds the first
 * difference between two such lists. Walker goes down the item tree in paint order, carrying the
 * opacity, clip and origin gathered so far, and dissolves the nesting: nodes lie flat in one list,
 * except below items that clip. Rectangles and texts become property lines; other drawing becomes
 * an Image, whose picture is saved in a directory or, without one, stands as a key, a digest or a
 * name. Counts, the error and the saved file names build up in the Walker during one capture.
 */
#include "support/visible_scene.h"

#include "support/item_tree.h"

#include "components/soft_shadow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFont>
#include <QHash>
#include <QJSValue>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPainter>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString number(double value)
{
    // Values within 1e-9 of a whole number lose their decimals, and the rest keep 12 significant
    // digits, so rounding noise does not show as a difference: 0.1 + 0.2 is written 0.3.
    if (std::abs(value - std::round(value)) < 1e-9)
        return QString::number(qint64(std::round(value)));
    return QString::number(value, 'g', 12);
}

QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QString colour(const QColor &color)
{
    // The alpha comes first and is kept, so black at half opacity is "#80000000".
    return u'"' + color.name(QColor::HexArgb) + u'"';
}

// An enumeration property as QML names it ("Text.AlignVCenter"), so that the scene never
// depends on the numbers behind the names.
QString enumOf(const QObject *object, const char *name, const char *type)
{
    const QMetaObject *meta = object->metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty(name));
    const int value = property.read(object).toInt();
    // A property that is no enumeration, or a value without a key of its own, is written as the
    // plain number.
    const char *key = property.isEnumType() ? property.enumerator().valueToKey(value) : nullptr;
    if (!key) return QString::number(value);
    return QString::fromLatin1(type) + u'.' + QString::fromLatin1(key);
}

template<typename Enum> QString fontEnum(Enum value)
{
    // A QFont's settings are C++ values and not properties of an object, so the name comes from
    // the enumeration's own meta data, where enumOf() asks the property.
    return QStringLiteral("Font.")
        + QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(int(value)));
}

int intOf(const QObject *object, const char *name)
{
    // A property the object does not have reads as 0, here and in realOf(), so callers may ask
    // without checking first.
    return object->property(name).toInt();
}

double realOf(const QObject *object, const char *name)
{
    return object->property(name).toDouble();
}

// Serves one capture: nodes() starts the walk, visit() goes through the tree and own() writes a
// single item. Counts, error and file names are not reset between walks.
class Walker
{
public:
    Walker(QQuickWindow *window, const QString &imageDirectory,
        const std::function<bool(const QQuickItem *)> &leftOut)
        : m_window(window)
        , m_engine(qmlEngine(window->contentItem()))
        , m_files(!imageDirectory.isEmpty())
        , m_directory(imageDirectory)
        , m_leftOut(leftOut)
    {
        // The window's content item may belong to no QML engine; the first child that has one then
        // supplies it. With none found, m_engine stays null and providedImage() gives up.
        if (!m_engine) {
            const auto children = window->contentItem()->childItems();
            for (const QQuickItem *child : children)
                if ((m_engine = qmlEngine(child))) break;
        }
    }

    // The scene below `root`.
    QList<SceneNode> nodes(QQuickItem *root)
    {
        // The root itself is not written and its own opacity is not counted: its children start at
        // full opacity, with the whole window as clip and the window's corner as origin.
        QList<SceneNode> out;
        const QRectF all(QPointF(0, 0), QSizeF(m_window->size()));
        const auto children = paintOrder(root);
        for (QQuickItem *child : children)
            visit(child, 1.0, all, QPointF(0, 0), QString(), out);
        return out;
    }

    SceneCounts counts;
    // The last failed write. The walk goes on after it, without the picture that could not be
    // saved.
    QString error;

private:
    // One item and what it holds: its own drawing between the children below it and the rest.
    void visit(QQuickItem *item, double parentOpacity, QRectF clip, QPointF origin,
        const QString &parentPath, QList<SceneNode> &out)
    {
        // Each of these returns drops the item together with everything below it, as the children
        // are reached only from here.
        if (!item->isVisible()) return;
        if (m_leftOut && m_leftOut(item)) return;
        // Flat nodes have no parent to fade them, so each carries the product of the opacities
        // above it: 0.5 within 0.8 is written as 0.4.
        const double opacity = parentOpacity * item->opacity();
        if (opacity <= 0.001) return;
        const QRectF sceneRect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QString path = parentPath.isEmpty() ? nameOf(item) : parentPath + u'/' + nameOf(item);

        // Below a clipping item the nodes are gathered apart, to be wrapped in one holder at the
        // end; otherwise they go straight into the caller's list.
        QList<SceneNode> group;
        QList<SceneNode> &into = item->clip() ? group : out;
        QPointF innerOrigin = origin;
        if (item->clip()) {
            // The clip is kept in scene coordinates and only ever shrinks on the way down. An item
            // at 80 to 120 in a window 100 wide leaves 80 to 100 for its children; when nothing is
            // left, the whole branch is out of view.
            const QRectF inside = clip.intersected(sceneRect);
            if (inside.isEmpty()) return;
            clip = inside;
            // What lies in the holder is placed from the holder's corner: a child at scene x 130
            // in a clipping item at 100 gets x: 30.
            innerOrigin = sceneRect.topLeft();
        }

        const auto children = paintOrder(item);
        // Both loops share this iterator. Children with a negative z go before the item's own
        // drawing and the rest after it, which needs paintOrder() to give the negative ones first.
        auto child = children.cbegin();
        for (; child != children.cend() && (*child)->z() < 0; ++child)
            visit(*child, opacity, clip, innerOrigin, path, into);
        bool ownsChildren = false;
        const auto *shadow = qobject_cast<const SoftShadow *>(item);
        // Without files a shadow takes the branch below like any other item, and gives one node at
        // most.
        if (shadow && m_files) {
            // Written as it draws: parts of one small picture, most of them past its edges.
            for (SceneNode &piece : shadowPieces(shadow, opacity, clip, innerOrigin)) {
                piece.path = path;
                into.append(std::move(piece));
            }
        } else if (auto drawn = own(item, opacity, clip, innerOrigin, &ownsChildren)) {
            drawn->path = path;
            drawn->item = item;
            into.append(std::move(*drawn));
        }
        // A grabbed picture already shows the children, and visiting them as well would draw them
        // twice.
        if (!ownsChildren)
            for (; child != children.cend(); ++child)
                visit(*child, opacity, clip, innerOrigin, path, into);

        // A clipping item with nothing drawn inside it leaves no empty holder behind, and is not
        // counted as a group.
        if (!item->clip() || group.isEmpty()) return;
        ++counts.clipGroups;
        SceneNode holder;
        holder.type = QStringLiteral("Item");
        holder.path = path;
        holder.item = item;
        // The holder sits in the outer list, so it is placed from the outer origin and not from
        // its own corner, which innerOrigin holds.
        holder.head = { QStringLiteral("x: ") + number(sceneRect.x() - origin.x()),
            QStringLiteral("y: ") + number(sceneRect.y() - origin.y()),
            QStringLiteral("width: ") + number(item->width()),
            QStringLiteral("height: ") + number(item->height()), QStringLiteral("clip: true") };
        holder.children = std::move(group);
        out.append(std::move(holder));
    }

    // What the item itself draws, as one flat item; none when it draws nothing (in view).
    std::optional<SceneNode> own(
        QQuickItem *item, double opacity, const QRectF &clip, QPointF origin, bool *ownsChildren)
    {
        // Plain containers do not have this flag. They give no node of their own, but visit()
        // still goes on to their children.
        if (!item->flags().testFlag(QQuickItem::ItemHasContents)) return std::nullopt;
        // A text without a size can still draw, as Text paints past its box unless it clips; the
        // other kinds need an area.
        if (item->width() <= 0 || item->height() <= 0) {
            if (!item->inherits("QQuickText")) return std::nullopt;
        }
        QRectF reach = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) {
            // The larger of box and content counts as the text's reach: a box 50 wide with a
            // contentWidth of 120 reaches 120, so a text that only overflows into view is kept.
            const QRectF content(0, 0, std::max(item->width(), realOf(item, "contentWidth")),
                std::max(item->height(), realOf(item, "contentHeight")));
            reach = item->mapRectToScene(content);
        }
        if (!reach.intersects(clip)) return std::nullopt;

        SceneNode node;
        QStringList &lines = node.lines;
        // Kinds are told apart by class name, because Qt keeps these classes in private headers.
        // inherits() also matches types built on them in QML.
        if (item->inherits("QQuickRectangle")) {
            if (!rectangle(item, lines)) return std::nullopt;
            node.type = QStringLiteral("Rectangle");
            ++counts.rectangles;
        } else if (item->inherits("QQuickText")) {
            if (!text(item, lines)) return std::nullopt;
            node.type = QStringLiteral("Text");
            ++counts.texts;
        } else if (item->inherits("QQuickTextInput")) {
            if (!textInput(item, lines)) return std::nullopt;
            node.type = QStringLiteral("TextInput");
            ++counts.texts;
        } else if (item->inherits("QQuickTextEdit")) {
            if (!textEdit(item, lines)) return std::nullopt;
            node.type = QStringLiteral("TextEdit");
            ++counts.texts;
        } else {
            // The cheaper ways come first: the image provider asked again, then the item's own
            // paint(), and last a grab, which has to wait for the window to render.
            QString file = item->inherits("QQuickImage") ? providedImage(item) : QString();
            if (file.isEmpty())
                if (auto *painted = qobject_cast<QQuickPaintedItem *>(item))
                    file = paintedImage(painted);
            if (file.isEmpty()) {
                if (m_files) {
                    file = grabbedImage(item);
                    // When the grab fails, ownsChildren is still false, so visit() goes on to
                    // write the children one by one.
                    if (file.isEmpty()) return std::nullopt;
                    // The grab holds the item's children too.
                    *ownsChildren = true;
                } else {
                    // Named by its kind: a grab of each would cost more than the scene.
                    file = QStringLiteral("drawn:") + nameOf(item);
                }
                ++counts.grabbed;
            }
            node.type = QStringLiteral("Image");
            lines << QStringLiteral("source: ") + quoted(file);
            if (item->inherits("QQuickImage")) {
                lines << QStringLiteral("fillMode: ") + enumOf(item, "fillMode", "Image")
                      << QStringLiteral("horizontalAlignment: ")
                        + enumOf(item, "horizontalAlignment", "Image")
                      << QStringLiteral("verticalAlignment: ")
                        + enumOf(item, "verticalAlignment", "Image");
                // From here on, settings are written only where they differ from QML's defaults,
                // which keeps the nodes short.
                if (item->property("mirror").toBool()) lines << QStringLiteral("mirror: true");
                if (item->property("mipmap").toBool()) lines << QStringLiteral("mipmap: true");
            }
            if (!item->smooth()) lines << QStringLiteral("smooth: false");
            ++counts.images;
        }
        ++counts.drawn;

        // x and y come from the scene, while width and height stay the item's own, so scaling
        // needs a line of its own. An item 100 wide that covers 150 in the scene gets width: 100
        // and scale: 1.5, grown from the top left corner that x and y name.
        const QRectF sceneRect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        node.head = { QStringLiteral("x: ") + number(sceneRect.x() - origin.x()),
            QStringLiteral("y: ") + number(sceneRect.y() - origin.y()),
            QStringLiteral("width: ") + number(item->width()),
            QStringLiteral("height: ") + number(item->height()) };
        // A text may come this far with no width, and the division needs one.
        if (item->width() > 0) {
            const double scale = sceneRect.width() / item->width();
            if (std::abs(scale - 1) > 1e-6)
                node.head << QStringLiteral("scale: ") + number(scale)
                          << QStringLiteral("transformOrigin: Item.TopLeft");
        }
        // Products this close to 1 count as opaque, so a tiny rounding loss adds no line.
        if (opacity < 0.999) node.head << QStringLiteral("opacity: ") + number(opacity);
        // Qt Quick smooths rounded rectangles by default, so only one with smoothing turned off
        // needs the line.
        if (node.type == u"Rectangle" && !item->antialiasing() && realOf(item, "radius") > 0)
            node.head << QStringLiteral("antialiasing: false");
        return node;
    }

    // A card's shadows as the parts of their picture the item draws, each an Image of its
    // stretch of the picture, where the item draws it.
    QList<SceneNode> shadowPieces(
        const SoftShadow *shadow, double opacity, const QRectF &clip, QPointF origin)
    {
        QList<SceneNode> out;
        if (shadow->drawsNothing()) return out;
        const double dpr = m_window->effectiveDevicePixelRatio();
        const ShadowPatch patch = shadow->patch(dpr);
        // The key is made from patchKey() at this pixel ratio, so shadows with equal keys share
        // one file.
        const QString file = saved(patch.image, QStringLiteral("shadow:") + shadow->patchKey(dpr));
        if (file.isEmpty()) return out;
        for (const ShadowPiece &piece : shadow->pieces(patch)) {
            const QRectF sceneRect = shadow->mapRectToScene(piece.target);
            // Pieces are tested against the clip one by one, so a shadow partly in view leaves out
            // the parts that are not.
            if (!sceneRect.intersects(clip)) continue;
            SceneNode node;
            node.type = QStringLiteral("Image");
            node.item = shadow;
            // Unlike in own(), the size is the one in the scene, so any scaling is already in it
            // and no scale line is needed.
            node.head = { QStringLiteral("x: ") + number(sceneRect.x() - origin.x()),
                QStringLiteral("y: ") + number(sceneRect.y() - origin.y()),
                QStringLiteral("width: ") + number(sceneRect.width()),
                QStringLiteral("height: ") + number(sceneRect.height()) };
            if (opacity < 0.999) node.head << QStringLiteral("opacity: ") + number(opacity);
            // sourceClipRect counts in pixels of the picture, so the piece's stretch is multiplied
            // by the pixel ratio: at 2, a stretch at 10 and 20 wide becomes 20 and 40.
            const QRectF source(piece.source.topLeft() * dpr, piece.source.size() * dpr);
            node.lines << QStringLiteral("source: ") + quoted(file)
                       << QStringLiteral("sourceClipRect: Qt.rect(%1, %2, %3, %4)")
                              .arg(number(source.x()), number(source.y()), number(source.width()),
                                  number(source.height()));
            out.append(std::move(node));
            ++counts.images;
            ++counts.drawn;
        }
        return out;
    }

    // The item's name in a path: its object name, else its type.
    static QString nameOf(const QQuickItem *item)
    {
        if (!item->objectName().isEmpty()) return item->objectName();
        // QML's generated class names end in a number that can change from run to run, so
        // everything from "_QML" on is cut to keep paths comparable: "Card_QMLTYPE_12" becomes
        // "Card", and "QQuickImage" becomes "Image".
        QString type = QString::fromLatin1(item->metaObject()->className());
        if (const qsizetype cut = type.indexOf(QStringLiteral("_QML")); cut > 0) type.truncate(cut);
        if (type.startsWith(QStringLiteral("QQuick"))) type.remove(0, 6);
        return type;
    }

    static bool rectangle(const QQuickItem *item, QStringList &lines)
    {
        const QColor color = item->property("color").value<QColor>();
        const auto *border = item->property("border").value<QObject *>();
        const double borderWidth = border ? realOf(border, "width") : 0;
        const QColor borderColor = border ? border->property("color").value<QColor>() : QColor();
        const bool aligned = border && border->property("pixelAligned").toBool();
        // A border never set is a black one a pixel wide that is not drawn (the pen is not
        // valid until its width or colour is set); one set to just that is taken for it.
        const bool unset = borderWidth == 1 && borderColor == QColor(Qt::black) && aligned;
        const bool drawsBorder = borderWidth > 0 && borderColor.alpha() > 0 && !unset;
        // The property holds either a Gradient object or the number of a preset, so both are
        // looked for; 0 counts as no preset.
        const QJSValue gradientValue = item->property("gradient").value<QJSValue>();
        QObject *gradient = gradientValue.isQObject() ? gradientValue.toQObject() : nullptr;
        const bool preset = gradientValue.isNumber() && gradientValue.toInt() != 0;
        // With a clear fill, no border and no gradient there is nothing to see, and own() then
        // gives no node.
        if (color.alpha() == 0 && !drawsBorder && !gradient && !preset) return false;

        lines << QStringLiteral("color: ") + colour(color);
        const double radius = realOf(item, "radius");
        if (radius > 0) lines << QStringLiteral("radius: ") + number(radius);
        if (drawsBorder) {
            lines << QStringLiteral("border.width: ") + number(borderWidth)
                  << QStringLiteral("border.color: ") + colour(borderColor);
            if (!aligned) lines << QStringLiteral("border.pixelAligned: false");
        }
        if (preset) lines << QStringLiteral("gradient: ") + QString::number(gradientValue.toInt());
        if (gradient) {
            QString stops;
            // The stops are read through the meta-object by the property's name, so no private Qt
            // class is needed here.
            QQmlListReference list(gradient, "stops");
            for (qsizetype i = 0; i < list.count(); ++i) {
                const QObject *stop = list.at(i);
                stops += QStringLiteral(" GradientStop { position: ")
                    + number(realOf(stop, "position")) + QStringLiteral("; color: ")
                    + colour(stop->property("color").value<QColor>()) + QStringLiteral(" }");
            }
            lines << QStringLiteral("gradient: Gradient { orientation: ")
                    + enumOf(gradient, "orientation", "Gradient") + u';' + stops
                    + QStringLiteral(" }");
        }
        return true;
    }

    static void font(const QFont &font, QStringList &lines)
    {
        QStringList keys { QStringLiteral("family: ") + quoted(font.family()) };
        if (!font.styleName().isEmpty())
            keys << QStringLiteral("styleName: ") + quoted(font.styleName());
        // QFont gives -1 as the pixel size when it was set in points, so exactly one of the two
        // sizes is written.
        if (font.pixelSize() > 0)
            keys << QStringLiteral("pixelSize: ") + QString::number(font.pixelSize());
        else
            keys << QStringLiteral("pointSize: ") + number(font.pointSizeF());
        keys << QStringLiteral("weight: ") + QString::number(font.weight());
        if (font.italic()) keys << QStringLiteral("italic: true");
        if (font.underline()) keys << QStringLiteral("underline: true");
        if (font.strikeOut()) keys << QStringLiteral("strikeout: true");
        if (font.capitalization() != QFont::MixedCase)
            keys << QStringLiteral("capitalization: ") + fontEnum(font.capitalization());
        // QML's letterSpacing is an absolute distance, so spacing given as a percentage is not
        // written.
        if (font.letterSpacing() != 0 && font.letterSpacingType() == QFont::AbsoluteSpacing)
            keys << QStringLiteral("letterSpacing: ") + number(font.letterSpacing());
        if (font.wordSpacing() != 0)
            keys << QStringLiteral("wordSpacing: ") + number(font.wordSpacing());
        if (font.hintingPreference() != QFont::PreferDefaultHinting)
            keys << QStringLiteral("hintingPreference: ") + fontEnum(font.hintingPreference());
        if (!font.kerning()) keys << QStringLiteral("kerning: false");
        for (const QString &key : std::as_const(keys))
            lines << QStringLiteral("font.") + key;
    }

    static void padding(const QQuickItem *item, QStringList &lines)
    {
        for (const char *side : { "leftPadding", "rightPadding", "topPadding", "bottomPadding" }) {
            const double value = realOf(item, side);
            if (value != 0)
                lines << QString::fromLatin1(side) + QStringLiteral(": ") + number(value);
        }
    }

    // What Text, TextInput and TextEdit share; `shown` is the text as drawn.
    static void common(
        const QQuickItem *item, const QString &shown, const char *type, QStringList &lines)
    {
        lines << QStringLiteral("text: ") + quoted(shown)
              << QStringLiteral("color: ") + colour(item->property("color").value<QColor>());
        font(item->property("font").value<QFont>(), lines);
        // The effective alignment is the side in use after any layout mirroring, so the written
        // text needs no mirroring of its own to land there.
        lines << QStringLiteral("horizontalAlignment: ")
                + enumOf(item, "effectiveHorizontalAlignment", type)
              << QStringLiteral("verticalAlignment: ") + enumOf(item, "verticalAlignment", type)
              << QStringLiteral("renderType: ") + enumOf(item, "renderType", type);
        padding(item, lines);
    }

    static bool text(const QQuickItem *item, QStringList &lines)
    {
        const QString shown = item->property("text").toString();
        if (shown.isEmpty()) return false;
        // A clear text with a style still shows its outline or shadow, so only a clear one without
        // a style is dropped.
        if (item->property("color").value<QColor>().alpha() == 0 && intOf(item, "style") == 0)
            return false;
        common(item, shown, "Text", lines);
        lines << QStringLiteral("textFormat: ") + enumOf(item, "textFormat", "Text");
        if (intOf(item, "wrapMode") != 0)
            lines << QStringLiteral("wrapMode: ") + enumOf(item, "wrapMode", "Text");
        // Compared by name, as "no elision" is not 0 in Qt: 0 is eliding on the left.
        if (intOf(item, "elide") != Qt::ElideNone)
            lines << QStringLiteral("elide: ") + enumOf(item, "elide", "Text");
        const int maximumLines = intOf(item, "maximumLineCount");
        // The largest int is Text's default and means no limit, so it is not written.
        if (maximumLines > 0 && maximumLines < std::numeric_limits<int>::max())
            lines << QStringLiteral("maximumLineCount: ") + QString::number(maximumLines);
        if (realOf(item, "lineHeight") != 1 || intOf(item, "lineHeightMode") != 0)
            lines << QStringLiteral("lineHeight: ") + number(realOf(item, "lineHeight"))
                  << QStringLiteral("lineHeightMode: ") + enumOf(item, "lineHeightMode", "Text");
        if (intOf(item, "style") != 0)
            lines << QStringLiteral("style: ") + enumOf(item, "style", "Text")
                  << QStringLiteral("styleColor: ")
                    + colour(item->property("styleColor").value<QColor>());
        if (intOf(item, "fontSizeMode") != 0)
            lines << QStringLiteral("fontSizeMode: ") + enumOf(item, "fontSizeMode", "Text")
                  << QStringLiteral("minimumPixelSize: ")
                    + QString::number(intOf(item, "minimumPixelSize"));
        // Plain text cannot hold links, so the link colour matters only for the other formats.
        if (intOf(item, "textFormat") != Qt::PlainText)
            lines << QStringLiteral("linkColor: ")
                    + colour(item->property("linkColor").value<QColor>());
        return true;
    }

    // Written as the text it shows, so that a password is written as its dots, never itself.
    static bool textInput(const QQuickItem *item, QStringList &lines)
    {
        const QString shown = item->property("displayText").toString();
        if (shown.isEmpty()) return false;
        common(item, shown, "TextInput", lines);
        // The node is a picture of the field: it should neither take the focus on a click nor
        // accept typing.
        lines << QStringLiteral("readOnly: true") << QStringLiteral("activeFocusOnPress: false");
        return true;
    }

    static bool textEdit(const QQuickItem *item, QStringList &lines)
    {
        const QString shown = item->property("text").toString();
        if (shown.isEmpty()) return false;
        common(item, shown, "TextEdit", lines);
        lines << QStringLiteral("textFormat: ") + enumOf(item, "textFormat", "TextEdit")
              << QStringLiteral("wrapMode: ") + enumOf(item, "wrapMode", "TextEdit")
              << QStringLiteral("readOnly: true") << QStringLiteral("activeFocusOnPress: false");
        if (const double margin = realOf(item, "textMargin"))
            lines << QStringLiteral("textMargin: ") + number(margin);
        return true;
    }

    // The image's file, written once per key; without files, the key itself (for the
    // painted, a digest of what it paints).
    QString saved(const QImage &image, const QString &key)
    {
        // Only the part of the key before the first colon is kept, because a painted item's key
        // goes on with its address, which changes between runs. Kind, size in pixels and a SHA-1
        // of the pixels make results from two runs comparable, as in "painted 40x20" and the
        // digest.
        if (!m_files) {
            const QByteArray bytes(
                reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
            return QStringLiteral("%1 %2x%3 %4")
                .arg(key.section(u':', 0, 0))
                .arg(image.width())
                .arg(image.height())
                .arg(QString::fromLatin1(
                    QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
        }
        // A key seen before gives its earlier file back. The number of known names numbers the
        // next file, from images/0.png on; nothing is taken out of the table, so no number comes
        // twice.
        if (const auto known = m_names.constFind(key); known != m_names.cend()) return *known;
        const QString name = QStringLiteral("images/%1.png").arg(m_names.size());
        if (!m_directory.mkpath(QStringLiteral("images"))
            || !image.save(m_directory.filePath(name))) {
            // The key is not stored after a failure, so a later item with the same key tries to
            // write again. The empty name tells the caller that there is no picture.
            error = QStringLiteral("cannot write ") + m_directory.filePath(name);
            return {};
        }
        m_names.insert(key, name);
        return name;
    }

    // An Image from an image provider: the provider draws it again at the size the item asked.
    QString providedImage(const QQuickItem *item)
    {
        const QUrl source = item->property("source").toUrl();
        // Only an image that has finished loading (status 1, Image.Ready) is asked for again. Each
        // empty result from here sends own() on to its next way of getting a picture.
        if (source.scheme() != u"image" || !m_engine || intOf(item, "status") != 1) return {};
        auto *provider
            = dynamic_cast<QQuickImageProvider *>(m_engine->imageProvider(source.host()));
        if (!provider) return {};
        const QString id = source.toString(QUrl::FullyEncoded)
                               .mid(QStringLiteral("image://").size() + source.host().size() + 1);
        const QSize requested = item->property("sourceSize").toSize();
        // The size is part of the key, as a provider may draw the same address differently for
        // 16x16 and for 32x32.
        const QString key = source.toString() + u'@' + QString::number(requested.width()) + u'x'
            + QString::number(requested.height());
        // The provider draws the same image for the same address and size.
        if (!m_files) return key;
        if (const auto known = m_names.constFind(key); known != m_names.cend()) return *known;
        QSize size;
        QImage image;
        if (provider->imageType() == QQmlImageProviderBase::Image)
            image
                = provider->requestImage(QUrl::fromPercentEncoding(id.toUtf8()), &size, requested);
        else if (provider->imageType() == QQmlImageProviderBase::Pixmap)
            image
                = provider->requestPixmap(QUrl::fromPercentEncoding(id.toUtf8()), &size, requested)
                      .toImage();
        // Providers of textures or of asynchronous responses match neither branch above, so their
        // image is still null here and own() falls back to a grab.
        if (image.isNull()) return {};
        return saved(image, key);
    }

    QString paintedImage(QQuickPaintedItem *item)
    {
        const qreal ratio = m_window->effectiveDevicePixelRatio();
        // Rounded up so that the last partial pixel is kept: 10.5 wide at a ratio of 1.5 is 15.75
        // and gets 16 pixels. With the ratio set on the image, paint() still works in the item's
        // own units.
        QImage image(
            QSize(int(std::ceil(item->width() * ratio)), int(std::ceil(item->height() * ratio))),
            QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // A new QImage holds undefined pixels, so without this fill the digest could differ
        // between two equal captures.
        image.fill(item->fillColor());
        {
            // The inner block ends the painter before the image is read or saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, item->antialiasing());
            painter.setRenderHint(QPainter::SmoothPixmapTransform, item->smooth());
            item->paint(&painter);
        }
        return saved(image, QStringLiteral("painted:%1").arg(quintptr(item)));
    }

    // Any other item that draws: a grab of it (and what it holds) as the renderer shows it.
    QString grabbedImage(QQuickItem *item)
    {
        // The grab is ready only after the window has rendered again, so an update is asked for
        // and a local event loop waits for it. Other events run meanwhile, and items may change
        // during the walk.
        const QSharedPointer<QQuickItemGrabResult> grab = item->grabToImage();
        if (!grab) return {};
        QEventLoop loop;
        QObject::connect(grab.data(), &QQuickItemGrabResult::ready, &loop, &QEventLoop::quit);
        // Ends the wait after five seconds if the window does not render; the image is then null
        // and the item counts as not grabbed.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        m_window->update();
        loop.exec();
        if (grab->image().isNull()) return {};
        return saved(grab->image(), QStringLiteral("grab:%1").arg(quintptr(item)));
    }

    QQuickWindow *m_window;
    QQmlEngine *m_engine;
    bool m_files;
    QDir m_directory;
    std::function<bool(const QQuickItem *)> m_leftOut;
    // Maps a picture's key to its file name, relative to m_directory; filled only when files are
    // written.
    QHash<QString, QString> m_names;
};

// Every item in the window's tree, but pages that are not shown (a list under its detail,
// a page kept after it was left): they were made for other visits.
int countItems(const QQuickItem *item)
{
    // A hidden page counts as 0 with all it holds, while other hidden items still count, as they
    // were built for this view.
    if (!item->isVisible() && !item->property("pageKey").toString().isEmpty()) return 0;
    int count = 1;
    const auto children = item->childItems();
    for (const QQuickItem *child : children)
        count += countItems(child);
    return count;
}

// The nodes in drawing order, a group before what it holds.
void flatten(const QList<SceneNode> &nodes, QList<const SceneNode *> &out)
{
    // The list points into the nodes and copies nothing, so the scene must outlive it and stay
    // unchanged.
    for (const SceneNode &node : nodes) {
        out.append(&node);
        flatten(node.children, out);
    }
}

QString describe(const SceneNode &node)
{
    return node.path + QStringLiteral(" (") + node.type + u')';
}

} // namespace

VisibleScene captureVisibleScene(QQuickWindow *window, const QString &imageDirectory,
    const std::function<bool(const QQuickItem *)> &leftOut)
{
    VisibleScene scene;
    // Without a directory nothing may be removed: an empty path would mean the working directory,
    // and its "images" folder would go.
    if (!imageDirectory.isEmpty()) {
        QDir dir(imageDirectory);
        // Images of an earlier scene in the same place would be left over, or worse, reused.
        QDir(dir.filePath(QStringLiteral("images"))).removeRecursively();
    }
    Walker walker(window, imageDirectory, leftOut);
    scene.nodes = walker.nodes(window->contentItem());
    scene.counts = walker.counts;
    // The content item is the window's own, so it is taken off the count.
    scene.counts.built = countItems(window->contentItem()) - 1;
    scene.error = walker.error;
    return scene;
}

QString firstSceneDifference(const VisibleScene &shown, const VisibleScene &expected)
{
    QList<const SceneNode *> a;
    QList<const SceneNode *> b;
    flatten(shown.nodes, a);
    flatten(expected.nodes, b);
    // Nodes are compared in pairs up to the shorter list's end; a surplus on either side is
    // reported only when all the pairs agree.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        const SceneNode &x = *a.at(i);
        const SceneNode &y = *b.at(i);
        // Path and type come first, since after a missing or extra item the pairs no longer belong
        // together and comparing their properties would mislead.
        if (x.path != y.path || x.type != y.type)
            return QStringLiteral("item %1: %2 where %3 is expected")
                .arg(i)
                .arg(describe(x), describe(y));
        const QStringList left = x.head + x.lines;
        const QStringList right = y.head + y.lines;
        // value() gives an empty string past a list's end, so a line that only one side has also
        // shows as a difference.
        for (qsizetype p = 0; p < std::max(left.size(), right.size()); ++p) {
            const QString l = left.value(p);
            const QString r = right.value(p);
            if (l == r) continue;
            const QString property = (l.isEmpty() ? r : l).section(QStringLiteral(": "), 0, 0);
            const auto value = [&](const QStringList &all) {
                // Looks the property up by name, as lines may have shifted: if the shown node has
                // an opacity line where the expected one already has its color, the report names
                // opacity and gives "(none)" as expected. Everything after the first ": " is the
                // value, so a text holding ": " stays whole.
                for (const QString &line : all)
                    if (line.section(QStringLiteral(": "), 0, 0) == property)
                        return line.section(QStringLiteral(": "), 1);
                return QStringLiteral("(none)");
            };
            return QStringLiteral("%1: %2 is %3, expected %4")
                .arg(describe(x), property, value(left), value(right));
        }
    }
    // All shared places matched, so the first surplus node sits at the index equal to the shorter
    // list's size.
    if (a.size() > b.size())
        return QStringLiteral("%1 is drawn, and not expected").arg(describe(*a.at(b.size())));
    if (b.size() > a.size())
        return QStringLiteral("%1 is expected, and not drawn").arg(describe(*b.at(a.size())));
    return {};
}
