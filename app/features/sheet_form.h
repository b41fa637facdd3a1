// The base of the forms that stand in a sheet and save: checked first, then saved through the
// runner with the failure shown on the form, and on success the sheet asked to close.
#pragma once

#include "components/action_runner.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

class SheetFormState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(ActionRunner *actions READ actions CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The failure of the last save; empty while there is none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit SheetFormState(QObject *parent = nullptr);

    ActionRunner *actions() const { return m_actions; }
    bool busy() const { return m_actions->busy(); }
    QString error() const { return m_actions->errorText(); }

Q_SIGNALS:
    void busyChanged();
    void errorChanged();
    // The sheet closes with this result.
    void finished(bool result);

protected:
    // Ignored while a save runs. Otherwise checks the form (which puts its own messages under
    // the fields) and stops when it is refused; then runs the save and, once it succeeded,
    // asks for the sheet to close with true.
    QCoro::Task<> validateThenSave(std::function<bool()> validate, ActionRunner::Action save);

private:
    ActionRunner *m_actions;
};
