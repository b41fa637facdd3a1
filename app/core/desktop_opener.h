// Opens an address with the desktop's opener (xdg-open) as a child process whose input and
// output are the null device: the opener names an address it cannot open on its standard
// error, and a call address carries the call token.
#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

class DesktopOpener
{
public:
    DesktopOpener() = default;
    // Ends the openers still running, without reporting them.
    ~DesktopOpener();
    DesktopOpener(const DesktopOpener &) = delete;
    DesktopOpener &operator=(const DesktopOpener &) = delete;

    // False when the desktop has no opener on the PATH. Otherwise the opener runs on its own
    // and `failed` is called once, later, when it could not start or ended with an error (no
    // handler for the address).
    bool open(const QUrl &url, std::function<void()> failed);
    // How many openers are still running.
    int running() const;

private:
    QObject m_running; // the parent of each opener until it ends
};
