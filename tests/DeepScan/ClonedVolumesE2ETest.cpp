// Two volumes with one serial number in a disk whose table is wiped: two
// NTFS volumes (mkntfs, files through ntfs-3g, the second's serial patched to
// the first's in both boot sectors, as a copied partition has it) in a GPT
// disk zapped by sgdisk, and two FAT32 volumes made by mkfs.fat -i with one
// volume ID in an MBR disk emptied by sfdisk. Both volumes are found and
// every file comes back whole under its name in its folder; TestDisk, run on
// the same disk, finds both too (tsk_recover reads what it finds). The same
// disks with the second volume's boot sector zeroed and the clone's boot
// sector copied a few sectors into it: that copy is no volume, and the second
// is found by its backup at its own start.
#include "NTFS/NtfsImage.h"
#include "support/RecoveryTally.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>

using TestSupport::Quote;
using TestSupport::RunOrFail;
namespace fs = std::filesystem;

namespace {

constexpr uint64_t MiB = 1024 * 1024;
constexpr uint64_t partitionMiB = 40;
const uint64_t starts[2] = {1 * MiB, 42 * MiB};

// Tagged files for volume v, written under source: "Docs/..." and "Pictures/...".
std::vector<TestSupport::WrittenFile> SourceFiles(const std::string& source, int v)
{
    std::vector<TestSupport::WrittenFile> files;
    for (uint32_t i = 1; i <= 12; ++i) {
        const uint32_t id = 100 * v + i;
        files.push_back(TestSupport::WriteTaggedFileUnder(
            source, (i % 2 ? "Docs/report " : "Pictures/IMG") + std::to_string(id) + ".bin", id,
            (2 + 5 * i) * 512 + 77 * i));
    }
    return files;
}

void Place(const std::string& disk, const std::string& part, uint64_t start)
{
    RunOrFail("dd if=" + Quote(part) + " of=" + Quote(disk) + " bs=1M seek=" + std::to_string(start / MiB) +
              " conv=notrunc status=none");
}

void CopyBytes(const std::string& from, uint64_t fromAt, const std::string& to, uint64_t toAt, size_t length)
{
    std::ifstream in(from, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(fromAt));
    std::string bytes(length, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(length));
    std::fstream out(to, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(toAt));
    out.write(bytes.data(), static_cast<std::streamsize>(length));
    ASSERT_TRUE(in && out) << "copying " << length << " bytes from " << from << " to " << to;
}

// The partitions TestDisk's quick search finds, by byte offset: its log's
// table gives their first sector as cylinder, head, sector of 255 heads and
// 63 sectors.
std::vector<uint64_t> TestdiskStarts(const std::string& disk, const std::string& work)
{
    fs::create_directories(work);
    TestSupport::RunCommand("cd " + Quote(work) + " && testdisk /log /cmd " + Quote(disk) +
                            " analyze,search >/dev/null 2>&1");
    std::ifstream log(work + "/testdisk.log");
    // " 1 * HPFS - NTFS   0  32 33   5  57 52   81920 [label]": number, kind, type, start, end, size.
    const std::regex row(R"(^\s*\d+ [*PLED] .+?\s+(\d+)\s+(\d+)\s+(\d+)\s+\d+\s+\d+\s+\d+\s+\d+(\s+\[.*\])?\s*$)");
    std::set<uint64_t> found;
    for (std::string line; std::getline(log, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row))
            found.insert(((std::stoull(m[1]) * 255 + std::stoull(m[2])) * 63 + std::stoull(m[3]) - 1) * 512);
    }
    return {found.begin(), found.end()};
}

// The figures and checks both cases share. tsk_recover must read every
// partition TestDisk finds, the second only where tskReadsSecond: it reads no
// NTFS volume whose boot sector is gone (nor looks for its backup).
void ExpectBothVolumes(const std::string& name, const TestSupport::TempDir& dir, const std::string& disk,
                       const std::vector<TestSupport::WrittenFile>& files, bool tskReadsSecond = true)
{
    fs::create_directories(dir / "ours");
    std::vector<std::string> found;
    const auto ours = TestSupport::ProbeTally(files, disk, {0}, dir / "ours", &found);
    const auto partitions = TestdiskStarts(disk, dir / "testdisk");
    std::vector<std::string> roots;
    for (size_t i = 0; i < partitions.size(); ++i) {
        const std::string work = dir / ("testdisk/" + std::to_string(i));
        fs::create_directories(work);
        TestSupport::TskTally(files, disk, partitions[i], work, tskReadsSecond || partitions[i] != starts[1]);
        roots.push_back(work + "/tsk");
    }
    const auto testdisk = TestSupport::TallyOutputs(files, roots, std::vector<std::string>{});
    TestSupport::PrintTallies(name, {{"velmora", ours}, {"testdisk+tsk", testdisk}});
    std::cout << name << ": TestDisk found " << partitions.size() << " partitions\n";
    EXPECT_EQ(partitions, (std::vector<uint64_t>{starts[0], starts[1]})) << "TestDisk, the reference, finds both";

    const std::string listing = TestSupport::Listing(found);
    EXPECT_EQ(ours.foreign, 0u) << ::testing::PrintToString(ours.foreignPaths);
    EXPECT_EQ(ours.unsoundWhole, 0u) << "listed whole, not one file's bytes whole: "
                                     << ::testing::PrintToString(ours.unsoundWholePaths) << "\nlisted:\n" << listing;
    for (const auto& file : files) {
        SCOPED_TRACE(file.path);
        const auto named = ours.namedAs.find(file.path);
        ASSERT_TRUE(named != ours.namedAs.end()) << "listed:\n" << listing;
        EXPECT_EQ(ours.StateOf(file.path), TestSupport::DataState::Whole) << "listed:\n" << listing;
        // In its folder, under its name or (a long name split over two clusters met apart) its 8.3 alias.
        for (const auto& path : named->second) {
            const size_t slash = file.path.rfind('/');
            const bool alias = std::find(file.alsoAt.begin(), file.alsoAt.end(), path) != file.alsoAt.end();
            EXPECT_TRUE(path == file.path || alias ||
                        (path.rfind(file.path.substr(0, slash + 1), 0) == 0 &&
                         path.find('~', slash) != std::string::npos))
                << "recovered as " << path;
        }
    }
    TestSupport::ExpectAsGoodAs(ours, testdisk, "testdisk+tsk", listing);
}

// Two NTFS volumes, the second with the first's serial in both boot sectors, in a GPT disk zapped by sgdisk.
std::string MakeNtfsDisk(const TestSupport::TempDir& dir, std::vector<TestSupport::WrittenFile>& files)
{
    const std::string disk = dir / "disk.img";
    RunOrFail("truncate -s 88M " + Quote(disk));
    RunOrFail("sgdisk -q -n 1:" + std::to_string(starts[0] / 512) + ":+" + std::to_string(partitionMiB) + "M -n 2:" +
              std::to_string(starts[1] / 512) + ":+" + std::to_string(partitionMiB) + "M -t 1:0700 -t 2:0700 " +
              Quote(disk));
    std::string parts[2];
    for (int v = 0; v < 2; ++v) {
        const std::string source = dir / ("src" + std::to_string(v));
        const auto written = SourceFiles(source, v);
        files.insert(files.end(), written.begin(), written.end());
        parts[v] = dir / ("part" + std::to_string(v) + ".img");
        NtfsImage::Make(parts[v], partitionMiB, "-Q -p " + std::to_string(starts[v] / 512),
                        "cp -r " + Quote(source) + "/. \"$M/\"\n");
    }
    // The second volume takes the first's serial number, in its boot sector and in its backup.
    const uint64_t backup = partitionMiB * MiB - 512;
    CopyBytes(parts[0], 0x48, parts[1], 0x48, 8);
    CopyBytes(parts[0], 0x48, parts[1], backup + 0x48, 8);
    for (int v = 0; v < 2; ++v)
        Place(disk, parts[v], starts[v]);
    RunOrFail("sgdisk -q --zap-all " + Quote(disk) + " >/dev/null");
    return disk;
}

// An MBR disk of two FAT32 partitions, to be emptied by sfdisk once the volumes are placed.
std::string TwoPartitionMbrDisk(const TestSupport::TempDir& dir)
{
    const std::string disk = dir / "disk.img";
    RunOrFail("truncate -s 88M " + Quote(disk));
    RunOrFail("printf 'start=" + std::to_string(starts[0] / 512) + ", size=" + std::to_string(partitionMiB * 2048) +
              ", type=c\\nstart=" + std::to_string(starts[1] / 512) + ", size=" + std::to_string(partitionMiB * 2048) +
              ", type=c\\n' | sfdisk -q " + Quote(disk));
    return disk;
}

// A FAT32 volume made by mkfs.fat -i with one volume ID, holding files written under source.
void MakeFat32Volume(const std::string& part, const std::string& source,
                     const std::vector<TestSupport::WrittenFile>& files)
{
    RunOrFail("truncate -s " + std::to_string(partitionMiB) + "M " + Quote(part) + " && mkfs.fat -F 32 -i 12345678 " +
              Quote(part) + " >/dev/null 2>&1");
    RunOrFail("mmd -i " + Quote(part) + " ::Docs ::Pictures");
    for (const auto& file : files)
        RunOrFail("mcopy -i " + Quote(part) + " " + Quote(source + "/" + file.path) + " " + Quote("::" + file.path));
}

// Two FAT32 volumes with one volume ID, in an MBR disk emptied by sfdisk.
std::string MakeFat32Disk(const TestSupport::TempDir& dir, std::vector<TestSupport::WrittenFile>& files)
{
    const std::string disk = TwoPartitionMbrDisk(dir);
    for (int v = 0; v < 2; ++v) {
        const std::string source = dir / ("src" + std::to_string(v));
        const auto written = SourceFiles(source, v);
        files.insert(files.end(), written.begin(), written.end());
        const std::string part = dir / ("part" + std::to_string(v) + ".img");
        MakeFat32Volume(part, source, written);
        Place(disk, part, starts[v]);
    }
    RunOrFail("sfdisk -q --delete " + Quote(disk));
    return disk;
}

// One FAT32 volume and its byte-for-byte copy, as a copied partition has them, in an MBR disk emptied by sfdisk.
std::string MakeFat32CloneDisk(const TestSupport::TempDir& dir, std::vector<TestSupport::WrittenFile>& files)
{
    const std::string disk = TwoPartitionMbrDisk(dir);
    const std::string source = dir / "src";
    files = SourceFiles(source, 1);
    const std::string part = dir / "part.img";
    MakeFat32Volume(part, source, files);
    for (const uint64_t start : starts)
        Place(disk, part, start);
    RunOrFail("sfdisk -q --delete " + Quote(disk));
    return disk;
}

}

TEST(ClonedVolumes, TwoNtfsVolumesWithOneSerialAreBothFound)
{
    REQUIRE_NTFS_TOOLS();
    REQUIRE_TOOL("sgdisk");
    REQUIRE_TOOL("testdisk");
    REQUIRE_TOOL("tsk_recover");
    TestSupport::TempDir dir;
    std::vector<TestSupport::WrittenFile> files;
    const std::string disk = MakeNtfsDisk(dir, files);
    ExpectBothVolumes("NtfsOneSerial", dir, disk, files);
}

TEST(ClonedVolumes, TwoFat32VolumesWithOneVolumeIdAreBothFound)
{
    for (const char* tool : {"mkfs.fat", "mcopy", "sfdisk", "testdisk", "tsk_recover"})
        REQUIRE_TOOL(tool);
    TestSupport::TempDir dir;
    std::vector<TestSupport::WrittenFile> files;
    const std::string disk = MakeFat32Disk(dir, files);
    ExpectBothVolumes("Fat32OneVolumeId", dir, disk, files);
}

// The first FAT32 volume's sector count raised to reach 1 MiB into the second
// (its FAT and clusters as they were): the second volume's folders there are
// still its own, not the first's nor carved.
TEST(ClonedVolumes, Fat32WhoseSectorCountRunsIntoTheNextVolumeLeavesItItsFolders)
{
    for (const char* tool : {"mkfs.fat", "mcopy", "sfdisk", "testdisk", "tsk_recover"})
        REQUIRE_TOOL(tool);
    TestSupport::TempDir dir;
    std::vector<TestSupport::WrittenFile> files;
    const std::string disk = MakeFat32Disk(dir, files);
    const uint32_t sectors = static_cast<uint32_t>((starts[1] + 1 * MiB - starts[0]) / 512);
    std::fstream image(disk, std::ios::binary | std::ios::in | std::ios::out);
    image.seekp(static_cast<std::streamoff>(starts[0] + 0x20));
    const char count[4] = {static_cast<char>(sectors), static_cast<char>(sectors >> 8),
                           static_cast<char>(sectors >> 16), static_cast<char>(sectors >> 24)};
    image.write(count, sizeof count);
    image.close();
    ASSERT_FALSE(image.fail());
    ExpectBothVolumes("Fat32SectorCountIntoNext", dir, disk, files);
}

namespace {

// A live file's long name damaged on the second volume: its letters as
// written (UTF-16) and what they become, with the name the damaged bytes now spell.
struct LongNameCase {
    std::string name;
    std::string file;   // written path on the second volume
    std::string letters; // a run of its long name's letters that one long-name entry holds
    size_t hit;         // which of those letters is changed
    std::vector<uint16_t> units; // the units put there
    std::string spelled; // the path the damaged entry now names
};

void PrintTo(const LongNameCase& c, std::ostream* out)
{
    *out << c.name;
}

class DamagedLongName : public ::testing::TestWithParam<LongNameCase> {};

// The long-name letters found in the second volume, by byte offset.
uint64_t FindLetters(const std::string& disk, const std::string& letters)
{
    std::ifstream in(disk, std::ios::binary);
    std::string bytes(partitionMiB * MiB, '\0');
    in.seekg(static_cast<std::streamoff>(starts[1]));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::string wide;
    for (char c : letters)
        wide += std::string{c, '\0'};
    const size_t at = bytes.find(wide);
    EXPECT_NE(at, std::string::npos) << letters;
    EXPECT_EQ(bytes.find(wide, at + 1), std::string::npos) << letters << " twice";
    return at == std::string::npos ? 0 : starts[1] + at;
}

// The file stays live and whole under the name its entry now spells (fls
// reads it so): a damaged name is no reason to give its data to the carver.
TEST_P(DamagedLongName, KeepsTheFileAndItsData)
{
    const LongNameCase& c = GetParam();
    for (const char* tool : {"mkfs.fat", "mcopy", "sfdisk", "testdisk", "tsk_recover"})
        REQUIRE_TOOL(tool);
    TestSupport::TempDir dir;
    std::vector<TestSupport::WrittenFile> files;
    const std::string disk = MakeFat32CloneDisk(dir, files);
    const uint64_t at = FindLetters(disk, c.letters);
    ASSERT_NE(at, 0u);
    std::string units;
    for (uint16_t u : c.units)
        units += std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    std::fstream image(disk, std::ios::binary | std::ios::in | std::ios::out);
    image.seekp(static_cast<std::streamoff>(at + 2 * c.hit));
    image.write(units.data(), static_cast<std::streamsize>(units.size()));
    image.close();
    ASSERT_FALSE(image.fail());
    const auto file = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.path == c.file; });
    ASSERT_NE(file, files.end());
    file->alsoAt.push_back(c.spelled);
    const auto written = *file;
    ExpectBothVolumes(c.name, dir, disk, files);
    // The clone's file is whole under its damaged name, besides the first volume's under its own.
    fs::create_directories(dir / "named");
    const auto ours = TestSupport::ProbeTally({written}, disk, {0}, dir / "named");
    const auto& paths = ours.namedAs.at(written.path);
    EXPECT_NE(std::find(paths.begin(), paths.end(), c.spelled), paths.end()) << ::testing::PrintToString(paths);
    // fls reads the clone's entry under that name too, and icat its bytes whole.
    fs::create_directories(dir / "tsk-clone");
    const auto tsk = TestSupport::TskTally({written}, disk, starts[1], dir / "tsk-clone");
    EXPECT_EQ(tsk.namedAs.at(written.path), std::vector<std::string>{c.spelled});
}

// "report 101.bin": its first long-name entry holds "repor" | "t 101." | "bi".
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLongName,
    ::testing::Values(LongNameCase{"LetterSetToFFFF", "Docs/report 101.bin", "t 101.", 3, {0xFFFF},
                                   "Docs/report 1\xEF\xBF\xBF" "1.bin"},
                      LongNameCase{"LettersZeroedEndTheNameAtItsDot", "Docs/report 103.bin", "t 103.", 7,
                                   {0x0000, 0x0000}, "Docs/report 103."}),
    [](const auto& info) { return info.param.name; });

// A stray copy of a boot sector inside the second volume, whose own boot sector is zeroed and whose backup holds.
struct StrayCase {
    std::string name;
    bool ntfs;
    uint64_t copyAt; // sectors into the second volume where the first volume's boot sector is copied
};

class StrayBootSector : public ::testing::TestWithParam<StrayCase> {};

TEST_P(StrayBootSector, DoesNotHideTheVolumeItLiesIn)
{
    const StrayCase& c = GetParam();
    if (c.ntfs) {
        REQUIRE_NTFS_TOOLS();
        REQUIRE_TOOL("sgdisk");
    }
    for (const char* tool : {"mkfs.fat", "mcopy", "sfdisk", "testdisk", "tsk_recover"})
        REQUIRE_TOOL(tool);
    TestSupport::TempDir dir;
    std::vector<TestSupport::WrittenFile> files;
    const std::string disk = c.ntfs ? MakeNtfsDisk(dir, files) : MakeFat32Disk(dir, files);
    // The clone's boot sector, read before the second volume's is zeroed.
    CopyBytes(disk, starts[0], disk, starts[1] + c.copyAt * 512, 512);
    RunOrFail("dd if=/dev/zero of=" + Quote(disk) + " bs=512 count=1 seek=" + std::to_string(starts[1] / 512) +
              " conv=notrunc status=none");
    ExpectBothVolumes(c.name, dir, disk, files, !c.ntfs);
}

INSTANTIATE_TEST_SUITE_P(Cases, StrayBootSector,
                         ::testing::Values(StrayCase{"Fat32CloneOneSectorIn", false, 1},
                                           StrayCase{"Fat32CloneThreeSectorsIn", false, 3},
                                           StrayCase{"NtfsCloneOneSectorIn", true, 1}),
                         [](const auto& info) { return info.param.name; });

}
