// The base of the forms that stand in a sheet: started once from the input their sheet is
// given, they save through the runner with the failure shown on the form, and on success ask
// for the sheet to close. The editors check and save through `EditorFormState`.
#pragma once

#include "screen_state/action_runner.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <type_traits>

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
    // The form's input is the one its start() takes: `start(const Input &)` runs for the
    // first input of that kind, as the form is given it through `input`.
    template<typename Form, typename Input> void startsFrom(void (Form::*start)(const Input &))
    {
        static_assert(std::is_base_of_v<SheetFormState, Form>);
        Form *form = static_cast<Form *>(this);
        m_startFrom = [form, start](const QVariant &input) {
            if (input.metaType() != QMetaType::fromType<Input>()) return false;
            (form->*start)(input.value<Input>());
            return true;
        };
    }
    // True once the form started, from an input or through its own start().
    bool started() const { return m_started; }
    // Marks the form started; false when it already was (a form's start() then does nothing).
    bool beginStart();

private:
    ActionRunner *m_actions;
    QVariant m_input;
    // Starts the form from an input of its kind and answers true; false for any other.
    std::function<bool(const QVariant &)> m_startFrom;
    bool m_started = false;
};
