#include "components/on_demand_decoration.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QVariantMap>

namespace {

// One component per part type and engine, kept by the engine: the part's type is compiled
// the first time any control needs it.
QQmlComponent *componentFor(QQmlEngine *engine, const QString &type)
{
    const QString name = QStringLiteral("onDemandDecoration:") + type;
    if (auto *kept = engine->findChild<QQmlComponent *>(name, Qt::FindDirectChildrenOnly))
        return kept;
    auto *component = new QQmlComponent(engine, engine);
    component->setObjectName(name);
    component->setData(QStringLiteral("import Tandrel\n%1 {}\n").arg(type).toUtf8(), QUrl());
    if (component->isError()) qWarning().noquote() << component->errorString();
    return component;
}

// The item that stands for `object` among `host`'s children: the object itself when it is one
// of them, or the part a decoration already made there.
QQuickItem *standingItem(QObject *object, const QQuickItem *host)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    if (auto *decoration = qobject_cast<OnDemandDecoration *>(object))
        item = qobject_cast<QQuickItem *>(decoration->shape());
    return item && item->parentItem() == host ? item : nullptr;
}

} // namespace

DecorationAnchors::DecorationAnchors(QQuickItem *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
}

void DecorationAnchors::setFill(QQuickItem *fill)
{
    if (m_fillSet && m_fill == fill) return;
    m_fillSet = true;
    m_fill = fill;
    Q_EMIT fillChanged();
}

void DecorationAnchors::clearFill()
{
    setFill(nullptr);
}

void DecorationAnchors::setCenterIn(QQuickItem *centerIn)
{
    if (m_centerIn == centerIn) return;
    m_centerIn = centerIn;
    Q_EMIT centerInChanged();
}

OnDemandDecoration::OnDemandDecoration(QObject *parent)
    : QObject(parent)
{
}

OnDemandDecoration::~OnDemandDecoration()
{
    // Gone before the properties its bindings read.
    delete m_shape.data();
}

DecorationAnchors *OnDemandDecoration::anchors()
{
    // Made when first read: most controls never set their decorations' anchors, and the part
    // reads them only once it exists.
    if (!m_anchors) m_anchors = new DecorationAnchors(parentItem(), this);
    return m_anchors;
}

void OnDemandDecoration::setWidth(qreal width)
{
    if (qFuzzyCompare(m_width, width)) return;
    m_width = width;
    Q_EMIT widthChanged();
}

void OnDemandDecoration::setHeight(qreal height)
{
    if (qFuzzyCompare(m_height, height)) return;
    m_height = height;
    Q_EMIT heightChanged();
}

void OnDemandDecoration::setShapeType(const QString &shapeType)
{
    if (m_shapeType == shapeType) return;
    m_shapeType = shapeType;
    Q_EMIT shapeTypeChanged();
}

void OnDemandDecoration::setNeeded(bool needed)
{
    if (m_needed == needed) return;
    m_needed = needed;
    Q_EMIT neededChanged();
    // At once, within the change that asks for it: the part shows in the same frame.
    if (m_needed && m_complete) make();
}

void OnDemandDecoration::componentComplete()
{
    m_complete = true;
    if (m_needed) make();
}

void OnDemandDecoration::make()
{
    QQuickItem *host = parentItem();
    QQmlEngine *engine = qmlEngine(this);
    if (m_shape || !host || !engine || m_shapeType.isEmpty()) return;
    QQmlComponent *component = componentFor(engine, m_shapeType);
    if (!component->isReady()) return;
    QObject *made = component->beginCreate(qmlContext(this));
    if (!made) {
        qWarning().noquote() << component->errorString();
        return;
    }
    component->setInitialProperties(made,
        QVariantMap { { QStringLiteral("decoration"), QVariant::fromValue<QObject *>(this) } });
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    made->setParent(this);
    if (auto *item = qobject_cast<QQuickItem *>(made)) {
        item->setParentItem(host);
        placeAmongSiblings(item);
    } else
        made->setProperty("parent", QVariant::fromValue(host));
    m_shape = made;
    component->completeCreate();
    Q_EMIT shapeChanged();
}

void OnDemandDecoration::placeAmongSiblings(QQuickItem *item) const
{
    // The host's children stand in the order they were declared in; the part goes just after
    // the nearest item declared before the decoration, or first when there is none.
    const QQuickItem *host = item->parentItem();
    const QObjectList siblings = host->children();
    for (qsizetype at = siblings.indexOf(this) - 1; at >= 0; --at) {
        if (QQuickItem *before = standingItem(siblings.at(at), host)) {
            item->stackAfter(before);
            return;
        }
    }
    const QList<QQuickItem *> items = host->childItems();
    if (items.constFirst() != item) item->stackBefore(items.constFirst());
}
