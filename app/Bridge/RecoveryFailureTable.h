#pragma once
#include "NotWholeFile.h"

#include <QtGlobal>

#include <map>
#include <mutex>
#include <set>

// The failed volumes of one export run. Every failure counts: a file that was
// not written must never end in a run reported as a success.
class RecoveryFailureTable {
public:
    // The engine's answer for one file of the volume; false when the run must end
    // (the engine was told to stop). order is the file's place in the run: files
    // written side by side answer in any order, and the last file's failure decides.
    // A file system error (12) is the export folder refusing the file: counted as
    // a refusal, never as a failure of the source volume.
    bool note(quint64 volumeKey, int resultCode, quint64 order = 0);
    // Files not written for want of a place to write them, by cause: the export
    // folder refused them (swapped for a link, moved, made read-only while files
    // were written), or the writer could not take the user's ids.
    enum class Refusal { FolderChanged = 0, NoUserIds = 1 };
    void noteRefused(Refusal why) { ++refused_[int(why)]; }
    int refusedCount(Refusal why) const { return refused_[int(why)]; }
    // A file that is not whole: written from guessed or cut data, or not written
    // for want of data. It is said by name, not counted as a failed volume.
    void noteNotWhole(const QString& path, quint8 dataState) { notWhole_.append({path, dataState}); }
    const NotWholeFiles& notWhole() const { return notWhole_; }
    // A source disk found gone stays gone for the rest of the run: its volume's
    // files are not asked for again, nor is the disk checked again.
    void noteSourceGone(quint64 volumeKey) { goneVolumes_.insert(volumeKey); }
    bool sourceGone(quint64 volumeKey) const { return goneVolumes_.count(volumeKey) != 0; }
    // A RecoveryErrorType: the last failure decides between source and target, and a
    // full target (code 10) is told apart from one that went away; on the source side
    // a disk gone (code 8) is told apart from every other cause.
    int errorType() const;
    int volumeCount() const { return int(codes_.size()); }
    const std::map<quint64, int>& codes() const { return codes_; }

    static constexpr int readErrorCode = 7;
    static constexpr int folderRefusedCode = 12;
    static constexpr int sourceGoneCode = 8;
    static constexpr int stoppedCode = 14;
    static constexpr int diskFullCode = 10;
    static bool isTargetDiskError(int resultCode);

private:
    std::map<quint64, int> codes_;
    int lastCode_ = 0;
    quint64 lastOrder_ = 0;
    NotWholeFiles notWhole_;
    std::set<quint64> goneVolumes_;
    int refused_[2] = {0, 0};
};

// One run's table, shared by the run's writers under its lock.
struct ExportOutcome {
    std::mutex mutex;
    RecoveryFailureTable table;
    quint64 written = 0; // files written, whole or in part
};
