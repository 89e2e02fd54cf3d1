#include "support/OneOwner.h"

#include "support/TaggedFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace TestSupport {
namespace {

constexpr uint64_t hole = UINT64_MAX;
constexpr size_t maxMessages = 20;

bool HoldsClusters(const ListedFile& file, const DataRun& run)
{
    if (run.length == 0 || run.offset == hole)
        return false;
    // An NTFS value resident in its file record lies inside the $MFT, off the sector grid.
    return !(file.kind == NtfsFile && run.offset % 512 != 0);
}

bool IsLive(const ListedFile& file)
{
    return file.deletedState == 0 && file.lostPartitionFlag == 0 && file.kind != CarvedFile && file.pathState != 2;
}

struct Held {
    uint64_t begin;
    uint64_t end;
    const ListedFile* owner; // null: known live from a peer
};

}

ListedFile Listed(const DataRecoveryInfo& record)
{
    ListedFile file;
    file.path = record.path ? std::string(record.path, record.pathLength) : std::string();
    if (record.runs && record.runCount)
        file.runs.assign(record.runs, record.runs + record.runCount);
    file.size = record.fileSize;
    file.kind = record.kind;
    file.nodeId = record.nodeId;
    file.deletedState = record.deletedState;
    file.pathState = record.pathState;
    file.dataState = record.dataState;
    file.lostPartitionFlag = record.lostPartitionFlag;
    return file;
}

ListedFile Listed(const nlohmann::json& line)
{
    ListedFile file;
    const auto number = [&](const char* key) { return line.contains(key) ? line[key].get<uint64_t>() : 0; };
    file.path = line.value("path", std::string());
    for (const auto& run : line["runs"])
        file.runs.push_back({run[0].get<uint64_t>(), run[1].get<uint64_t>()});
    file.size = number("fileSize");
    for (uint32_t kind = NtfsFile; kind <= CarvedFile; ++kind)
        if (line["kind"] == DataRecoveryInfoKindName(kind))
            file.kind = kind;
    file.nodeId = static_cast<uint32_t>(number("nodeId"));
    file.deletedState = static_cast<uint8_t>(number("deletedState"));
    file.pathState = static_cast<uint8_t>(number("pathState"));
    file.dataState = static_cast<uint8_t>(number("dataState"));
    file.lostPartitionFlag = static_cast<uint8_t>(number("lostPartitionFlag"));
    return file;
}

void ExpectOneOwnerPerByte(const std::vector<nlohmann::json>& probeLines)
{
    // Each scanned volume, and each lost volume inside one with its own live files.
    std::map<std::tuple<int, int, int>, std::vector<ListedFile>> byVolume;
    for (const auto& line : probeLines) {
        if (!line.contains("runs") || !line.contains("kind"))
            continue;
        const int disk = line.value("diskIndex", 0), volume = line.value("volIndex", 0);
        const auto file = Listed(line);
        byVolume[{disk, volume, 0}].push_back(file);
        if (file.lostPartitionFlag) {
            auto own = file;
            own.lostPartitionFlag = 0;
            byVolume[{disk, volume, line.value("lostPartitionNumber", 0)}].push_back(own);
        }
    }
    for (const auto& [volume, files] : byVolume) {
        SCOPED_TRACE("disk " + std::to_string(std::get<0>(volume)) + " volume " + std::to_string(std::get<1>(volume)) +
                     " lost volume " + std::to_string(std::get<2>(volume)));
        ExpectOneOwnerPerByte(files);
    }
}

void ExpectOneOwnerPerByte(const std::vector<ListedFile>& files, const std::vector<DataRun>& liveKnown)
{
    std::vector<Held> held;
    for (const auto& run : liveKnown)
        held.push_back({run.offset, run.offset + run.length, nullptr});
    for (const auto& file : files)
        if (IsLive(file))
            for (const auto& run : file.runs)
                if (HoldsClusters(file, run))
                    held.push_back({run.offset, run.offset + run.length, &file});
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.begin < b.begin; });
    uint64_t longest = 0;
    for (const auto& h : held)
        longest = std::max(longest, h.end - h.begin);
    size_t messages = 0;
    for (const auto& file : files) {
        for (const auto& run : file.runs) {
            if (!HoldsClusters(file, run))
                continue;
            const uint64_t from = run.offset > longest ? run.offset - longest : 0;
            auto it = std::lower_bound(held.begin(), held.end(), from,
                                       [](const Held& h, uint64_t at) { return h.begin < at; });
            for (; it != held.end() && it->begin < run.offset + run.length; ++it) {
                if (it->end <= run.offset || it->owner == &file)
                    continue;
                // One NTFS record under two names, or two listings of one live file.
                if (it->owner && it->owner->kind == file.kind && it->owner->nodeId == file.nodeId &&
                    IsLive(file) == IsLive(*it->owner) && file.lostPartitionFlag == 0)
                    continue;
                // A live file listed cut or guessed leaves its clusters to the
                // carving, which may find that file whole.
                if (it->owner && file.kind == CarvedFile && it->owner->dataState != DataWhole)
                    continue;
                if (messages++ < maxMessages)
                    ADD_FAILURE() << file.path << " (deleted " << int(file.deletedState) << ", data state "
                                  << int(file.dataState) << ", lost " << int(file.lostPartitionFlag)
                                  << ") has bytes [" << run.offset << ", " << run.offset + run.length << ") where "
                                  << (it->owner ? it->owner->path : std::string("a live file the peer lists"))
                                  << " holds [" << it->begin << ", " << it->end << ")";
            }
        }
    }
    EXPECT_EQ(messages, 0u) << "files over live bytes";
}

void ExpectTaggedFilesTrue(const std::vector<ListedFile>& files,
                           const std::function<std::vector<uint8_t>(const ListedFile&)>& read)
{
    for (const auto& file : files) {
        if (file.size < 12 || file.dataState == DataNone || file.runs.empty())
            continue;
        const auto bytes = read(file);
        if (bytes.size() < 12 || std::memcmp(bytes.data(), "VTAG", 4) != 0)
            continue;
        const uint32_t id = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<uint32_t>(bytes[7]) << 24;
        const auto check = CheckTaggedFile(id, file.size, bytes);
        EXPECT_EQ(check.foreignBlocks, 0u) << file.path << " (data state " << int(file.dataState)
                                           << ") holds blocks of another file";
        if (file.dataState == DataWhole) {
            EXPECT_TRUE(check.exact) << file.path << " is listed whole but is not tagged file " << id << ": "
                                     << check.ownBlocks << " own, " << check.foreignBlocks << " foreign, "
                                     << check.otherBlocks << " other blocks of " << bytes.size() << " bytes";
        }
    }
}

}
