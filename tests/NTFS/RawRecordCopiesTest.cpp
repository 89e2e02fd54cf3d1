// File records the raw search finds outside the $MFT that are not files of
// the volume: an old copy of a record still in use (a moved $MFT, a
// defragmenter's leftovers) repeats a live file and is no deleted one; a
// record of another volume's $MFT (a shadow-copy store's copy of the disk's
// second volume, left in a deleted file's clusters) names another volume's
// file. An earlier file of the volume, whose number a new file took, stays a
// deleted file.
#include "NTFS/NtfsImage.h"
#include "NTFS/NtfsVolumeBytes.h"
#include "support/OneOwner.h"
#include "support/ProbeOutput.h"
#include "support/RecoveryTally.h"
#include "support/TaggedFiles.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using TestSupport::Quote;
using TestSupport::RunOrFail;

constexpr uint64_t clusterSize = 4096;
constexpr uint64_t freeCluster = 3000; // 11.7 MiB into the 16 MiB volume

std::string Inode(const std::string& image, const std::string& path)
{
    const auto files = NtfsImage::ListFiles(image);
    const auto it = files.find(path);
    EXPECT_NE(it, files.end()) << path;
    return it == files.end() ? "0" : std::to_string(it->second);
}

std::vector<TestSupport::ListedFile> Scan(const std::string& image)
{
    std::string output;
    EXPECT_EQ(TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(image) + TestSupport::ProbePath() +
                                          " scan --disk 0 --volume 0 2>/dev/null",
                                      &output),
              0);
    const auto lines = TestSupport::ParseJsonLines(output);
    TestSupport::ExpectOneOwnerPerByte(lines);
    std::vector<TestSupport::ListedFile> files;
    for (const auto& line : lines)
        if (line.contains("runs") && line["kind"] == "NtfsFile")
            files.push_back(TestSupport::Listed(line));
    return files;
}

}

TEST(RawRecordCopies, AnOldCopyOfALiveRecordInFreeSpaceIsNoDeletedFile)
{
    REQUIRE_NTFS_TOOLS();
    TestSupport::TempDir dir;
    TestSupport::WriteTaggedFile(dir / "photo.bin", 1, 48 * 1024);
    const std::string image = dir / "ntfs.img";
    NtfsImage::Make(image, 16, "-c 4096",
                    "mkdir \"$M/Docs\" && cp " + Quote(dir / "photo.bin") + " \"$M/Docs/photo.bin\" && sync");
    ASSERT_FALSE(HasFatalFailure());

    // The live record, copied where the bitmap says nothing lies.
    const std::string inode = Inode(image, "Docs/photo.bin");
    const std::string mft = NtfsImage::Icat(image, 0);
    const uint64_t number = std::stoull(inode);
    ASSERT_GE(mft.size(), (number + 1) * 1024);
    const std::string record = mft.substr(number * 1024, 1024);
    ASSERT_EQ(record.substr(0, 4), "FILE");
    std::string status;
    TestSupport::RunCommand("blkstat " + Quote(image) + " " + std::to_string(freeCluster), &status);
    ASSERT_NE(status.find("Not Allocated"), std::string::npos) << status;
    {
        std::fstream out(image, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(static_cast<std::streamoff>(freeCluster * clusterSize));
        out.write(record.data(), static_cast<std::streamsize>(record.size()));
        ASSERT_TRUE(out.good());
    }

    const auto files = Scan(image);
    int live = 0, copies = 0;
    for (const auto& file : files) {
        if (file.nodeId != number)
            continue;
        (file.deletedState == 0 ? live : copies) += 1;
        if (file.deletedState != 0)
            ADD_FAILURE() << file.path << " listed again as deleted, data state " << int(file.dataState);
    }
    EXPECT_EQ(live, 1);
    EXPECT_EQ(copies, 0);
}

namespace {

namespace fs = std::filesystem;

constexpr uint64_t MiB = 1024 * 1024;
constexpr uint64_t volumeMiB = 20;
constexpr uint64_t firstStart = 1 * MiB;
constexpr uint64_t secondStart = 22 * MiB;

struct VolumeFile {
    uint32_t id;
    std::string path; // with "/"
    uint64_t size;
};

// Volume 0: more files than volume 1, so that its $MFT holds in use every
// number volume 1 gives its files.
const std::vector<VolumeFile> firstFiles = {
    {1, "Windows/a.bin", 20000}, {2, "Windows/b.bin", 9000},  {3, "Windows/c.txt", 500},
    {4, "Windows/d.bin", 30000}, {5, "Windows/e.txt", 400},   {6, "Windows/f.bin", 12000},
    {7, "Windows/g.bin", 8000},  {8, "Windows/h.txt", 300},   {9, "Windows/i.bin", 16000},
    {10, "Windows/j.bin", 7000},
};
// A shadow-copy store of volume 0 holding records it copied; deleted, its clusters are free.
const std::string storePath = "System Volume Information/{3808876b-c176-4e48-b7ae-04046e6cc752}";
constexpr uint64_t storeSize = 512 * 1024;
// Volume 1: two resident values (a settings file, a folder's desktop.ini), two in clusters.
const std::vector<VolumeFile> secondFiles = {
    {21, "Users/Default/WPSettings.dat", 300},
    {22, "Users/Default/Desktop/desktop.ini", 282},
    {23, "Users/Default/photo.bin", 40000},
    {24, "Users/Default/notes.bin", 9000},
};
// Of volume 0: written last, its record copied, then deleted and its number
// taken by a new file (ntfs-3g takes the lowest free record, one sequence number up).
const VolumeFile earlierFile = {30, "old.txt", 600};
const VolumeFile laterFile = {31, "new.txt", 700};

struct ForeignCase {
    const char* name;
    bool foreignRecords; // volume 1's records copied into volume 0's store
    bool earlierRecord;  // volume 0's own earlier record copied there
};

const std::vector<ForeignCase>& ForeignCases()
{
    static const std::vector<ForeignCase> cases = {
        {"another volume's records in a deleted store", true, false},
        {"this volume's earlier record, its number taken", false, true},
        {"both", true, true},
    };
    return cases;
}

std::string WriteScript(const fs::path& staging, const std::vector<VolumeFile>& files)
{
    std::string script;
    for (const auto& file : files) {
        const fs::path copy = staging / std::to_string(file.id);
        TestSupport::WriteTaggedFile(copy, file.id, file.size);
        const std::string target = "\"$M/" + file.path + "\"";
        script += "mkdir -p \"$(dirname " + target + ")\"\ncp " + Quote(copy) + " " + target + "\n";
    }
    return script;
}

std::string RecordBytes(const std::string& image, uint64_t inode)
{
    const std::string mft = NtfsImage::Icat(image, 0);
    EXPECT_GE(mft.size(), (inode + 1) * 1024) << image;
    if (mft.size() < (inode + 1) * 1024)
        return {};
    const std::string record = mft.substr(inode * 1024, 1024);
    EXPECT_EQ(record.substr(0, 4), "FILE") << "record " << inode;
    return record;
}

std::vector<TestSupport::WrittenFile> Written(const std::vector<VolumeFile>& files, bool deleted = false)
{
    std::vector<TestSupport::WrittenFile> written;
    for (const auto& file : files) {
        const auto bytes = TestSupport::TaggedFileBytes(file.id, file.size);
        written.push_back({file.path, std::string(bytes.begin(), bytes.end()), {}, deleted});
    }
    return written;
}

std::string Leaf(const std::string& path)
{
    return path.substr(path.find_last_of("/\\") + 1);
}

class ForeignRecords : public ::testing::TestWithParam<size_t> {};

TEST_P(ForeignRecords, OnlyThisVolumesEarlierFilesAreItsDeletedFiles)
{
    REQUIRE_NTFS_TOOLS();
    for (const char* tool : {"sfdisk", "tsk_recover"})
        REQUIRE_TOOL(tool);
    const ForeignCase& c = ForeignCases().at(GetParam());
    SCOPED_TRACE(c.name);
    TestSupport::TempDir dir;
    const std::string first = dir / "first.img", second = dir / "second.img";
    fs::create_directories(dir / "staging");
    NtfsImage::Make(second, volumeMiB, "-Q -p " + std::to_string(secondStart / 512),
                    WriteScript(dir / "staging", secondFiles) + "sync\n");
    NtfsImage::Make(first, volumeMiB, "-Q -p " + std::to_string(firstStart / 512),
                    WriteScript(dir / "staging", firstFiles) + WriteScript(dir / "staging", {earlierFile}) + "sync\n");
    ASSERT_FALSE(HasFatalFailure());
    const uint64_t earlier = NtfsImage::ListFiles(first).at(earlierFile.path);

    // The records the store keeps, one after another from its third cluster.
    std::vector<std::string> records;
    std::set<std::string> foreignLeaves;
    if (c.foreignRecords) {
        const auto secondListed = NtfsImage::ListFiles(second);
        for (const auto& file : secondFiles) {
            records.push_back(RecordBytes(second, secondListed.at(file.path)));
            foreignLeaves.insert(Leaf(file.path));
        }
    }
    if (c.earlierRecord)
        records.push_back(RecordBytes(first, earlier));
    ASSERT_FALSE(HasFatalFailure());
    auto storeBytes = TestSupport::TaggedFileBytes(40, storeSize);
    for (size_t i = 0; i < records.size(); ++i)
        std::copy(records[i].begin(), records[i].end(), storeBytes.begin() + static_cast<std::ptrdiff_t>(2 * clusterSize + i * 1024));
    const std::string storeCopy = dir / "staging/store";
    NtfsImage::WriteAll(storeCopy, storeBytes);
    // The store is written and the earlier file deleted; after a remount (ntfs-3g
    // then takes the lowest free record) a new file takes its number and the store is deleted.
    NtfsImage::RunMounted(first, "mkdir -p \"$M/System Volume Information\"\ncp " + Quote(storeCopy) + " \"$M/" +
                                     storePath + "\"\nrm \"$M/" + earlierFile.path + "\"\n");
    NtfsImage::RunMounted(first, WriteScript(dir / "staging", {laterFile}) + "sync\nrm \"$M/" + storePath + "\"\n");
    ASSERT_FALSE(HasFatalFailure());
    const auto firstAfter = NtfsImage::ListFiles(first);
    ASSERT_EQ(firstAfter.at(laterFile.path), earlier) << "the new file takes the earlier one's number";
    std::set<uint64_t> firstInUse;
    for (const auto& [path, inode] : firstAfter)
        firstInUse.insert(inode);
    for (const auto& [path, inode] : NtfsImage::ListFiles(second))
        if (foreignLeaves.count(Leaf(path))) {
            ASSERT_EQ(firstInUse.count(inode), 1u) << "volume 0 holds number " << inode << " in use";
        }

    const std::string disk = dir / "disk.img";
    RunOrFail("truncate -s " + std::to_string(secondStart / MiB + volumeMiB + 2) + "M " + Quote(disk));
    RunOrFail("printf 'start=" + std::to_string(firstStart / 512) + ", size=" + std::to_string(volumeMiB * MiB / 512) +
              ", type=7\\nstart=" + std::to_string(secondStart / 512) + ", size=" +
              std::to_string(volumeMiB * MiB / 512) + ", type=7\\n' | sfdisk -q " + Quote(disk));
    for (const auto& [image, start] : {std::pair{first, firstStart}, std::pair{second, secondStart}})
        RunOrFail("dd if=" + Quote(image) + " of=" + Quote(disk) + " bs=512 seek=" + std::to_string(start / 512) +
                  " conv=notrunc status=none");

    // Each volume of the disk scanned, its files tallied against what was written to it.
    std::string list;
    TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(disk) + TestSupport::ProbePath() + " list 2>/dev/null",
                            &list);
    std::map<uint64_t, int> volumeAt;
    for (const auto& line : TestSupport::ParseJsonLines(list))
        if (line["diskIndex"] == 0)
            volumeAt[line["startOffset"].get<uint64_t>()] = line["volIndex"].get<int>();
    ASSERT_EQ(volumeAt.count(firstStart), 1u) << list;
    ASSERT_EQ(volumeAt.count(secondStart), 1u) << list;
    std::string scan;
    TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(disk) + TestSupport::ProbePath() + " scan --disk 0 --volume " +
                                std::to_string(volumeAt[firstStart]) + " --disk 0 --volume " +
                                std::to_string(volumeAt[secondStart]) + " 2>/dev/null",
                            &scan);
    const auto lines = TestSupport::ParseJsonLines(scan);
    TestSupport::ExpectOneOwnerPerByte(lines);

    auto firstWritten = Written(firstFiles);
    firstWritten.push_back(Written({laterFile})[0]);
    firstWritten.push_back({storePath, std::string(storeBytes.begin(), storeBytes.end()), {}, true});
    if (c.earlierRecord)
        firstWritten.push_back(Written({earlierFile}, true)[0]);
    const auto secondWritten = Written(secondFiles);
    size_t foreignListed = 0;
    std::vector<TestSupport::Tally> ours;
    for (const auto& [start, written] : {std::pair{firstStart, firstWritten}, std::pair{secondStart, secondWritten}}) {
        // The metadata files (records below 16) are left out: the $MFT holds
        // 512-byte blocks (a record's zeroed second half) the copies in the store repeat.
        std::vector<nlohmann::json> own;
        for (const auto& line : lines)
            if (line.contains("runs") && line["volIndex"] == volumeAt[start] &&
                !(line["deletedState"] == 0 && line["nodeId"].get<uint32_t>() < 16))
                own.push_back(line);
        if (start == firstStart)
            for (const auto& line : own)
                if (foreignLeaves.count(Leaf(line["path"].get<std::string>()))) {
                    ++foreignListed;
                    ADD_FAILURE() << "volume 0 lists another volume's file " << line.dump();
                }
        const std::string work = dir / ("ours-" + std::to_string(start));
        fs::create_directories(work);
        ours.push_back(TestSupport::RecoverAndTally(written, disk, own, work));
    }
    const std::string peerWork = dir / "peer";
    fs::create_directories(peerWork + "/0");
    fs::create_directories(peerWork + "/1");
    const auto peerFirst = TestSupport::TskTally(firstWritten, disk, firstStart, peerWork + "/0");
    const auto peerSecond = TestSupport::TskTally(secondWritten, disk, secondStart, peerWork + "/1");
    // fls lists no record found outside the $MFT: its deleted entries of volume 0 are the $MFT's own.
    std::string fls;
    EXPECT_EQ(TestSupport::RunCommand("fls -r -d -o " + std::to_string(firstStart / 512) + " " + Quote(disk), &fls), 0);
    size_t flsForeign = 0;
    for (const auto& leaf : foreignLeaves)
        flsForeign += fls.find(leaf) != std::string::npos;
    std::printf("FIGURES (volume: exact by name / listed whole, not exact / lost / foreign-volume files listed) | %s | "
                "velmora 0: %zu / %zu / %zu / %zu, 1: %zu / %zu / %zu | tsk_recover 0: %zu / %zu, 1: %zu / %zu | "
                "fls -d 0: %zu |\n",
                c.name, ours[0].exactByName, ours[0].unsoundWhole, ours[0].lost, foreignListed, ours[1].exactByName,
                ours[1].unsoundWhole, ours[1].lost, peerFirst.exactByName, peerFirst.lost, peerSecond.exactByName,
                peerSecond.lost, flsForeign);

    for (const auto& tally : ours) {
        EXPECT_EQ(tally.foreign, 0u) << ::testing::PrintToString(tally.foreignPaths);
        EXPECT_EQ(tally.unsoundWhole, 0u) << ::testing::PrintToString(tally.unsoundWholePaths);
    }
    EXPECT_EQ(foreignListed, 0u);
    EXPECT_EQ(ours[0].exactByName, firstWritten.size()) << "the earlier file, whole in its record, comes back too";
    EXPECT_EQ(ours[1].exactByName, secondWritten.size());
    TestSupport::ExpectAsGoodAs(ours[0], peerFirst, "tsk_recover");
    TestSupport::ExpectAsGoodAs(ours[1], peerSecond, "tsk_recover");
}

INSTANTIATE_TEST_SUITE_P(Cases, ForeignRecords, ::testing::Range<size_t>(0, ForeignCases().size()));

}
