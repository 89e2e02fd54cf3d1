// Deleted files whose clusters a new file has taken since, on volumes the real
// tools make: the scan must never list them whole with the new file's bytes.
// Each volume gets five tagged files in Docs; F2-F4 are deleted, a filler is
// written until the volume is full (or, with mtools, over exactly their
// clusters), then F5 is deleted and stays intact. What The Sleuth Kit's icat
// gives for each deleted file says whose bytes its clusters hold now.
#include "FAT/FatImages.h"
#include "NTFS/NtfsImage.h"
#include "NTFS/NtfsScanFixture.h"
#include "NTFS/NtfsVolumeBytes.h"
#include "Velmora/DataRecoveryMultiImpl.h"
#include "Velmora/RecoveryFixture.h"
#include "support/OneOwner.h"
#include "support/TaggedFiles.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>

namespace {

using TestSupport::ListedFile;
using TestSupport::Quote;
using TestSupport::RunOrFail;

constexpr uint64_t taggedSize = 48 * 1024;
constexpr uint32_t fillerId = 99;
constexpr int fileCount = 5;

struct Volume {
    std::string image;
    std::string fileSystem; // as the disk table names it
    std::string why;        // a missing tool: skip
    bool recycled = false;  // also an emptied Recycle Bin item, F6.BIN, under the filler
    uint64_t lostAt = 0;    // a volume at this byte of a disk without a partition table: a lost one
    std::string peerImage{}; // what The Sleuth Kit reads, when the scanned image is damaged
    std::string unnamedRecord{}; // a deleted record whose $FILE_NAME is damaged: listed under "Unknown"
};

// A Recycle Bin "$I" record (version 2) naming the item's former path.
void WriteRecycleRecord(const std::string& path, const std::u16string& formerPath, uint64_t size)
{
    std::string bytes(28, '\0');
    bytes[0] = 2;
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = static_cast<char>(size >> (8 * i));
    const uint32_t units = static_cast<uint32_t>(formerPath.size() + 1);
    for (int i = 0; i < 4; ++i)
        bytes[24 + i] = static_cast<char>(units >> (8 * i));
    for (const char16_t unit : formerPath + u'\0') {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

// The tagged file a listed name names: F<n>.BIN, FILLER.BIN, the Recycle
// Bin item's $R half; a deleted FAT entry's first letter may be gone.
std::optional<uint32_t> TaggedIdOf(const ListedFile& file)
{
    std::string leaf = file.path.substr(file.path.find_last_of("/\\") + 1);
    for (char& c : leaf)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (leaf.size() < 2)
        return std::nullopt;
    const std::string rest = leaf.substr(1);
    if (rest == "ILLER.BIN")
        return fillerId;
    if (rest == "RABC123.BIN")
        return 6;
    static const std::regex numbered("^[0-9]\\.BIN$");
    if (std::regex_match(rest, numbered))
        return static_cast<uint32_t>(rest[0] - '0');
    return std::nullopt;
}

std::string Local(const TestSupport::TempDir& dir, int n)
{
    return dir / ("F" + std::to_string(n) + ".BIN");
}

void WriteLocalFiles(const TestSupport::TempDir& dir, uint64_t fillerSize)
{
    for (int n = 1; n <= fileCount; ++n)
        TestSupport::WriteTaggedFile(Local(dir, n), static_cast<uint32_t>(n), taggedSize);
    TestSupport::WriteTaggedFile(dir / "FILLER.BIN", fillerId, fillerSize);
}

// The Recycle Bin item F6.BIN: its data "$R" half and its "$I" record.
void WriteRecycleItem(const TestSupport::TempDir& dir)
{
    TestSupport::WriteTaggedFile(dir / "$RABC123.BIN", 6, taggedSize);
    WriteRecycleRecord(dir / "$IABC123.BIN", u"C:\\Users\\me\\F6.BIN", taggedSize);
}

// The shell steps for a mounted volume at $M: copy, delete three, fill, delete
// the fifth. With recycled, F6.BIN goes to the Recycle Bin, which is emptied
// with the three.
std::string MountedSteps(const TestSupport::TempDir& dir, bool recycled = false)
{
    std::string copy;
    for (int n = 1; n <= fileCount; ++n)
        copy += "cp " + Quote(Local(dir, n)) + " \"$M/Docs/\" && sync && ";
    const std::string bin = "\"$M/\\$RECYCLE.BIN/S-1-5-21-1\"";
    if (recycled)
        copy += "mkdir -p " + bin + " && cp " + Quote(dir / "$RABC123.BIN") + " " + Quote(dir / "$IABC123.BIN") + " " +
                bin + "/ && sync && ";
    const std::string empty = recycled ? " " + bin + "/\\$RABC123.BIN " + bin + "/\\$IABC123.BIN" : "";
    return "mkdir \"$M/Docs\" && " + copy +
           "rm \"$M/Docs/F2.BIN\" \"$M/Docs/F3.BIN\" \"$M/Docs/F4.BIN\"" + empty + " && sync && "
           "{ cp " + Quote(dir / "FILLER.BIN") + " \"$M/FILLER.BIN\" 2>/dev/null || true; } && sync && "
           "rm \"$M/Docs/F5.BIN\" && sync";
}

// The deleted entries fls lists in Docs: tagged file number -> inode.
std::map<int, std::string> DeletedInDocs(const std::string& image, const std::string& offset)
{
    std::string listing;
    EXPECT_EQ(TestSupport::RunCommand("fls -r -p -d " + offset + Quote(image), &listing), 0) << listing;
    std::map<int, std::string> found;
    static const std::regex line(R"(^[-r]/[-r] \* ([0-9-]+)(?:\(realloc\))?:\tDocs/.?F?([1-5])\.BIN$)", std::regex::icase);
    std::istringstream in(listing);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_match(text, m, line) && text.find("realloc") == std::string::npos)
            found.emplace(std::stoi(m[2]), m[1]);
    }
    return found;
}

Volume MakeNtfs(const TestSupport::TempDir& dir)
{
    if (auto missing = NtfsImage::MissingTools(); !missing.empty())
        return {"", "", missing};
    WriteLocalFiles(dir, 32u << 20); // more than the volume holds
    WriteRecycleItem(dir);
    const std::string image = dir / "ntfs.img";
    NtfsImage::Make(image, 16, "-c 4096", MountedSteps(dir, true));
    return {image, "NTFS", "", true};
}

// The same NTFS volume with its $Bitmap record damaged: only the live files'
// runs tell who holds what, so the deleted files wait for all of them.
Volume MakeNtfsWithoutBitmap(const TestSupport::TempDir& dir)
{
    auto volume = MakeNtfs(dir);
    if (!volume.why.empty() || testing::Test::HasFatalFailure())
        return volume;
    volume.peerImage = dir / "peer.img";
    std::filesystem::copy_file(volume.image, volume.peerImage);
    // F4's record loses its name too: no index names a deleted file, so it is listed unnamed.
    const auto deleted = DeletedInDocs(volume.image, "");
    EXPECT_TRUE(deleted.count(4)) << "F4's record was reused";
    if (deleted.count(4)) {
        NtfsImage::VolumeBytes bytes(volume.image);
        const uint64_t f4 = std::stoull(deleted.at(4));
        bytes.PutInRecord(f4, bytes.Attribute(f4, 0x30), 0x31, 1);
        bytes.Save();
        volume.unnamedRecord = "Unknown/MFT record " + std::to_string(f4);
    }
    const auto boot = FatTest::ReadBytes(volume.image, 0, 512);
    uint64_t mftCluster = 0;
    for (int i = 7; i >= 0; --i)
        mftCluster = mftCluster << 8 | boot[0x30 + i];
    const uint64_t record6 = mftCluster * 4096 + 6 * 1024;
    EXPECT_EQ(FatTest::ReadBytes(volume.image, record6, 4), (std::vector<uint8_t>{'F', 'I', 'L', 'E'}));
    FatTest::Patch(volume.image, record6, {'B', 'A', 'A', 'D'});
    return volume;
}

Volume MakeFat32(const TestSupport::TempDir& dir)
{
    for (const char* tool : {"mkfs.fat", "mcopy", "fls", "icat"})
        if (!TestSupport::HaveTool(tool))
            return {"", "", std::string("FAT32 fixtures need ") + tool};
    // mtools fills the first free clusters once the next-free hint is gone:
    // exactly those F2-F4 and the Recycle Bin item's data left.
    WriteLocalFiles(dir, 4 * taggedSize);
    WriteRecycleItem(dir);
    const std::string image = dir / "fat32.img";
    FatTest::MakeFat32Image(image, 40, "-s 1");
    const std::string i = "-i " + Quote(image) + " ";
    const std::string bin = "::/$RECYCLE.BIN/S-1-5-21-1";
    RunOrFail("mmd " + i + "::/Docs '::/$RECYCLE.BIN' " + Quote(bin));
    for (int n = 1; n <= fileCount; ++n)
        RunOrFail("mcopy " + i + Quote(Local(dir, n)) + " ::/Docs/");
    RunOrFail("mcopy " + i + Quote(dir / "$RABC123.BIN") + " " + Quote(dir / "$IABC123.BIN") + " " + Quote(bin + "/"));
    RunOrFail("mdel " + i + "::/Docs/F2.BIN ::/Docs/F3.BIN ::/Docs/F4.BIN " + Quote(bin + "/$RABC123.BIN") + " " +
              Quote(bin + "/$IABC123.BIN"));
    FatTest::ClearNextFreeHint(image);
    RunOrFail("mcopy " + i + Quote(dir / "FILLER.BIN") + " ::/FILLER.BIN");
    RunOrFail("mdel " + i + "::/Docs/F5.BIN");
    return {image, "FAT32", "", true};
}

// The FAT32 volume at 1 MiB of a disk whose partition table is gone: found by
// the raw search, its deleted files are held to its own FAT.
Volume MakeLostFat32(const TestSupport::TempDir& dir)
{
    if (!TestSupport::HaveTool("sfdisk"))
        return {"", "", "lost-volume fixtures need sfdisk"};
    auto volume = MakeFat32(dir);
    if (!volume.why.empty() || testing::Test::HasFatalFailure())
        return volume;
    const uint64_t start = 1 << 20;
    const std::string disk = dir / "disk.img";
    RunOrFail("truncate -s 48M " + Quote(disk) + " && echo 'start=2048, type=c' | sfdisk -q " + Quote(disk) +
              " && dd if=" + Quote(volume.image) + " of=" + Quote(disk) +
              " bs=1M seek=1 conv=notrunc status=none && sfdisk -q --delete " + Quote(disk));
    return {disk, "", "", volume.recycled, start};
}

Volume MakeExFat(const TestSupport::TempDir& dir)
{
    WriteLocalFiles(dir, 32u << 20);
    const std::string image = dir / "exfat.img";
    FatTest::ExFatMount mount(image, 8, dir / "mnt", "-c 4096");
    if (!mount.ok)
        return {"", "", mount.why};
    RunOrFail("M=" + Quote(mount.mountPoint) + " bash -euc " + Quote(MountedSteps(dir)));
    mount.Finish();
    return {image, "EXFAT", ""};
}

struct Case {
    const char* name;
    std::function<Volume(const TestSupport::TempDir&)> make;
};

// The listed deleted file of Docs that is tagged file n, or null.
const ListedFile* ListedDeleted(const std::vector<ListedFile>& files, int n, bool lost)
{
    const std::string tail = std::to_string(n) + ".BIN";
    for (const auto& file : files) {
        const std::string path = NtfsScanFixture::Normalised(file.path);
        if (file.deletedState != 0 && file.kind != CarvedFile && (file.lostPartitionFlag != 0) == lost &&
            path.rfind("Docs/", 0) == 0 && path.size() >= tail.size() &&
            path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
            return &file;
    }
    return nullptr;
}

// How the deleted files of Docs come back, ours and The Sleuth Kit's side by side.
struct StateFigures {
    size_t whole = 0, guessed = 0, cut = 0, none = 0, foreign = 0;
    std::string Text() const
    {
        return std::to_string(whole) + " / " + std::to_string(guessed) + " / " + std::to_string(cut) + " / " +
               std::to_string(none) + " / " + std::to_string(foreign);
    }
};
constexpr const char* stateColumns = "whole and exact / guessed / cut / no data / holding another file's bytes";

// What a file's bytes hold decides before the state it is listed in.
void Count(StateFigures& figures, uint8_t dataState, const TestSupport::TagCheck& check)
{
    if (check.foreignBlocks != 0)
        ++figures.foreign;
    else if (dataState == DataNone)
        ++figures.none;
    else if (dataState == DataGuessed)
        ++figures.guessed;
    else if (dataState == DataCut || !check.exact)
        ++figures.cut;
    else
        ++figures.whole;
}

class OneOwner : public testing::TestWithParam<Case> {};

TEST_P(OneOwner, OverwrittenDeletedFilesAreNeverListedWithTheNewFilesBytes)
{
    TestSupport::TempDir dir;
    const auto volume = GetParam().make(dir);
    if (!volume.why.empty())
        SKIP_FOR_MISSING(volume.why);
    ASSERT_FALSE(HasFatalFailure());

    const auto info = RecoveryFixture::RegisterImage(volume.image, volume.fileSystem);
    std::mutex mutex;
    std::vector<ListedFile> files;
    DataRecoveryMultiImpl::Options options;
    options.sleep = [](std::chrono::milliseconds) {};
    DataRecoveryMultiImpl engine({info}, [&](const DataRecoveryInfo& record) {
        if (record.kind < NtfsFile || record.kind > CarvedFile)
            return;
        std::lock_guard lock(mutex);
        files.push_back(TestSupport::Listed(record));
    }, options);
    ASSERT_EQ(engine.Start(), 0);

    const auto record = [](const ListedFile& file) {
        auto found = std::make_unique<RecoveryFixture::FoundFile>(file.kind, file.path, file.runs, file.size);
        found->record.nodeId = file.nodeId;
        found->record.deletedState = file.deletedState;
        found->record.pathState = file.pathState;
        found->record.dataState = file.dataState;
        found->record.lostPartitionFlag = file.lostPartitionFlag;
        return found;
    };
    // A lost volume's files are held to its own live files.
    auto own = files;
    for (auto& file : own)
        file.lostPartitionFlag = 0;
    TestSupport::ExpectOneOwnerPerByte(own);
    const auto recovered = [&](const ListedFile& file) {
        std::vector<uint8_t> bytes(file.size);
        size_t size = bytes.size();
        const auto found = record(file);
        EXPECT_EQ(engine.RecoverToMemory(reinterpret_cast<char*>(bytes.data()), &size, found->record), 0)
            << file.path;
        bytes.resize(size);
        return bytes;
    };
    TestSupport::ExpectTaggedFilesTrue(files, recovered, TaggedIdOf);

    // Whose bytes the deleted files' clusters hold, as icat reads them.
    const std::string offset = volume.lostAt ? "-o " + std::to_string(volume.lostAt / 512) + " " : "";
    const std::string peer = volume.peerImage.empty() ? volume.image : volume.peerImage;
    const auto deleted = DeletedInDocs(peer, offset);
    int overwritten = 0;
    StateFigures ourFigures, peerFigures;
    size_t unlisted = 0;
    for (const auto& [n, inode] : deleted) {
        SCOPED_TRACE("F" + std::to_string(n) + ".BIN, inode " + inode);
        std::string icat;
        ASSERT_EQ(TestSupport::RunCommand("icat -r " + offset + Quote(peer) + " " + inode, &icat), 0);
        const auto peer = TestSupport::CheckTaggedFile(static_cast<uint32_t>(n), taggedSize,
                                                       std::vector<uint8_t>(icat.begin(), icat.end()));
        Count(peerFigures, icat.empty() ? DataNone : DataWhole, peer);
        const ListedFile* ours = ListedDeleted(files, n, volume.lostAt != 0);
        if (ours) {
            const auto bytes = ours->dataState == DataNone ? std::vector<uint8_t>{} : recovered(*ours);
            const auto check = TestSupport::CheckTaggedFile(static_cast<uint32_t>(n), taggedSize, bytes);
            Count(ourFigures, ours->dataState, check);
            // Per file: never another's bytes; whole exactly where icat gives the file exactly.
            EXPECT_EQ(check.foreignBlocks, 0u) << ours->path;
            EXPECT_EQ(ours->dataState == DataWhole && check.exact, peer.exact) << ours->path;
        } else {
            ++unlisted;
        }
        if (n == 5) {
            EXPECT_TRUE(peer.exact) << "the fixture left F5 intact";
            ASSERT_NE(ours, nullptr) << "an intact deleted file is listed";
            EXPECT_EQ(ours->dataState, DataWhole);
            continue;
        }
        if (!ours)
            continue; // its entry or record went to the filler
        EXPECT_GT(peer.foreignBlocks, 0u) << "the fixture wrote the filler over F2-F4";
        EXPECT_TRUE(ours->dataState == DataNone || ours->dataState == DataCut)
            << ours->path << " listed in data state " << int(ours->dataState);
        EXPECT_EQ(ours->size, taggedSize) << "a file keeps the size its entry states";
        if (ours->dataState != DataNone)
            continue;
        ++overwritten;
        EXPECT_TRUE(ours->runs.empty());
        // Nothing to write: no file, and a result that is about the file, not a disk.
        const std::string out = dir / "out";
        EXPECT_EQ(engine.RecoverData(out, record(*ours)->record), RecoverNoData);
        EXPECT_FALSE(std::filesystem::exists(out) && !std::filesystem::is_empty(out));
    }
    std::cout << "[ owners   ] " << GetParam().name << ": deleted files of Docs, ours " << ourFigures.Text()
              << " (" << unlisted << " not listed), fls/icat " << peerFigures.Text() << " (" << stateColumns
              << ")\n";
    EXPECT_EQ(ourFigures.foreign, 0u);
    EXPECT_EQ(ourFigures.whole, peerFigures.whole);
    EXPECT_GT(peerFigures.foreign, 0u) << "the fixture gave icat a deleted file over the filler's bytes";
    if (volume.recycled) {
        // Listed under its former path, below its bin's SID folder.
        const auto item = std::find_if(files.begin(), files.end(), [](const ListedFile& file) {
            return file.deletedState == 2 && NtfsScanFixture::Normalised(file.path).ends_with("Users/me/F6.BIN");
        });
        ASSERT_NE(item, files.end()) << "the emptied Recycle Bin item is listed";
        EXPECT_EQ(item->dataState, DataNone);
        EXPECT_TRUE(item->runs.empty());
    }
    if (!volume.unnamedRecord.empty()) {
        const auto unnamed = std::find_if(files.begin(), files.end(), [&](const ListedFile& file) {
            return NtfsScanFixture::Normalised(file.path) == volume.unnamedRecord;
        });
        ASSERT_NE(unnamed, files.end()) << volume.unnamedRecord << " is listed";
        EXPECT_EQ(unnamed->deletedState, 1);
        EXPECT_TRUE(unnamed->dataState == DataNone || unnamed->dataState == DataCut)
            << "listed in data state " << int(unnamed->dataState);
    }
    EXPECT_TRUE(deleted.count(5)) << "fls lists the deleted F5";
    EXPECT_GT(overwritten, 0) << "an overwritten deleted file is listed without data";
}

INSTANTIATE_TEST_SUITE_P(Volumes, OneOwner,
                         testing::Values(Case{"Ntfs", MakeNtfs}, Case{"NtfsWithoutBitmap", MakeNtfsWithoutBitmap},
                                         Case{"Fat32", MakeFat32}, Case{"ExFat", MakeExFat},
                                         Case{"LostFat32", MakeLostFat32}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}
