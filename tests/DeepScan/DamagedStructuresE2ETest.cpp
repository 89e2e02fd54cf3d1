// Volumes made by the real tools whose directory structures were then damaged:
// a FAT32 root cluster zeroed or overwritten with noise, an exFAT root's entry sets zeroed, an NTFS
// $MFT's first records zeroed with its mirror. A whole-volume scan (the
// probe, as the program runs it) must either find the files the damage spared
// (the raw search reads the folders and records it left) or end the volume
// with ScanFailed and the engine's code; it never ends with an empty success
// while the volume holds files. Undamaged volumes, empty or not (one holding
// only a "System Volume Information" folder and its file), never fail. In
// every case no listed file holds a live file's bytes (as listed, or as fls
// and istat read the volume) or a block not its own.
#include "DataRecovery/DataRecoveryInfo.h"
#include "FAT/CardLayout.h"
#include "FAT/FatImages.h"
#include "NTFS/NtfsImage.h"
#include "support/OneOwner.h"
#include "support/ProbeOutput.h"
#include "support/SleuthKitLive.h"
#include "support/TaggedFiles.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <regex>

using TestSupport::Quote;
using TestSupport::RunOrFail;

namespace {

struct Made {
    std::string image;
    std::map<std::string, std::vector<uint8_t>> spared; // by leaf name: files the scan must find with their bytes
    std::string why;                                     // not empty: a tool, root or /dev/fuse is missing
    bool holdsFiles = true;                              // files were written to it
    // Not empty: the volume before the damage, whose live files under these
    // folders (as The Sleuth Kit reads them) no other file may be given.
    std::string intact;
    std::vector<std::string> intactFolders;
};

enum class Ending {
    Succeeds,
    MayFail,
    // The chains are intact: fails with the code of the family the image's
    // boot sector still names, or lists files holding only their own bytes.
    FailsAsItsFamily,
};

// The engine's failure code for the family blkid reads on the image.
int FamilyCode(const std::string& image)
{
    const std::string probe = RunOrFail("blkid -p -o export " + Quote(image));
    if (probe.find("\nTYPE=ntfs\n") != std::string::npos)
        return 3; // NTFSException
    if (probe.find("\nTYPE=exfat\n") != std::string::npos)
        return 6; // ExFATException
    if (probe.find("\nTYPE=vfat\n") != std::string::npos)
        return probe.find("\nVERSION=FAT32\n") != std::string::npos ? 5 : 4; // FAT32Exception, FATException
    ADD_FAILURE() << "blkid names no family:\n" << probe;
    return -1;
}

struct Row {
    std::string name;
    std::function<Made(const TestSupport::TempDir&)> make; // makes the volume and damages it
    Ending ending;
    // The boot sector is intact and The Sleuth Kit reads the volume: its
    // live files are the independent live set. Not where the $MFT's first
    // records are gone (it reads no NTFS volume without them).
    bool peerReads = true;
    // The spared files' entries and chains are intact: each is listed whole.
    bool sparedWhole = false;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

// Three files in the root and, with folder, three in Docs; tagged, so nothing carves them.
std::map<std::string, std::vector<uint8_t>> Files(bool folder)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (uint32_t n = 1; n <= 3; ++n) {
        files["root" + std::to_string(n) + ".bin"] = TestSupport::TaggedFileBytes(n, 3000 * n);
        if (folder)
            files["Docs/doc" + std::to_string(n) + ".bin"] = TestSupport::TaggedFileBytes(10 + n, 5000 * n);
    }
    return files;
}

std::string LeafOf(const std::string& path)
{
    return path.substr(path.find_last_of("/\\") + 1);
}

// The files under Docs: what damage to the root spares.
std::map<std::string, std::vector<uint8_t>> InDocs(const std::map<std::string, std::vector<uint8_t>>& files)
{
    std::map<std::string, std::vector<uint8_t>> spared;
    for (const auto& [path, bytes] : files)
        if (path.starts_with("Docs/"))
            spared[LeafOf(path)] = bytes;
    return spared;
}

std::map<std::string, std::vector<uint8_t>> ByLeaf(const std::map<std::string, std::vector<uint8_t>>& files)
{
    std::map<std::string, std::vector<uint8_t>> byLeaf;
    for (const auto& [path, bytes] : files)
        byLeaf[LeafOf(path)] = bytes;
    return byLeaf;
}

void WriteLocal(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The root cluster zeroed, or noise over it (one of whose slots may read as
// an entry: doc2.bin's, under another name).
enum class Damage { None, Root, RootNoise, RootNoiseNamingDoc };

std::vector<uint8_t> Noise(size_t size)
{
    std::mt19937 random(1432187965);
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

Made Fat32(const TestSupport::TempDir& dir, bool folder, bool empty, Damage damage)
{
    Made m;
    if (!TestSupport::HaveTool("mkfs.fat") || !TestSupport::HaveTool("mcopy")) {
        m.why = "needs mkfs.fat and mtools";
        return m;
    }
    m.image = dir / "fat32.img";
    FatTest::MakeFat32Image(m.image, 64, "-s 1");
    const auto files = empty ? std::map<std::string, std::vector<uint8_t>>{} : Files(folder);
    m.holdsFiles = !empty;
    if (folder)
        RunOrFail("mmd -i " + Quote(m.image) + " ::/Docs");
    for (const auto& [path, bytes] : files) {
        WriteLocal(dir / ("src/" + path), bytes);
        RunOrFail("mcopy -i " + Quote(m.image) + " " + Quote(dir / ("src/" + path)) + " " + Quote("::/" + path));
    }
    m.spared = ByLeaf(files);
    if (damage != Damage::None) {
        const auto b = FatTest::ReadBytes(m.image, 0, 512);
        const uint64_t sector = b[11] | b[12] << 8;
        const uint64_t cluster = sector * b[13];
        const uint64_t dataStart = ((b[14] | b[15] << 8) + uint64_t{b[16]} * U32(b, 36)) * sector;
        auto bytes = damage == Damage::Root ? std::vector<uint8_t>(cluster, 0) : Noise(cluster);
        if (damage != Damage::Root) {
            m.intact = dir / "intact.img";
            std::filesystem::copy_file(m.image, m.intact);
            m.intactFolders = {"Docs/"};
        }
        if (damage == Damage::RootNoiseNamingDoc) {
            auto entry = FatTest::ReadBytes(
                m.image, FatTest::FindEntry(m.image, FatTest::ReadCardLayout(m.image, 0, false), "Docs/doc2.bin").offset,
                32);
            const std::string name = "NOISE   BIN";
            std::copy(name.begin(), name.end(), entry.begin());
            std::copy(entry.begin(), entry.end(), bytes.begin() + 3 * 32);
        }
        FatTest::Patch(m.image, dataStart + (U32(b, 44) - 2) * cluster, bytes);
        m.spared = InDocs(files);
    }
    return m;
}

// As Windows leaves a stick with no file of its user: a live "System Volume
// Information" holding a small file (the engine does not walk that folder).
Made Fat32OnlySystemFolder(const TestSupport::TempDir& dir)
{
    Made m = Fat32(dir, false, true, Damage::None);
    if (!m.why.empty())
        return m;
    WriteLocal(dir / "src/IndexerVolumeGuid", TestSupport::TaggedFileBytes(30, 76));
    RunOrFail("mmd -i " + Quote(m.image) + " " + Quote("::/System Volume Information") + " && mcopy -i " +
              Quote(m.image) + " " + Quote(dir / "src/IndexerVolumeGuid") + " " +
              Quote("::/System Volume Information/IndexerVolumeGuid"));
    return m;
}

Made ExFat(const TestSupport::TempDir& dir, bool folder, bool empty, Damage damage)
{
    Made m;
    if (!TestSupport::HaveTool("mkfs.exfat")) {
        m.why = "needs mkfs.exfat";
        return m;
    }
    m.image = dir / "exfat.img";
    const auto files = empty ? std::map<std::string, std::vector<uint8_t>>{} : Files(folder);
    m.holdsFiles = !empty;
    {
        FatTest::ExFatMount mount(m.image, 64, dir / "mnt");
        if (!mount.ok) {
            m.why = mount.why;
            return m;
        }
        for (const auto& [path, bytes] : files)
            WriteLocal(mount.mountPoint + "/" + path, bytes);
        mount.Finish();
    }
    m.spared = ByLeaf(files);
    if (damage == Damage::Root) {
        // Every file, stream and name entry of the root's first cluster; its bitmap and up-case entries stay.
        const auto b = FatTest::ReadBytes(m.image, 0, 512);
        const uint64_t sector = uint64_t{1} << b[108];
        const uint64_t cluster = sector << b[109];
        const uint64_t root = U32(b, 88) * sector + (U32(b, 96) - 2) * cluster;
        auto entries = FatTest::ReadBytes(m.image, root, cluster);
        for (size_t at = 0; at + 32 <= entries.size(); at += 32)
            if ((entries[at] & 0x7F) == 0x05 || (entries[at] & 0x7F) == 0x40 || (entries[at] & 0x7F) == 0x41)
                std::fill(entries.begin() + at, entries.begin() + at + 32, 0);
        FatTest::Patch(m.image, root, entries);
        m.spared = InDocs(files);
    }
    return m;
}

enum class MftDamage { None, FirstRecordsAndMirror, FileRecords };

// The $MFT's first 16 records and the mirror's four zeroed: the structure
// scan fails; the records of the files lie further on. Or the records from
// 24 on zeroed: only the metadata files are left.
Made Ntfs(const TestSupport::TempDir& dir, MftDamage damage)
{
    Made m;
    m.why = NtfsImage::MissingTools();
    if (!m.why.empty())
        return m;
    m.image = dir / "ntfs.img";
    const auto files = Files(true);
    std::string script = "mkdir \"$M/Docs\"; ";
    for (const auto& [path, bytes] : files) {
        WriteLocal(dir / ("src/" + path), bytes);
        script += "cp " + Quote(dir / ("src/" + path)) + " \"$M/" + path + "\"; ";
    }
    NtfsImage::Make(m.image, 64, "", script);
    const auto b = FatTest::ReadBytes(m.image, 0, 512);
    const uint64_t cluster = uint64_t{static_cast<uint64_t>(b[11] | b[12] << 8)} * b[13];
    const uint64_t mft = (U32(b, 48) | uint64_t{U32(b, 52)} << 32) * cluster;
    const uint64_t mirror = (U32(b, 56) | uint64_t{U32(b, 60)} << 32) * cluster;
    const uint64_t record = 1024;
    if (damage == MftDamage::None) {
        m.spared = ByLeaf(files);
        return m;
    }
    if (damage == MftDamage::FileRecords) {
        FatTest::Patch(m.image, mft + 24 * record, std::vector<uint8_t>(232 * record, 0));
        return m;
    }
    FatTest::Patch(m.image, mft, std::vector<uint8_t>(16 * record, 0));
    FatTest::Patch(m.image, mirror, std::vector<uint8_t>(4 * record, 0));
    m.spared = ByLeaf(files);
    return m;
}

// The tagged file a leaf names: rootN.bin, docN.bin (10 + N), the system folder's file (30).
std::optional<uint32_t> TaggedIdOf(const TestSupport::ListedFile& file)
{
    const std::string leaf = LeafOf(file.path);
    std::smatch m;
    static const std::regex numbered("^(root|doc)([0-9])\\.bin$");
    if (std::regex_match(leaf, m, numbered))
        return static_cast<uint32_t>(m[2].str()[0] - '0') + (m[1] == "doc" ? 10 : 0);
    if (leaf == "IndexerVolumeGuid")
        return 30;
    return std::nullopt;
}

std::vector<std::vector<uint64_t>> FileRuns(const TestSupport::ListedFile& file)
{
    std::vector<std::vector<uint64_t>> runs;
    for (const auto& run : file.runs)
        runs.push_back({run.offset, run.length});
    return runs;
}

std::vector<uint8_t> RunBytes(const std::string& image, const nlohmann::json& runs, uint64_t size)
{
    std::vector<uint8_t> bytes;
    for (const auto& run : runs) {
        if (bytes.size() >= size)
            break;
        const auto piece = FatTest::ReadBytes(image, run[0].get<uint64_t>(),
                                              static_cast<size_t>(std::min(run[1].get<uint64_t>(), size - bytes.size())));
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    }
    return bytes;
}

class DamagedStructures : public ::testing::TestWithParam<Row> {};

TEST_P(DamagedStructures, FindsTheSparedFilesOrFailsNeverAnEmptySuccess)
{
    const Row& row = GetParam();
    TestSupport::TempDir dir;
    const Made m = row.make(dir);
    if (!m.why.empty())
        SKIP_FOR_MISSING(m.why);
    if (HasFatalFailure())
        return;
    std::string scan;
    const int status = TestSupport::RunCommand(TestSupport::ImagesOnlyEnvironment(m.image) +
                                                   TestSupport::ProbePath() + " scan --disk 0 --volume 0 2>/dev/null",
                                               &scan);
    std::vector<int> failures;
    std::map<std::string, const nlohmann::json*> named;
    const auto lines = TestSupport::ParseJsonLines(scan);
    bool finished = false;
    for (const auto& line : lines) {
        if (line["kind"] == "ScanFailed")
            failures.push_back(line["errorCode"].get<int>());
        finished |= line["kind"] == "ScanFinished";
        // NTFS's metadata files ("$MFT", ...) are no files of the user.
        if (line.contains("runs") && line["kind"] != "CarvedFile" && !LeafOf(line["path"].get<std::string>()).starts_with("$"))
            named[LeafOf(line["path"].get<std::string>())] = &line;
    }
    EXPECT_TRUE(finished);
    // The probe exits with the first failure's code.
    EXPECT_EQ(status, failures.empty() ? 0 : failures.front());
    EXPECT_FALSE(named.empty() && failures.empty() && m.holdsFiles)
        << "the scan ended as a success without a file where the volume holds some";
    if (row.ending == Ending::Succeeds) {
        EXPECT_TRUE(failures.empty()) << "failed with code " << failures.front();
    } else if (row.ending == Ending::FailsAsItsFamily && !failures.empty()) {
        EXPECT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0], FamilyCode(m.image));
    }
    // No file holds bytes a live file holds, as listed or as The Sleuth Kit
    // reads the volume; each listed file holds its own bytes (the tagged file
    // its name names), a prefix of them where not listed whole.
    std::vector<TestSupport::ListedFile> listed;
    for (const auto& line : lines)
        if (line.contains("runs") && line.contains("kind"))
            listed.push_back(TestSupport::Listed(line));
    std::vector<TestSupport::KnownLiveFile> knownLive;
    if (!m.intact.empty()) {
        for (auto& file : TestSupport::LiveFilesBySleuthKit(m.intact))
            if (std::any_of(m.intactFolders.begin(), m.intactFolders.end(),
                            [&](const std::string& folder) { return file.path.starts_with(folder); }))
                knownLive.push_back(std::move(file));
        EXPECT_FALSE(knownLive.empty()) << "fls lists no file under the spared folders of the intact volume";
    } else if (row.peerReads) {
        knownLive = TestSupport::LiveFilesBySleuthKit(m.image);
    }
    TestSupport::ExpectOneOwnerPerByte(lines, knownLive);
    TestSupport::ExpectTaggedFilesTrue(
        listed,
        [&](const TestSupport::ListedFile& file) {
            return RunBytes(m.image, nlohmann::json(FileRuns(file)), file.size);
        },
        TaggedIdOf);
    for (const auto& [leaf, bytes] : m.spared) {
        SCOPED_TRACE(leaf);
        const auto it = named.find(leaf);
        ASSERT_TRUE(it != named.end()) << "not found";
        const auto& line = *it->second;
        EXPECT_EQ(line["fileSize"].get<uint64_t>(), bytes.size());
        // Whole with its own bytes, or (cut, guessed) a prefix of them: never another file's.
        const auto got = RunBytes(m.image, line["runs"], bytes.size());
        if (row.sparedWhole)
            EXPECT_EQ(line["dataState"], DataWhole) << "not listed whole";
        if (line["dataState"] == DataWhole) {
            EXPECT_TRUE(got == bytes) << "not its own bytes";
        } else {
            EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin())) << "not a prefix of its own bytes";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, DamagedStructures,
    ::testing::Values(
        Row{"Fat32RootZeroedFilesOnlyInIt",
            [](const TestSupport::TempDir& d) { return Fat32(d, false, false, Damage::Root); },
            Ending::FailsAsItsFamily},
        Row{"Fat32RootZeroedFolderSpared", [](const TestSupport::TempDir& d) { return Fat32(d, true, false, Damage::Root); },
            Ending::MayFail},
        // The root of one cluster (one sector) is noise: the boot sectors and
        // both FATs still place it, and Docs's files, found raw, are no
        // other file's, nor a carve's.
        Row{"Fat32OneClusterRootNoiseFolderSpared",
            [](const TestSupport::TempDir& d) { return Fat32(d, true, false, Damage::RootNoise); },
            Ending::Succeeds, false,
            true},
        Row{"Fat32OneClusterRootNoiseReadingAsAnEntry",
            [](const TestSupport::TempDir& d) { return Fat32(d, true, false, Damage::RootNoiseNamingDoc); },
            Ending::Succeeds, false, true},
        Row{"Fat32Undamaged", [](const TestSupport::TempDir& d) { return Fat32(d, true, false, Damage::None); },
            Ending::Succeeds},
        Row{"Fat32Empty", [](const TestSupport::TempDir& d) { return Fat32(d, false, true, Damage::None); },
            Ending::Succeeds},
        Row{"Fat32OnlySystemVolumeInformation", [](const TestSupport::TempDir& d) { return Fat32OnlySystemFolder(d); },
            Ending::Succeeds},
        Row{"ExFatRootEntriesZeroedFilesOnlyInIt",
            [](const TestSupport::TempDir& d) { return ExFat(d, false, false, Damage::Root); },
            Ending::FailsAsItsFamily},
        Row{"ExFatRootEntriesZeroedFolderSpared",
            [](const TestSupport::TempDir& d) { return ExFat(d, true, false, Damage::Root); }, Ending::MayFail},
        Row{"ExFatUndamaged", [](const TestSupport::TempDir& d) { return ExFat(d, true, false, Damage::None); },
            Ending::Succeeds},
        Row{"ExFatEmpty", [](const TestSupport::TempDir& d) { return ExFat(d, false, true, Damage::None); },
            Ending::Succeeds},
        Row{"NtfsFirstRecordsAndMirrorZeroed",
            [](const TestSupport::TempDir& d) { return Ntfs(d, MftDamage::FirstRecordsAndMirror); },
            Ending::MayFail, false},
        Row{"NtfsFileRecordsZeroed", [](const TestSupport::TempDir& d) { return Ntfs(d, MftDamage::FileRecords); },
            Ending::FailsAsItsFamily},
        Row{"NtfsUndamaged", [](const TestSupport::TempDir& d) { return Ntfs(d, MftDamage::None); }, Ending::Succeeds}),
    [](const auto& info) { return info.param.name; });

}
