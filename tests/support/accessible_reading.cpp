#include "support/accessible_reading.h"

#include "support/accessible_carrier.h"
#include "support/app_window_driver.h"
#include "support/item_tree.h"
#include "support/popup_probe.h"
#include "support/visible_scene.h"

#include <QAccessible>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>

namespace {

// A text as a listener hears it: runs of white space as one blank, control characters gone.
QString heard(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x200b || u == 0xad) continue; // break opportunities, not read
        if (c.isSpace() || u < 0x20 || (u >= 0x7f && u <= 0x9f)) {
            if (!out.isEmpty() && !out.endsWith(u' ')) out += u' ';
        } else if (!((u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069))) {
            out += c;
        }
    }
    return out.trimmed();
}

// The topmost open popup drawn over a scrim (modal, or dimming what lies under it); null
// when there is none.
QObject *topScrimmedPopup(QQuickWindow *window)
{
    QObject *top = nullptr;
    for (QObject *popup : PopupProbe::openPopups(window))
        if (popup->property("modal").toBool() || popup->property("dim").toBool()) top = popup;
    return top;
}

// Whether the item lies under the popup's scrim: it is neither the popup's nor of a popup
// above it.
bool underScrim(const QQuickItem *item, QObject *scrimmed, const QList<QObject *> &open)
{
    if (!scrimmed) return false;
    const qreal z = scrimmed->property("z").toReal();
    for (QObject *popup : open)
        if ((popup == scrimmed || popup->property("z").toReal() >= z)
            && PopupProbe::belongsTo(item, popup))
            return false;
    // The scrim itself lies on the overlay beside its popup, at the popup's height.
    const QQuickItem *overlay = PopupProbe::popupItem(scrimmed)->parentItem();
    const QQuickItem *layer = item;
    while (layer && layer->parentItem() != overlay)
        layer = layer->parentItem();
    return !(layer && layer->z() >= z);
}

// Hidden by a composite that reads as one labelled node: the item is left out of the tree,
// and a display composite above it (a pill, a rating, a figure) carries a name of its own.
bool readByItsComposite(const QQuickItem *item)
{
    const QObject *own = accessibleAttachedOf(item);
    if (!own || !own->property("ignored").toBool()) return false;
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        const QObject *attached = accessibleAttachedOf(above);
        if (!attached || attached->property("ignored").toBool()) continue;
        QAccessibleInterface *node
            = QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(above));
        return node && node->role() == QAccessible::StaticText
            && !node->text(QAccessible::Name).trimmed().isEmpty();
    }
    return false;
}

// Every node of the tree under `node`, depth first.
void walk(QAccessibleInterface *node, const std::function<void(QAccessibleInterface *)> &visit,
    int depth = 0)
{
    if (!node || !node->isValid() || depth > 200) return;
    visit(node);
    const int count = node->childCount();
    for (int i = 0; i < count; ++i)
        walk(node->child(i), visit, depth + 1);
}

void sceneTexts(const QList<SceneNode> &nodes, QList<const QQuickItem *> &out)
{
    for (const SceneNode &node : nodes) {
        if (node.type == QStringLiteral("Item"))
            sceneTexts(node.children, out);
        else if (node.item
            && (node.type == QStringLiteral("Text") || node.type == QStringLiteral("TextEdit")
                || node.type == QStringLiteral("TextInput")))
            out.append(node.item);
    }
}

QString describeNode(QAccessibleInterface *node)
{
    if (auto *item = qobject_cast<QQuickItem *>(node->object())) return PopupProbe::describe(item);
    return node->text(QAccessible::Name);
}

// The section a control belongs to: the open popup that holds it, else the shown page
// that holds it, else the window (the shell around the pages).
const QObject *sectionOf(const QQuickItem *item, const QList<QObject *> &open)
{
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        if (PopupProbe::belongsTo(item, *it)) return *it;
    for (const QQuickItem *above = item; above; above = above->parentItem())
        if (!above->property("pageKey").toString().isEmpty()) return above;
    return nullptr;
}

} // namespace

namespace AccessibleReading {

QStringList textsNotRead(QQuickWindow *window)
{
    const QList<QObject *> open = PopupProbe::openPopups(window);
    QObject *scrimmed = topScrimmedPopup(window);

    QString read;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface *node) {
        if (node->state().invisible) return;
        for (const QAccessible::Text kind :
            { QAccessible::Name, QAccessible::Value, QAccessible::Description }) {
            const QString text = heard(node->text(kind));
            // A reader says a word the same in capitals.
            if (!text.isEmpty()) read += text.toCaseFolded() + u'\n';
        }
    });

    QList<const QQuickItem *> drawn;
    sceneTexts(captureVisibleScene(window).nodes, drawn);
    QStringList missed;
    for (const QQuickItem *item : std::as_const(drawn)) {
        if (item->property("decorative").toBool()) continue;
        if (underScrim(item, scrimmed, open) || readByItsComposite(item)) continue;
        const QString text = heard(AppWindowDriver::textOf(item));
        if (text.isEmpty() || read.contains(text.toCaseFolded())) continue;
        missed.append(QStringLiteral("drawn but not read: \"%1\" (%2)")
                          .arg(text, PopupProbe::describe(item)));
    }
    return missed;
}

QStringList namesShared(QQuickWindow *window)
{
    const QList<QObject *> open = PopupProbe::openPopups(window);
    QObject *scrimmed = topScrimmedPopup(window);
    const auto controls = AppWindowDriver::shownItems(window->contentItem(),
        [](QQuickItem *item) { return item->activeFocusOnTab() && item->isEnabled(); });
    // By section and name: the first control seen with it.
    QHash<QPair<const QObject *, QString>, QQuickItem *> seen;
    QStringList faults;
    for (QQuickItem *item : controls) {
        if (underScrim(item, scrimmed, open)) continue;
        QAccessibleInterface *node
            = QAccessible::queryAccessibleInterface(accessibleCarrierOf(item));
        const QString name = node ? heard(node->text(QAccessible::Name)) : QString();
        if (name.isEmpty()) continue;
        // Controls with one name that their descriptions tell apart are told apart.
        const QString description = heard(node->text(QAccessible::Description));
        const auto key
            = qMakePair(sectionOf(item, open), (name + u'\n' + description).toCaseFolded());
        QQuickItem *first = seen.value(key);
        if (!first) {
            seen.insert(key, item);
            continue;
        }
        const QString same = item->property("sameActionAs").toString();
        if (!same.isEmpty() && same == first->property("sameActionAs").toString()) continue;
        faults.append(QStringLiteral("one name \"%1\" for two controls: %2 and %3")
                          .arg(name, PopupProbe::describe(first), PopupProbe::describe(item)));
    }
    return faults;
}

QStringList statesNotTold(QQuickWindow *window)
{
    QStringList faults;
    const QList<QObject *> open = PopupProbe::openPopups(window);
    QObject *scrimmed = topScrimmedPopup(window);

    const auto items = AppWindowDriver::shownItems(
        window->contentItem(), [](QQuickItem *item) { return accessibleAttachedOf(item); });
    for (QQuickItem *item : items) {
        QQuickItem *carrier = accessibleCarrierOf(item);
        if (accessibleAttachedOf(carrier)->property("ignored").toBool()) continue;
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(carrier);
        if (!node) continue;
        const QAccessible::State state = node->state();
        const QString what = PopupProbe::describe(item);
        if (bool(state.disabled) == item->isEnabled())
            faults.append(
                QStringLiteral("%1, told %2: %3")
                    .arg(item->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                        state.disabled ? QStringLiteral("disabled") : QStringLiteral("enabled"),
                        what));
        const QVariant checkable = item->property("checkable");
        const QVariant checked = item->property("checked");
        if (checkable.toBool() && checked.userType() == QMetaType::Bool
            && checked.toBool() != bool(state.checked))
            faults.append(QStringLiteral("checked %1, told checked %2: %3")
                              .arg(checked.toString())
                              .arg(bool(state.checked))
                              .arg(what));
    }

    if (!scrimmed) return faults;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface *node) {
        auto *item = qobject_cast<QQuickItem *>(node->object());
        if (!item || !isShown(item) || !underScrim(item, scrimmed, open)) return;
        const QAccessible::State state = node->state();
        if (!state.invisible || state.focusable)
            faults.append(
                QStringLiteral("under the open %1, told %2: %3")
                    .arg(PopupProbe::describePopup(scrimmed),
                        state.invisible ? QStringLiteral("focusable") : QStringLiteral("showing"),
                        describeNode(node)));
    });
    return faults;
}

} // namespace AccessibleReading
