/*
 * Describes a text input to assistive technology without giving away text that its echo mode
 * hides. The factory picks the inputs this applies to, and the object it builds reads the item's
 * properties afresh on each call, so it stores no copy that could go stale. Whatever hands out
 * characters or counts them goes through shownText, which does the masking; positions and
 * selections are read from the input and written to it directly. Geometry is worked out in item
 * coordinates and then mapped to the screen.
 */
#include "components/text_input_accessible.h"

#include "components/item_accessible.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>

namespace {

// TextInput.EchoMode
constexpr int kNormalEcho = 0;
constexpr int kNoEcho = 1;

QObject *accessibleAttached(const QObject *item)
{
    // The attached object is a direct child of the item it describes. Its class is private to Qt
    // Quick, so it is recognised by class name.
    const auto children = item->children();
    for (QObject *child : children)
        if (child->inherits("QQuickAccessibleAttached")) return child;
    return nullptr;
}

// Every text input with an Accessible attached object, as Qt Quick gives its own: the object
// is asked for while the input is being built (its attached object announces itself), before
// the echo mode it is given is known, and it is kept for the input's life.
QAccessibleInterface *textInputFactory(const QString &, QObject *object)
{
    // Null means this factory declines, and Qt goes on to the next one. The cast below relies on
    // the class name check, because QQuickTextInput derives from QQuickItem.
    if (!object || !object->inherits("QQuickTextInput") || !accessibleAttached(object))
        return nullptr;
    return new TextInputAccessible(static_cast<QQuickItem *>(object));
}

// A rectangle of the item, in screen coordinates.
QRect onScreen(const QQuickItem *item, const QRectF &local)
{
    const QQuickWindow *window = item->window();
    if (!window) return {};
    // Takes in any scale or offset of the items above. Position and size are rounded separately,
    // so an edge can be a pixel off.
    const QRectF scene = item->mapRectToScene(local);
    return QRect(window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

} // namespace

TextInputAccessible::TextInputAccessible(QQuickItem *input)
    : QAccessibleObject(input)
{
}

void TextInputAccessible::install()
{
    // Asked before Qt Quick's own factory, which is installed when Qt Quick loads.
    QAccessible::installFactory(&textInputFactory);
}

bool TextInputAccessible::hidesText(const QObject *input)
{
    // Anything but normal echo counts as hiding, so a field that shows its characters only while
    // being edited stays masked here during the edit too.
    return input->property("echoMode").toInt() != kNormalEcho;
}

QQuickItem *TextInputAccessible::item() const
{
    return static_cast<QQuickItem *>(object());
}

QObject *TextInputAccessible::attached() const
{
    return accessibleAttached(item());
}

QString TextInputAccessible::shownText() const
{
    const QQuickItem *input = item();
    const QString text = input->property("text").toString();
    if (!hidesText(input)) return text;
    if (input->property("echoMode").toInt() == kNoEcho) return {};
    const QString mask = input->property("passwordCharacter").toString();
    // One mask unit stands for each UTF-16 unit of the text, which keeps offsets in the masked
    // string equal to the input's own: "abcd" with the character "*" gives "****". Only the first
    // unit of passwordCharacter is used, as a longer mask would shift the offsets.
    return mask.isEmpty() ? QString() : mask.left(1).repeated(text.size());
}

QWindow *TextInputAccessible::window() const
{
    return item()->window();
}

QAccessibleInterface *TextInputAccessible::parent() const
{
    // As Qt Quick builds the tree: the nearest item above with an accessible object (it lists
    // the input among its children), or the window once the walk reaches its content item.
    const QQuickWindow *window = item()->window();
    for (QQuickItem *above = item()->parentItem(); above; above = above->parentItem()) {
        // Tested before the item is queried, so the content item itself is not offered as a
        // parent. An input without a window skips this test and may run out of ancestors, which
        // gives null.
        if (window && above == window->contentItem())
            return QAccessible::queryAccessibleInterface(item()->window());
        QAccessibleInterface *candidate = QAccessible::queryAccessibleInterface(above);
        // An ancestor counts only if it lists this very object, so that walking up and walking
        // down the tree agree.
        if (candidate && candidate->indexOfChild(this) >= 0) return candidate;
    }
    return nullptr;
}

QString TextInputAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
    case QAccessible::Description:
        if (const QObject *info = attached())
            return info->property(t == QAccessible::Name ? "name" : "description").toString();
        return {};
    // The value is the input's content and must stay masked, unlike the name and description,
    // which come from the attached object.
    case QAccessible::Value:
        return shownText();
    default:
        return {};
    }
}

QRect TextInputAccessible::rect() const
{
    return onScreen(item(), QRectF(0, 0, item()->width(), item()->height()));
}

QAccessible::State TextInputAccessible::state() const
{
    const QQuickItem *input = item();
    QAccessible::State state;
    state.passwordEdit = hidesText(input);
    state.selectableText = true;
    if (input->property("readOnly").toBool())
        state.readOnly = true;
    else
        state.editable = true;
    // The same condition decides in actionNames whether the focus action is offered, so change
    // both together.
    state.focusable = input->activeFocusOnTab();
    state.focused = input->hasActiveFocus();
    state.disabled = !input->isEnabled();
    const QQuickWindow *window = input->window();
    // isVisible already takes in the item's ancestors, while opacity is the item's own.
    state.invisible
        = !window || !window->isVisible() || !input->isVisible() || qFuzzyIsNull(input->opacity());
    // Has to come after the assignments above, since it overrides two of them.
    if (ItemAccessible::behindOpenModal(input)) {
        state.invisible = true;
        state.focusable = false;
    }
    return state;
}

void *TextInputAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // With several base classes each interface sits at its own address inside the object. The
    // caller casts the void pointer straight back to the interface, so the static_cast must adjust
    // it first; returning plain this would hand over the wrong address.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

void TextInputAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    // The input has at most one selection, so index 0 is the only valid one; otherwise both
    // offsets stay 0.
    if (selectionIndex != 0 || selectionCount() == 0) return;
    *startOffset = item()->property("selectionStart").toInt();
    *endOffset = item()->property("selectionEnd").toInt();
}

int TextInputAccessible::selectionCount() const
{
    return item()->property("selectionStart") == item()->property("selectionEnd") ? 0 : 1;
}

void TextInputAccessible::addSelection(int startOffset, int endOffset)
{
    // With room for a single selection, adding one replaces whatever was selected.
    setSelection(0, startOffset, endOffset);
}

void TextInputAccessible::removeSelection(int selectionIndex)
{
    // Called by name through the metaobject, because the input is known here only as a QQuickItem.
    if (selectionIndex == 0) QMetaObject::invokeMethod(item(), "deselect");
}

void TextInputAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0) return;
    QMetaObject::invokeMethod(item(), "select", Q_ARG(int, startOffset), Q_ARG(int, endOffset));
}

int TextInputAccessible::cursorPosition() const
{
    return item()->property("cursorPosition").toInt();
}

void TextInputAccessible::setCursorPosition(int position)
{
    item()->setProperty("cursorPosition", position);
}

QString TextInputAccessible::text(int startOffset, int endOffset) const
{
    const QString shown = shownText();
    // A negative or too large end means the end of the text. For "abcdef", offsets 2 and -1 give
    // "cdef", as do 2 and 99, while 4 and 2 give an empty string.
    if (endOffset < 0 || endOffset > shown.size()) endOffset = shown.size();
    if (startOffset < 0 || startOffset > endOffset) return {};
    return shown.mid(startOffset, endOffset - startOffset);
}

int TextInputAccessible::characterCount() const
{
    return shownText().size();
}

QRect TextInputAccessible::characterRect(int offset) const
{
    // positionToRectangle answers the caret's rectangle at the offset, not the box of a glyph.
    QRectF local;
    QMetaObject::invokeMethod(
        item(), "positionToRectangle", Q_RETURN_ARG(QRectF, local), Q_ARG(int, offset));
    return onScreen(item(), local);
}

int TextInputAccessible::offsetAtPoint(const QPoint &point) const
{
    // A character's area is the union of the carets before and after it: with carets at x 10 and x
    // 18, it spans from the first to the second. Where neighbouring areas overlap the lower offset
    // wins, and a point outside them all gives -1. The scan makes two calls into the input per
    // character.
    for (int offset = 0, count = characterCount(); offset < count; ++offset)
        if (characterRect(offset).united(characterRect(offset + 1)).contains(point)) return offset;
    return -1;
}

QString TextInputAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    // No text attributes are reported, and the range given back is empty.
    return {};
}

QStringList TextInputAccessible::actionNames() const
{
    if (!item()->activeFocusOnTab()) return {};
    return { QAccessibleActionInterface::setFocusAction() };
}

void TextInputAccessible::doAction(const QString &actionName)
{
    if (actionName == QAccessibleActionInterface::setFocusAction())
        item()->forceActiveFocus(Qt::OtherFocusReason);
}
