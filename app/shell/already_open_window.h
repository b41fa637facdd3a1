// What a later start shows when the running copy is busy: its sentence in a small window of
// its own, beside the line on the terminal.
#pragma once

#include <QQmlApplicationEngine>
#include <QString>
#include <memory>

// The sentence a later start ends with when the running copy did not answer.
QString alreadyOpenBusyText();

// Loads the window showing `text`; the process's last window closing ends the event loop.
// None (with the engine's warnings printed) when it could not be made.
std::unique_ptr<QQmlApplicationEngine> showAlreadyOpenWindow(const QString &text);
