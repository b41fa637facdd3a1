// The dialogs and sheets the sweeps open from the pages of the route table, each reached by
// pressing controls one after the other (a sheet, then the calendar inside it), and the stop
// of the route sweep it is opened on.
#pragma once

#include "support/route_sweep.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class AppWindowDriver;

// Each step: the control clicked, and an item that shows once what it opens is open.
using SweepDialogSteps = QList<QPair<QString, QString>>;
Q_DECLARE_METATYPE(SweepDialogSteps)

// In a _data function: the columns "stop" and "steps", one row per dialog or sheet.
void addSweepDialogRows();

// Opens the steps one after the other with clicks, each check run once its step is open;
// fails the running test when a step does not open.
void openSweepDialogSteps(AppWindowDriver &road, const SweepDialogSteps &steps,
    const std::function<void(const QString &opener)> &check);
// Closes them again with Escape, the last first; fails the running test unless the focus is
// then on a control of what lies beneath (the popup below, or the page).
void closeSweepDialogSteps(AppWindowDriver &road, const SweepDialogSteps &steps);
