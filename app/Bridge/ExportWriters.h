#pragma once
// The export's writers: files handed out in the export's walk are written by a
// few threads at once. Creating files in one folder takes that folder's lock in
// the kernel, so each folder's files go to one writer, in the order handed out
// (a new folder to the writer with the least queued), and writers in different
// folders do not wait for one another. The queues hold
// a few thousand files together, whichever writers they wait for: a walk that
// hands out a folder at a time keeps several folders, and so several writers,
// busy, and a run of any size holds little in memory.
#include "DataRecoveryRequest.h"

#include <QHash>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One file of an export run, with everything its writer needs: the writer never
// reads the model's record, only this copy of it.
struct ExportItem {
    ExportItem(const DocumentInfo* record, const QString& shownPath, const QString& exportPath, quint64 order);

    DataRecoveryRequest request;
    QString shownPath; // the record's display path, named while it is written
    QString path;      // below the export folder
    quint64 volumeKey; // recordVolumeKey
    quint8 state;      // FileDataState
    quint64 order;     // place in the walk, from 1
};

class ExportWriters {
public:
    // Writes one item; false ends the run (the export was stopped): what is still
    // queued is dropped, unwritten.
    using Write = std::function<bool(const ExportItem&)>;
    // Called on each writer's thread before its first item; the write it gives
    // is kept until the thread ends, with what it holds for that thread (the
    // identity the files are written under).
    using MakeWrite = std::function<Write()>;

    ExportWriters(int writers, MakeWrite makeWrite);
    // Waits for the queued items (finish).
    ~ExportWriters();

    ExportWriters(const ExportWriters&) = delete;
    ExportWriters& operator=(const ExportWriters&) = delete;

    // The writer count for this machine: a few, for file creation scales over a
    // few cores and no further.
    static int defaultCount();

    // Queues item for the writer of its folder, waiting while that writer's queue is full.
    void add(std::unique_ptr<ExportItem> item);
    // True once a write ended the run.
    bool stopped() const;
    // Waits until every queued item was written or dropped, and stops the writers.
    void finish();

private:
    struct Writer {
        std::deque<std::unique_ptr<ExportItem>> queue;
        std::condition_variable work;
        std::thread thread;
    };

    void loop(Writer& writer);

    static constexpr size_t queueLimit = 3072;
    const MakeWrite makeWrite_;
    mutable std::mutex mutex_;
    std::condition_variable room_;
    bool closing_ = false;
    bool stopped_ = false;
    size_t queued_ = 0;
    std::vector<std::unique_ptr<Writer>> writers_;
    // Under mutex_: the writer each folder of the run went to.
    QHash<QString, int> writerOfFolder_;
    size_t lastChosen_ = 0;
};
