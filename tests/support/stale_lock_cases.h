// What a crash, a power cut or a restored backup leaves in a lock file that no live process
// holds: one table of cases for every user of the lock (the cache store and the single start),
// each of which must take such a file over at once.
//
//     void aLockFileWithoutALiveHolderIsTakenOver_data() { addStaleLockRows(); }
#pragma once

// Columns: "lock" (the bytes the file holds) and "mode" (its permission bits).
void addStaleLockRows();
