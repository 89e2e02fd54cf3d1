#pragma once
// What an export shows while its writers copy. Several files are in flight at
// once, each writer reporting its own file's bytes: the percent adds every file
// in flight to those ended and only ever rises within a run, and the file named
// is one a writer is starting, never one still waiting in a queue.
#include "ProgressPace.h"

#include <QString>

#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class ExportProgress {
public:
    // A new run of totalBytes: nothing in flight, nothing shown yet.
    void begin(quint64 totalBytes);
    quint64 totalBytes() const;
    // The calling thread's file has bytes written so far. show gets the percent
    // (truncated; above 100 when the bytes outgrow the total) when it rose, under
    // the lock, so what is shown never goes back.
    void fileAt(quint64 bytes, const std::function<void(int percent)>& show);
    // The calling thread's file ended, with bytes counted for it.
    void fileEnded(quint64 bytes);

private:
    mutable std::mutex mutex_;
    quint64 total_ = 0;
    quint64 ended_ = 0;
    std::vector<std::pair<std::thread::id, quint64>> inFlight_;
    int shown_ = -1;
};

// The file named while a run's writers start their files: the first, then a few
// a second, and the last one started (finish).
class StartedFiles {
public:
    using Show = std::function<void(const QString& path, quint64 count, quint64 total)>;
    StartedFiles(quint64 total, Show show);
    // A writer starts the file shown as path.
    void starting(const QString& path);
    // After the writers ended: the last file started shows if it has not.
    void finish();

private:
    std::mutex mutex_;
    const quint64 total_;
    const Show show_;
    ProgressPace pace_;
    quint64 count_ = 0;
    quint64 shownCount_ = 0;
    QString last_;
};
