// TextInputAccessible: what assistive technology is told about a text input. Qt Quick's own
// accessible object for a text input hands out the input's text as it is, whatever its echo
// mode, so any program on the accessibility bus could read a typed password. This one is
// named and described as the input's Accessible attached object says, and while the echo mode
// hides the text it announces a password field and gives the text as the input's password
// character, once per character; as typed once the person chose to show it (or for an input
// that never hides its text).
#pragma once

#include <QAccessibleObject>

class QQuickItem;

class TextInputAccessible : public QAccessibleObject,
                            public QAccessibleTextInterface,
                            public QAccessibleActionInterface
{
public:
    explicit TextInputAccessible(QQuickItem *input);

    // Makes every text input with an Accessible attached object get this object in place of
    // Qt Quick's. Calling it again changes nothing.
    static void install();
    // Whether the input's echo mode hides its text now.
    static bool hidesText(const QObject *input);

    QQuickItem *item() const;

    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // The text as it may be told: masked while the echo mode hides it.
    QString shownText() const;
    QObject *attached() const;
};
