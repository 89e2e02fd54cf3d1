// Queries over 1,000,000 found files in the document manager: sort by name,
// search, filter re-evaluation and select all, each beside its peer doing the
// same work in the same process over the same records held in memory (no
// process start, no file read on either side): a parallel sort of the names
// with glibc's strverscmp (one sorted part per core, merged), a
// case-insensitive strcasestr over every name, and plain loops over the same
// records' type, size and time for the filter and for select
// all's pass. Best of three alternating rounds; each side's count of matches
// printed beside the other's.
#include "DocumentComparator.h"
#include "DocumentManager.h"
#include "FileFilterManager.h"
#include "QDiskAndVolumeInfo.h"

#include "NameTable.h"
#include "../BenchSupport.h"

#include "DataRecovery/DataRecoveryInfo.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What the filter and select all look at, per record, as the peer holds it.
struct PeerRecord {
    std::string extension;
    uint64_t size;
    int64_t modifyTime;
};

// Best of rounds, the two sides alternating (the side that went second goes first
// in the next round); prepare runs untimed before each side's turn.
struct Race {
    double ours = 1e300;
    double peer = 1e300;
    void run(int rounds, const std::function<void()>& prepare, const std::function<void()>& oursWork,
             const std::function<void()>& peerWork)
    {
        for (int round = 0; round < rounds; ++round)
            for (int turn = 0; turn < 2; ++turn) {
                const bool oursTurn = (turn == 0) == (round % 2 == 0);
                prepare();
                const auto start = Clock::now();
                (oursTurn ? oursWork : peerWork)();
                const double seconds = BenchSupport::Seconds(start);
                double& best = oursTurn ? ours : peer;
                best = std::min(best, seconds);
            }
    }
};

void report(const char* what, const Race& race, const char* peerName, const char* target, const std::string& counts)
{
    std::printf("%-22s %8.3f s   %-38s %8.3f s   ratio %5.2f (target %s)   %s\n", what, race.ours, peerName,
                race.peer, race.peer > 0 ? race.ours / race.peer : 0.0, target, counts.c_str());
}

bool versionLess(const std::string& a, const std::string& b)
{
    return strverscmp(a.c_str(), b.c_str()) < 0;
}

// One part per core sorted on its own thread, then the parts merged pairwise, each
// merge of a level on its own thread.
void peerSort(std::vector<std::string>& names, unsigned cores)
{
    const size_t parts = std::max<size_t>(1, std::min<size_t>(cores, names.size()));
    std::vector<size_t> bounds;
    for (size_t i = 0; i <= parts; ++i)
        bounds.push_back(names.size() * i / parts);
    {
        std::vector<std::thread> threads;
        for (size_t i = 0; i < parts; ++i)
            threads.emplace_back([&, i] { std::sort(names.begin() + bounds[i], names.begin() + bounds[i + 1], versionLess); });
        for (auto& thread : threads)
            thread.join();
    }
    while (bounds.size() > 2) {
        std::vector<size_t> merged{0};
        std::vector<std::thread> threads;
        for (size_t i = 0; i + 2 < bounds.size(); i += 2) {
            threads.emplace_back([&, i] {
                std::inplace_merge(names.begin() + bounds[i], names.begin() + bounds[i + 1],
                                   names.begin() + bounds[i + 2], versionLess);
            });
            merged.push_back(bounds[i + 2]);
        }
        if (bounds.size() % 2 == 0)
            merged.push_back(bounds.back());
        for (auto& thread : threads)
            thread.join();
        bounds = std::move(merged);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    fillNameTable();
    const BenchSupport::Arguments arguments(argc, argv, "model_queries [records]");
    const int count = static_cast<int>(arguments.Count(1, 1000000));
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    constexpr int rounds = 3;
    std::printf("records %d, cores %u, load %s\n", count, cores, BenchSupport::LoadAverage().c_str());

    std::vector<std::string> names;
    std::vector<PeerRecord> peerRecords;
    names.reserve(size_t(count));
    peerRecords.reserve(size_t(count));
    DocumentManager manager;
    ScanTargetInfo target;
    target.nodeTypeCode = 3;
    target.name = "Bench (sdb1)";
    manager.resetForScan(target);
    QDiskAndVolumeInfo volume;
    volume.displayName = "Bench (sdb1)";
    volume.volumeLetter = "/media/bench";
    volume.volumePath = "/dev/sdb1";
    static const char* const extensions[] = {"jpg", "png", "mp4", "mp3", "docx", "pdf", "txt", "zip", "dat", ""};
    static const char* const words[] = {"Users", "ann", "Documents", "Pictures", "2019", "Holiday", "Windows",
                                        "Temp", "Music", "Camera", "Backup", "Scans"};
    std::mt19937_64 random(7);
    std::vector<DataRun> runs{{4096, 4096}};
    for (int i = 0; i < count; ++i) {
        std::string path;
        const int depth = 1 + int(random() % 3);
        for (int d = 0; d < depth; ++d)
            path += std::string("\\") + words[random() % std::size(words)] + std::to_string(random() % 40);
        const char* extension = extensions[random() % std::size(extensions)];
        const std::string name = "IMG_" + std::to_string(random() % 100000) + "_" + std::to_string(i)
                                 + (*extension ? std::string(".") + extension : std::string());
        path += "\\" + name;
        names.push_back(name);
        DataRecoveryInfo info = MakeDataRecoveryInfo(NtfsFile);
        info.fileSize = random() % (1 << 22);
        info.modifyTime = 120000000000000000LL + int64_t(random() % 100000000000000000LL);
        info.runs = runs.data();
        info.runCount = 1;
        info.path = path.c_str();
        info.pathLength = uint16_t(path.size());
        info.deletedState = random() % 3 == 0;
        peerRecords.push_back({extension, info.fileSize, info.modifyTime});
        manager.onEngineEvent(volume, info);
    }
    manager.waitForIdle(600000);
    std::printf("intake done: %llu files\n", manager.totalFoundSizeAndCount().second);
    std::printf("in-process, same records in memory on both sides, best of %d alternating rounds\n", rounds);

    const QVector<DocumentInfo*> records = manager.allFileRecords();
    QVector<DocumentInfo*> ourSorted;
    std::vector<std::string> peerSorted;
    Race sort;
    sort.run(
        rounds, [&] { ourSorted = records; peerSorted = names; },
        [&] { sortDocuments(ourSorted, 0, Qt::AscendingOrder); }, [&] { peerSort(peerSorted, cores); });
    const bool peerInOrder = std::is_sorted(peerSorted.begin(), peerSorted.end(), versionLess);
    report("sort by name", sort, "strverscmp sort, a part per core", "ratio <= 1.0",
           std::to_string(ourSorted.size()) + " sorted, peer " + std::to_string(peerSorted.size())
               + (peerInOrder ? "" : " OUT OF ORDER"));

    size_t peerFound = 0;
    Race search;
    search.run(
        rounds, [] {},
        [&] {
            manager.startDocumentSearch("2", QSharedPointer<QAtomicInteger<bool>>::create(false));
            manager.waitForIdle(600000);
        },
        [&] {
            peerFound = size_t(std::count_if(names.begin(), names.end(),
                                             [](const std::string& name) { return strcasestr(name.c_str(), "2"); }));
        });
    report("search \"2\"", search, "strcasestr over every name", "ratio <= 3.0",
           std::to_string(manager.searchResultSizeAndCount().second) + " found, peer " + std::to_string(peerFound));

    FileFilterManager* filters = FileFilterManager::instance();
    filters->setFileTypeFilter(0x1 | 0x8, {});
    filters->setModifiedDateFilter(5, 0, 4102444800000LL);
    filters->setFileSizeFilter(6, 1024, 1 << 21);
    filters->setExclusionFlags(0xF);
    size_t peerPassing = 0;
    Race filter;
    // The same kind of test per record: a type among a set, a size range, a time range.
    filter.run(
        rounds, [] {},
        [&] {
            manager.setFilterCriteriaUpdated(1);
            manager.waitForIdle(600000);
        },
        [&] {
            peerPassing = size_t(std::count_if(peerRecords.begin(), peerRecords.end(), [](const PeerRecord& r) {
                const std::string& e = r.extension;
                // The records' times count 100 ns from 1601; the bound is in ms from 1970.
                const int64_t ms = (r.modifyTime - 116444736000000000LL) / 10000;
                return (e == "jpg" || e == "png" || e == "docx" || e == "pdf" || e == "txt") && r.size != 0
                       && r.size >= 1024 && r.size <= 2097152 && ms >= 0 && ms <= 4102444800000LL;
            }));
        });
    report("filter re-evaluation", filter, "a loop over type, size, time", "<= 1 s on 16 cores",
           "peer passes " + std::to_string(peerPassing));

    uint64_t peerBytes = 0;
    uint64_t peerChecked = 0;
    Race selectAll;
    // Each turn starts from nothing checked; one pass over every record adds its size and count.
    selectAll.run(
        rounds,
        [&] {
            manager.selectionDocumentNodeState(Qt::Unchecked, 1);
            manager.waitForIdle(600000);
        },
        [&] {
            manager.selectionDocumentNodeState(Qt::Checked, 1);
            manager.waitForIdle(600000);
        },
        [&] {
            peerBytes = 0;
            peerChecked = 0;
            for (const PeerRecord& r : peerRecords) {
                peerBytes += r.size;
                ++peerChecked;
            }
        });
    // The last turn's preparation cleared the checks: checked once more, untimed, to count them.
    manager.selectionDocumentNodeState(Qt::Checked, 1);
    manager.waitForIdle(600000);
    report("select all", selectAll, "a loop summing size and count", "<= 1 s on 16 cores",
           std::to_string(manager.recountCheckedFiles(false).first) + " checked, peer "
               + std::to_string(peerChecked) + " (" + std::to_string(peerBytes) + " bytes)");
    manager.shutdown();
    return 0;
}
