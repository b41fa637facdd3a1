// TextLimit: keeps a text field within a length, whatever brought the text in (typing,
// a paste, an input method, a text set from outside). A field that sets
// `TextLimit.maxLength: 1000` has each edit that runs past the limit cut where
// overflowOfEdit says: a full field takes nothing, a long paste keeps its start and the
// caret stays after it. Works on TextEdit, TextArea, TextInput and TextField. It cuts after the
// field took the text: a field that can be pasted or dropped into also sets PasteLimit, which
// cuts before, so that a long paste is never laid out whole.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TextLimitAttached : public QObject
{
    Q_OBJECT
    // The most UTF-16 units the field keeps; -1 for no limit.
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength NOTIFY maxLengthChanged)
public:
    explicit TextLimitAttached(QObject *target);
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength);

Q_SIGNALS:
    void maxLengthChanged();

private Q_SLOTS:
    void enforce();

private:
    QObject *m_target;
    int m_maxLength = -1;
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
