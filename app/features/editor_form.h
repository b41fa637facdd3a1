// The base of the editors in a sheet: a sheet form that starts from its typed input, checks
// its fields and saves them through save(), which the form's save button calls.
#pragma once

#include "features/sheet_form.h"
#include "screen_state/action_runner.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

class EditorFormState : public SheetFormState
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using SheetFormState::SheetFormState;

    // Ignored before the form started and while a save runs. Otherwise checks the fields
    // and, when they pass, runs the save; once it succeeded asks for the sheet to close with
    // true. A refusal stays on the form with the values kept.
    Q_INVOKABLE void save();
    QCoro::Task<> doSave();

protected:
    // Puts each check's message (or none) under its field; true when all of them passed.
    virtual bool validate() = 0;
    // The save of what the fields hold now.
    virtual ActionRunner::Action saveAction() const = 0;
};
