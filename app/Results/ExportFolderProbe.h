#pragma once
// Whether files can be created in a chosen export folder, and how much room
// this user has there.
#include <QString>

// 0 when files can be created in folder, else the errno of the failed create
// (EACCES, EROFS, ENOSPC...). The probe is a uniquely named file (O_CREAT |
// O_EXCL, removed at once): a file of the user's is never opened. Started
// through pkexec for a user, the files become theirs: the probe runs as that
// user, so a folder only root may write to is refused as it would be to them.
int createErrorIn(const QString& folder);

// What this user may still write there (statvfs f_bavail x f_frsize); 0 on failure.
quint64 userFreeBytes(const QString& folder);
