// What a crash, a power cut or a restored backup leaves in a lock file that no live process
// holds: one table of cases for every user of the lock (the cache store and the single start),
// each of which must take such a file over at once.
//
//     void aLockFileWithoutALiveHolderIsTakenOver_data() { addStaleLockRows(); }
#pragma once

#include <QString>

// Columns: "lock" (the bytes the file holds) and "mode" (its permission bits).
void addStaleLockRows();

// Lock files that are no plain file, as another program or user may leave them: no lock can
// be made on them, none may be waited on (opening a FIFO that no one writes to waits for a
// writer), and each is left as it was found.
//
//     void aLockFileOfAnotherKindIsNeverWaitedOn_data() { addLockFileKindRows(); }
enum class LockFileKind { fifo, folder, linkToFile, linkToNowhere };

// Columns: "kind" (LockFileKind) and "otherUser": true when the lock file is looked at as
// another user, who may read it but not write or change it (see AnotherUser).
void addLockFileKindRows();
// Puts a lock file of the kind at the path (a link's target lies beside it); the reason when
// it cannot be made, else an empty text.
QString makeLockFileOfKind(const QString &path, LockFileKind kind);
// The lock file is still of its kind, and a link's target is as it was made (a link to
// nowhere still leads nowhere).
bool lockFileOfKindIsIntact(const QString &path, LockFileKind kind);
