#include "support/another_user.h"

#include <QFile>

#ifdef Q_OS_LINUX
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

AnotherUser::AnotherUser(const QString &folder)
{
#ifdef Q_OS_LINUX
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody || nobody->pw_uid == 0) return;
    if (::chmod(QFile::encodeName(folder).constData(), 0755) != 0) return;
    // The system call itself, not the C library's wrapper, which switches every thread.
    m_active = ::syscall(SYS_setresuid, -1, nobody->pw_uid, -1) == 0;
#else
    Q_UNUSED(folder);
#endif
}

AnotherUser::~AnotherUser()
{
#ifdef Q_OS_LINUX
    if (m_active && ::syscall(SYS_setresuid, -1, 0, -1) != 0) ::abort(); // never go on as nobody
#endif
}
