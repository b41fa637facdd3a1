// A section's editor in a sheet: the component the sheet shows and the input its editor reads
// while it is open. The editor saves by itself; the section learns only whether it did.
#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class EditorSheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by a section's state")
    // Set by the section's QML: the editor inside its sheet.
    Q_PROPERTY(QQmlComponent *component READ component WRITE setComponent NOTIFY componentChanged)
    // What the open editor edits; invalid while the sheet is closed.
    Q_PROPERTY(QVariant input READ input NOTIFY inputChanged)

public:
    explicit EditorSheet(QObject *owner);

    QQmlComponent *component() const { return m_component; }
    void setComponent(QQmlComponent *component);
    QVariant input() const { return m_input; }

    // Shows the editor titled `title` over `input`. True once the editor saved; false when the
    // sheet was dismissed, when there is no run to show it in, or when the owner went
    // meanwhile (then nothing of it may be touched).
    QCoro::Task<bool> open(QString title, QVariant input);

Q_SIGNALS:
    void componentChanged();
    void inputChanged();

private:
    QPointer<QQmlComponent> m_component;
    QVariant m_input;
};
