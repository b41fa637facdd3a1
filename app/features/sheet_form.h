// The base of the forms that stand in a sheet and save: started once from the input their
// sheet is given, checked, then saved through the runner with the failure shown on the form,
// and on success the sheet asked to close.
#pragma once

#include "screen_state/action_runner.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

class SheetFormState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    // Saves: busy while a save runs; the sheet holds open and its fields are disabled then.
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    // The failure of the last save; empty while there is none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // What the form starts from: the form's own input value (an OutcomeEditorInput, ...).
    Q_PROPERTY(QVariant input READ input WRITE setInput NOTIFY inputChanged)

public:
    explicit SheetFormState(QObject *parent = nullptr);

    ActionRunner *actions() const { return m_actions; }
    bool busy() const { return m_actions->busy(); }
    QString error() const { return m_actions->errorText(); }
    QVariant input() const { return m_input; }
    // The form starts from the first input of its own kind and ignores every later one: the
    // owner of the sheet clears its input when the sheet closes, and the form keeps what it
    // started from. A form without an input ignores them all.
    void setInput(const QVariant &input);

Q_SIGNALS:
    void inputChanged();
    void errorChanged();
    // The sheet closes with this result.
    void finished(bool result);

protected:
    // True once the form started, from an input or through its own start().
    bool started() const { return m_started; }
    // Marks the form started; false when it already was (a form's start() then does nothing).
    bool beginStart();
    // Starts the form from an input of its own kind and answers true; false for any other.
    virtual bool startFrom(const QVariant &input);
    // startFrom() for a form whose input is an `Input`: starts it through its start(Input).
    template<typename Input, typename Form> static bool startAs(Form &form, const QVariant &input)
    {
        if (input.metaType() != QMetaType::fromType<Input>()) return false;
        form.start(input.value<Input>());
        return true;
    }

    // Ignored while a save runs. Otherwise checks the form (which puts its own messages under
    // the fields) and stops when it is refused; then runs the save and, once it succeeded,
    // asks for the sheet to close with true.
    QCoro::Task<> validateThenSave(std::function<bool()> validate, ActionRunner::Action save);

private:
    ActionRunner *m_actions;
    QVariant m_input;
    bool m_started = false;
};
