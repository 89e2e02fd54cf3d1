#pragma once
// The environment of a program started by a test: its own home, settings and
// data inside the test's temporary folder, a 0700 runtime folder, offscreen.

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// The runtime folder holds the guard's socket, whose path the kernel caps at
// 107 bytes: it is a short folder of its own under /tmp, wherever the build lies.
inline const QString kRuntimeFolderPattern = QStringLiteral("/tmp/ostrel-run-XXXXXX");

inline bool makePrivateSession(const QTemporaryDir& dir, const QTemporaryDir& run, QProcessEnvironment& environment)
{
    if (!dir.isValid() || !run.isValid() ||
        !QFile::setPermissions(run.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", dir.filePath("home"));
    environment.insert("XDG_RUNTIME_DIR", run.path());
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    environment.insert("XDG_DATA_HOME", dir.filePath("data"));
    environment.insert("XDG_CACHE_HOME", dir.filePath("cache"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return true;
}
