/*
 * Walks up from the wanted folder to the first one that exists, then makes the missing ones in the
 * opposite order.
 */
#include "cache/owner_only_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

bool makeOwnerOnlyFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir()) return true;
    // Created from the outermost missing folder inwards, each one owner-only.
    QStringList missing;
    QString current = QDir::cleanPath(folder);
    while (!QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        // The root is its own parent, which ends the walk.
        if (parent == current) break;
        current = parent;
    }
    for (const QString &each : std::as_const(missing)) {
        // A failed mkdir is accepted if the folder is there anyway, as when another process made
        // it in between.
        if (!QDir().mkdir(
                each, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
            && !QFileInfo(each).isDir())
            return false;
    }
    return QFileInfo(folder).isDir();
}
