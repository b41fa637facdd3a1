// ItemAccessible: what assistive technology is told about a Qt Quick item, as Qt Quick's own
// accessible object tells it, with what Qt Quick 6.4 leaves out or gets wrong put right:
// - a disabled item (or one inside a disabled item) is told disabled;
// - a static text is focusable only when the keyboard stops at it;
// - while a popup drawn over a scrim (a modal dialog, sheet or picker) is open, whatever lies
//   under that scrim is told invisible and not focusable, as a pointer cannot reach it either;
// - a drop-down's value is the entry it shows;
// - a button, check box or tab (whose parts Qt Quick hides) without a description of its own
//   is described by the texts it shows that its name does not say (a tappable card by the
//   texts on the card), and so is a named group by the texts it hides from the tree;
// - names, descriptions and values are read without control characters (line breaks and tabs
//   read as a space), and a static text's text is its name;
// - a focus action, where there is one, comes after the others, so that an item's first
//   action presses or toggles it as a click does, and only an item told focusable has one;
//   no action is listed twice.
// Everything else is handed on to Qt Quick's object for the item.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QQuickItem;

class ItemAccessible : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleTextInterface
{
public:
    ItemAccessible(QQuickItem *item, QAccessibleInterface *quick);
    ~ItemAccessible() override;

    // Makes every Qt Quick item that Qt Quick gives an accessible object get this one around
    // it. Install before any factory that should be asked first. Calling it again changes
    // nothing.
    static void install();
    // The text as it is read: control characters removed, line breaks and tabs as a space.
    static QString readable(const QString &text);
    // Whether a popup drawn over a scrim lies above the item.
    static bool behindOpenModal(const QQuickItem *item);

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override;
    QAccessibleInterface *focusChild() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // QAccessibleTextInterface, for a static text: its name, read only.
    void selection(int, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *startOffset, int *endOffset) const override;

private:
    QAccessibleActionInterface *quickActions() const;
    // What a control that hides its parts shows besides its name, for its description.
    QString partsText() const;

    QPointer<QQuickItem> m_item;
    QAccessibleInterface *m_quick = nullptr;
    QAccessible::Id m_quickId = 0;
};
