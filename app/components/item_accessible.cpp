#include "components/item_accessible.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace {

// While the factory asks for Qt Quick's own object, it answers nothing itself.
bool g_askingQuick = false;

QAccessibleInterface *itemFactory(const QString &className, QObject *object)
{
    // Asked once for each class of the object, most derived first: it answers the first.
    if (g_askingQuick || !object || !object->isQuickItemType()
        || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    g_askingQuick = true;
    QAccessibleInterface *quick = QAccessible::queryAccessibleInterface(object);
    g_askingQuick = false;
    if (!quick) return nullptr;
    return new ItemAccessible(static_cast<QQuickItem *>(object), quick);
}

bool isLineBreakOrTab(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\t' || c == 0x2028 || c == 0x2029;
}

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || (c >= 0x202a && c <= 0x202e)
        || (c >= 0x2066 && c <= 0x2069);
}

// The window's overlay, on which its popups and their scrims lie.
QQuickItem *overlayOf(const QQuickWindow *window)
{
    const QList<QQuickItem *> children = window->contentItem()->childItems();
    for (QQuickItem *child : children)
        if (child->inherits("QQuickOverlay")) return child;
    return nullptr;
}

// The roles whose node hides the items inside it: what those show is read in its name and
// description.
bool hidesItsParts(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

QObject *attachedOf(const QQuickItem *item)
{
    const QObjectList children = item->children();
    for (QObject *child : children)
        if (child->inherits("QQuickAccessibleAttached")) return child;
    return nullptr;
}

// The texts shown under `item`, in the order they stand: a labelled display composite (a pill,
// a rating) by its name, a control of its own (it is read on its own) not at all; with
// `hiddenOnly`, only the texts left out of the tree (the others are read on their own).
void shownTexts(
    const QQuickItem *item, const QQuickItem *root, QStringList &out, bool hiddenOnly = false)
{
    if (!item->isVisible() || item->opacity() <= 0) return;
    if (item->property("decorative").toBool()) return;
    const QObject *attached = attachedOf(item);
    if (item != root && attached && !attached->property("ignored").toBool()) {
        if (item->activeFocusOnTab()) return;
        const QString name = attached->property("name").toString();
        if (!name.isEmpty()) {
            if (!hiddenOnly) out.append(name);
            return;
        }
    }
    if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) {
        const QString text = item->property("text").toString().trimmed();
        const bool hidden = attached && attached->property("ignored").toBool();
        if (!text.isEmpty() && (hidden || !hiddenOnly)) out.append(text);
        return;
    }
    const QList<QQuickItem *> children = item->childItems();
    for (const QQuickItem *child : children)
        shownTexts(child, root, out, hiddenOnly);
}

} // namespace

ItemAccessible::ItemAccessible(QQuickItem *item, QAccessibleInterface *quick)
    : m_item(item)
    , m_quick(quick)
    , m_quickId(QAccessible::uniqueId(quick))
{
}

ItemAccessible::~ItemAccessible()
{
    // Qt Quick's object stays in the cache under its own id, which nothing else hands out.
    if (m_quickId) QAccessible::deleteAccessibleInterface(m_quickId);
}

void ItemAccessible::install()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(&itemFactory);
}

QString ItemAccessible::readable(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (isLineBreakOrTab(c.unicode()))
            out += u' ';
        else if (!isControl(c.unicode()))
            out += c;
    }
    return out;
}

bool ItemAccessible::behindOpenModal(const QQuickItem *item)
{
    const QQuickWindow *window = item ? item->window() : nullptr;
    QQuickItem *overlay = window ? overlayOf(window) : nullptr;
    if (!overlay) return false;
    // The overlay's layers in the order they are drawn: popups and, under each popup that
    // has one, its scrim.
    QList<QQuickItem *> layers = overlay->childItems();
    std::stable_sort(layers.begin(), layers.end(),
        [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    qsizetype scrim = -1;
    for (qsizetype i = 0; i < layers.size(); ++i) {
        const QQuickItem *layer = layers.at(i);
        if (!layer->inherits("QQuickPopupItem") && layer->isVisible() && layer->opacity() > 0)
            scrim = i;
    }
    if (scrim < 0) return false;
    const QQuickItem *layer = item;
    while (layer && layer->parentItem() != overlay)
        layer = layer->parentItem();
    // Not on the overlay: on the page, under every popup.
    if (!layer) return item != overlay;
    return layers.indexOf(layer) < scrim;
}

bool ItemAccessible::isValid() const
{
    return m_item && m_quick && m_quick->isValid();
}

QObject *ItemAccessible::object() const
{
    return m_item;
}

QWindow *ItemAccessible::window() const
{
    return m_quick->window();
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>> ItemAccessible::relations(
    QAccessible::Relation match) const
{
    return m_quick->relations(match);
}

QAccessibleInterface *ItemAccessible::focusChild() const
{
    return m_quick->focusChild();
}

QAccessibleInterface *ItemAccessible::childAt(int x, int y) const
{
    return m_quick->childAt(x, y);
}

QAccessibleInterface *ItemAccessible::parent() const
{
    return m_quick->parent();
}

QAccessibleInterface *ItemAccessible::child(int index) const
{
    return m_quick->child(index);
}

int ItemAccessible::childCount() const
{
    return m_quick->childCount();
}

int ItemAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return m_quick->indexOfChild(child);
}

QString ItemAccessible::text(QAccessible::Text t) const
{
    QString text = m_quick->text(t);
    if (t == QAccessible::Value && text.isEmpty() && m_item
        && m_quick->role() == QAccessible::ComboBox)
        text = m_item->property("displayText").toString();
    if (t == QAccessible::Description && text.isEmpty() && m_item) text = partsText();
    return readable(text);
}

void ItemAccessible::setText(QAccessible::Text t, const QString &text)
{
    m_quick->setText(t, text);
}

QRect ItemAccessible::rect() const
{
    return m_quick->rect();
}

QAccessible::Role ItemAccessible::role() const
{
    return m_quick->role();
}

QAccessible::State ItemAccessible::state() const
{
    QAccessible::State state = m_quick->state();
    if (!m_item) return state;
    if (!m_item->isEnabled()) state.disabled = true;
    if (m_quick->role() == QAccessible::StaticText && !m_item->activeFocusOnTab())
        state.focusable = false;
    if (behindOpenModal(m_item)) {
        state.invisible = true;
        state.focusable = false;
    }
    return state;
}

QColor ItemAccessible::foregroundColor() const
{
    return m_quick->foregroundColor();
}

QColor ItemAccessible::backgroundColor() const
{
    return m_quick->backgroundColor();
}

void *ItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return quickActions() ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    if (type == QAccessible::TextInterface && m_quick->role() == QAccessible::StaticText)
        return static_cast<QAccessibleTextInterface *>(this);
    return m_quick->interface_cast(type);
}

QAccessibleActionInterface *ItemAccessible::quickActions() const
{
    return m_quick->actionInterface();
}

QStringList ItemAccessible::actionNames() const
{
    QAccessibleActionInterface *actions = quickActions();
    if (!actions) return {};
    QStringList names = actions->actionNames();
    // Qt Quick lists a press twice when the item also handles it itself.
    names.removeDuplicates();
    const QString focus = QAccessibleActionInterface::setFocusAction();
    if (names.removeAll(focus) > 0 && state().focusable) names.append(focus);
    return names;
}

void ItemAccessible::doAction(const QString &actionName)
{
    QAccessibleActionInterface *actions = quickActions();
    if (!actions) return;
    // A press or toggle gives the control the keyboard first, as a click does, so that the
    // keyboard goes on from what was pressed (and, when the press opens or replaces
    // something, the sections around hand it on) rather than staying on the window.
    if ((actionName == QAccessibleActionInterface::pressAction()
            || actionName == QAccessibleActionInterface::toggleAction())
        && m_item && m_item->isVisible() && m_item->isEnabled() && m_item->activeFocusOnTab()
        && !m_item->hasActiveFocus())
        m_item->forceActiveFocus(Qt::OtherFocusReason);
    actions->doAction(actionName);
}

QStringList ItemAccessible::keyBindingsForAction(const QString &actionName) const
{
    QAccessibleActionInterface *actions = quickActions();
    return actions ? actions->keyBindingsForAction(actionName) : QStringList();
}

void ItemAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString ItemAccessible::text(int startOffset, int endOffset) const
{
    const QString name = text(QAccessible::Name);
    if (endOffset < 0 || endOffset > name.size()) endOffset = int(name.size());
    if (startOffset < 0 || startOffset > endOffset) return {};
    return name.mid(startOffset, endOffset - startOffset);
}

int ItemAccessible::characterCount() const
{
    return int(text(QAccessible::Name).size());
}

QString ItemAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

QString ItemAccessible::partsText() const
{
    // A labelled group (a card read as one) tells the texts it hides from the tree.
    const QAccessible::Role role = m_quick->role();
    const bool group = role == QAccessible::Grouping;
    if (!hidesItsParts(role) && !group) return {};
    const QString name = m_quick->text(QAccessible::Name);
    if (group && name.isEmpty()) return {};
    // A tappable card's button stands on the card's face: the card holds what it shows.
    const QQuickItem *root = m_item;
    if (auto *card = m_item->property("card").value<QQuickItem *>()) root = card;
    QStringList texts;
    shownTexts(root, root, texts, group);
    QStringList parts;
    for (const QString &text : std::as_const(texts))
        if (!name.contains(text) && !parts.contains(text)) parts.append(text);
    return parts.join(QStringLiteral(", "));
}
