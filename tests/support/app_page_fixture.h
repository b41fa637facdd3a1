// For window tests that take each case from a page of the whole application: the application
// started afresh at a launch address, gone to a page and waited for until the page shows its
// data, with its window driven as a person does; ended with the case, its warnings handed back.
#pragma once

#include "support/app_window_driver.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

class QQuickItem;
class TandrelApp;

class AppPageFixture
{
public:
    AppPageFixture();
    ~AppPageFixture();

    // Ends the application of the case before, starts it at `start`, goes to `location` and
    // waits until `screen` is the page on top, settled, with its data shown; false when it
    // does not come.
    bool open(const QString &start, const QString &location, const QString &screen,
        QSize size = QSize(1280, 860));
    // In the test's cleanup(): ends the application and hands back the warnings collected
    // meanwhile (the test fails on any).
    QStringList close();

    TandrelApp &app() const { return *m_app; }
    AppWindowDriver &road() const { return *m_road; }
    // The item with the window's keyboard focus.
    QQuickItem *focused() const;
    // A key pressed and released in the window, then a frame drawn.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

private:
    std::unique_ptr<TandrelApp> m_app;
    std::unique_ptr<AppWindowDriver> m_road;
};
