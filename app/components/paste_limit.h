// PasteLimit: a text field that takes pasted files refuses a paste, a middle-click paste or a
// drop that would take its text past kLargestFieldText, before the text is inserted: laying
// out a text much larger than that keeps the window from drawing for many seconds. The field
// keeps its text and emits `refused`, so that the form can say why. Typing past the limit is
// for TextLimit to stop (bind it to `PasteLimit.maxLength`).
//
//     TextArea {
//         PasteLimit.enabled: true
//         PasteLimit.onRefused: form.pasteRefused()
//         TextLimit.maxLength: PasteLimit.maxLength
//     }
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The most UTF-16 units a field that takes pasted files holds: about 1 MB of text.
inline constexpr int kLargestFieldText = 1'000'000;

class PasteLimitAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)
public:
    explicit PasteLimitAttached(QObject *target);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int maxLength() const { return kLargestFieldText; }

    // Whether putting `incoming` in place of the selection keeps the field within the limit.
    static bool fits(qsizetype length, qsizetype selected, qsizetype incoming);

Q_SIGNALS:
    void enabledChanged();
    void refused();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True (and `refused` emitted) when putting `incoming` in place of the selection would
    // run past the limit.
    bool refuses(const QString &incoming);

    QObject *m_target;
    bool m_enabled = false;
};

class PasteLimit : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PasteLimit is an attached property.")
    QML_ATTACHED(PasteLimitAttached)
public:
    static PasteLimitAttached *qmlAttachedProperties(QObject *object);
};
