// Folders of the application's own files, made so that only their owner can enter them.
#pragma once

#include <QString>

// Makes the folder and every missing folder above it, each owner-only (0700). True when the
// folder exists afterwards; folders that existed already are left as they are.
bool makeOwnerOnlyFolder(const QString &folder);
