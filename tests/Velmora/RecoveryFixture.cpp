/*
 * Helpers for the recovery tests. RegisterVolume describes one byte range of a disk or image file
 * as a single MBR-partition volume. It puts that volume into the shared DiskTable and returns the
 * DiskAndVolumeInfo an engine is built from, so it must run before that engine is made. FoundFile
 * builds a DataRecoveryInfo whose path and run pointers point into its own members. The other
 * helpers call sha256sum, istat, fls and head through TestSupport to hash, locate and fill image
 * files.
 */
#include "Velmora/RecoveryFixture.h"

#include "Disk/DiskTable.h"
#include "support/Tools.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace RecoveryFixture {

DiskAndVolumeInfo RegisterVolume(const std::string& disk, uint64_t start, uint64_t length,
                                 const std::string& fileSystem, uint8_t diskIndex)
{
    const uint64_t size = std::filesystem::file_size(disk);
    DiskInfoWithVolumes entry;
    entry.devicePath = disk;
    entry.diskNumber = diskIndex;
    entry.diskSize = size;
    VolumeInfoItem volume;
    volume.entryKind = VolumeInfoItem::MbrPartition;
    volume.devicePath = disk;
    volume.fileSystem = fileSystem;
    volume.offset = start;
    volume.length = length;
    entry.volumes.push_back(volume);
    auto table = DiskTable::Snapshot();
    // Any entry already registered under this disk number is dropped first, so registering again
    // replaces the disk instead of listing it twice; other disks stay.
    std::erase_if(table, [&](const DiskInfoWithVolumes& d) { return d.diskNumber == diskIndex; });
    table.push_back(entry);
    DiskTable::Replace(table);

    DiskAndVolumeInfo info;
    info.diskName = disk;
    info.volumePath = disk;
    info.volumeLetter = "X:\\";
    info.fileSystem = fileSystem;
    info.startOffset = start;
    // endOffset is exclusive: start 512 with length 1024 gives 1536.
    info.endOffset = start + length;
    info.deviceSize = size;
    info.diskIndex = diskIndex;
    return info;
}

DiskAndVolumeInfo RegisterImage(const std::string& image, const std::string& fileSystem, uint8_t diskIndex)
{
    // The whole file is one volume from offset 0, so its length is the file's size.
    return RegisterVolume(image, 0, std::filesystem::file_size(image), fileSystem, diskIndex);
}

FoundFile::FoundFile(uint32_t kind, std::string foundPath, std::vector<DataRun> fileRuns, uint64_t size,
                     uint8_t diskIndex)
    : path(std::move(foundPath)), runs(std::move(fileRuns))
{
    record = MakeDataRecoveryInfo(static_cast<DataRecoveryInfoKind>(kind));
    record.diskIndex = diskIndex;
    record.fileSize = size;
    // The record points at this object's own runs and path, which is why FoundFile cannot be
    // copied. No runs gives a null pointer with count 0.
    record.runs = runs.empty() ? nullptr : runs.data();
    record.runCount = static_cast<uint8_t>(runs.size());
    record.path = path.c_str();
    record.pathLength = static_cast<uint16_t>(path.size());
    record.deletedState = 1;
}

std::string Sha256(const std::string& path)
{
    std::string out;
    TestSupport::RunCommand("sha256sum " + TestSupport::Quote(path), &out);
    // sha256sum prints the 64 hex digits of the digest before the file name, so only those are
    // kept.
    return out.substr(0, 64);
}

std::vector<DataRun> RunsFromIstat(const std::string& image, const std::string& inode)
{
    const std::string text = TestSupport::RunOrFail("istat " + TestSupport::Quote(image) + " " + inode);
    std::vector<DataRun> runs;
    // Parsing starts right after the 8 characters of "Sectors:" and reads every number that
    // follows as a sector.
    std::istringstream in(text.substr(text.find("Sectors:") + 8));
    uint64_t sector;
    while (in >> sector) {
        // Sectors are 512 bytes, and a sector right after the last run extends that run. Sectors
        // 100, 101, 102 give one run {51200, 1536}; 100 then 105 give two runs.
        if (!runs.empty() && runs.back().offset + runs.back().length == sector * 512)
            runs.back().length += 512;
        else
            runs.push_back({sector * 512, 512});
    }
    return runs;
}

std::string InodeOf(const std::string& image, const std::string& name)
{
    const std::string listing = TestSupport::RunOrFail("fls -r -p " + TestSupport::Quote(image));
    std::smatch match;
    // Matches one line of `fls -r -p` for a regular file, as "r/r 12:\tDCIM/photo.jpg", and
    // captures the inode number.
    const std::regex line("r/r (\\d+):\\t" + name + "\\n");
    // A miss marks the test failed but does not stop it; match[1] is then an empty string.
    EXPECT_TRUE(std::regex_search(listing, match, line)) << listing;
    return match[1];
}

void WriteRandom(const std::string& path, size_t size)
{
    TestSupport::RunOrFail("head -c " + std::to_string(size) + " /dev/urandom > " + TestSupport::Quote(path));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // The whole file is read in binary mode. A file that cannot be opened gives an empty string.
    text << in.rdbuf();
    return text.str();
}

}
