// Acting as another user in one thread, so that a test run as root still meets files that it
// may read but neither write nor change.
#pragma once

#include <QString>

// While it lives, the thread that made it acts as the system's "nobody". Only a process run
// as root can switch (on Linux); elsewhere nothing changes and `active` is false: skip the
// case then. Other threads keep their user; a thread started meanwhile takes on "nobody".
class AnotherUser
{
public:
    // The folder is opened to others (0755), so that the other user can reach its files.
    explicit AnotherUser(const QString &folder);
    ~AnotherUser();

    AnotherUser(const AnotherUser &) = delete;
    AnotherUser &operator=(const AnotherUser &) = delete;

    bool active() const { return m_active; }

private:
    bool m_active = false;
};
