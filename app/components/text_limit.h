// TextLimit: keeps a text field to what it may store, whatever brought the text in (typing,
// a paste, an input method, a text set from outside). Once a field uses it (sets any of its
// properties), the field keeps no character storedText leaves out: control characters (tab
// and line breaks stay in a multi-line field) and bidirectional controls. A field that sets
// `TextLimit.maxLength: 1000` also has each edit that runs past the limit cut where
// overflowOfEdit says, counted after that: a full field takes nothing, a long paste keeps its
// start and the caret stays after it. Works on TextEdit, TextArea, TextInput and TextField. It
// cuts after the field took the text: a field that can be pasted or dropped into also sets
// PasteLimit, which cuts before, so that a long paste is never laid out whole.
#pragma once

#include "stored_text.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TextLimitAttached : public QObject
{
    Q_OBJECT
    // The most UTF-16 units the field keeps; -1 for no limit.
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength NOTIFY maxLengthChanged)
    // The field stores one line: tabs and line breaks are left out too.
    Q_PROPERTY(bool singleLine READ singleLine WRITE setSingleLine NOTIFY singleLineChanged)
public:
    explicit TextLimitAttached(QObject *target);
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength);
    bool singleLine() const { return m_singleLine; }
    void setSingleLine(bool singleLine);
    TextLines lines() const { return m_singleLine ? TextLines::single : TextLines::multiple; }

    // The lines of the field's TextLimit; a field without one stores several lines.
    static TextLines linesOf(QObject *field);

Q_SIGNALS:
    void maxLengthChanged();
    void singleLineChanged();

private Q_SLOTS:
    void enforce();

private:
    // Takes out what storedText leaves out, run by run, through the field's own remove().
    void takeOutLeftOut();

    QObject *m_target;
    int m_maxLength = -1;
    bool m_singleLine = false;
    // While takeOutLeftOut changes the field, its changes are not looked at again.
    bool m_cleaning = false;
    // The field's text as last kept.
    QString m_kept;
};

class TextLimit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TextLimit is an attached property.")
    QML_ATTACHED(TextLimitAttached)
public:
    static TextLimitAttached *qmlAttachedProperties(QObject *object);
};
