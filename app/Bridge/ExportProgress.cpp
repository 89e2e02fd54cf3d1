/*
 * Keeps every update under one mutex. fileAt holds one in-flight byte count per calling thread,
 * and fileEnded moves that thread's bytes into ended_ so the sum does not drop. StartedFiles paces
 * the names it reports with ProgressPace.
 */
#include "ExportProgress.h"

#include <algorithm>

void ExportProgress::begin(quint64 totalBytes)
{
    std::lock_guard lock(mutex_);
    total_ = totalBytes;
    ended_ = 0;
    inFlight_.clear();
    shown_ = -1;
}

quint64 ExportProgress::totalBytes() const
{
    std::lock_guard lock(mutex_);
    return total_;
}

void ExportProgress::fileAt(quint64 bytes, const std::function<void(int)>& show)
{
    std::lock_guard lock(mutex_);
    // With no total yet, or an empty run, nothing is shown, which also avoids dividing by zero.
    if (total_ == 0)
        return;
    const auto self = std::this_thread::get_id();
    auto mine = std::find_if(inFlight_.begin(), inFlight_.end(), [&](const auto& file) { return file.first == self; });
    if (mine == inFlight_.end())
        inFlight_.emplace_back(self, bytes);
    else
        mine->second = bytes;
    quint64 sum = ended_;
    for (const auto& file : inFlight_)
        sum += file.second;
    // Example: total 1000, ended 300 and two files at 150 and 56 give 506, shown as 50; a later
    // sum of 509 is still 50 and is not shown again.
    const int percent = int(double(sum) * 100.0 / double(total_));
    if (percent <= shown_)
        return;
    shown_ = percent;
    show(percent);
}

void ExportProgress::fileEnded(quint64 bytes)
{
    std::lock_guard lock(mutex_);
    const auto self = std::this_thread::get_id();
    std::erase_if(inFlight_, [&](const auto& file) { return file.first == self; });
    ended_ += bytes;
}

StartedFiles::StartedFiles(quint64 total, Show show) : total_(total), show_(std::move(show)) {}

void StartedFiles::starting(const QString& path)
{
    std::lock_guard lock(mutex_);
    last_ = path;
    // Reaching the total forces a show, so the last file started is named even inside the pace
    // interval.
    if (pace_.due(++count_ == total_)) {
        shownCount_ = count_;
        show_(path, count_, total_);
    }
}

void StartedFiles::finish()
{
    std::lock_guard lock(mutex_);
    if (count_ != 0 && shownCount_ != count_) {
        shownCount_ = count_;
        show_(last_, count_, total_);
    }
}
