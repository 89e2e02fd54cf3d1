// Whole scans of an NTFS volume whose $MFT record 0 is damaged, one field at a
// time: the $MFTMirr copy of record 0 leads to every file fls lists on the
// sound volume; with the copy damaged too, the raw record search still finds
// the files and the scan reports the structure failure after it. And of one
// whose boot sector names the wrong $MFT cluster: $MFTMirr's record 0 leads
// to the $MFT, its live files are listed live and no carve takes their bytes;
// with no $MFT reached at all, the records in use found raw are the live files
// and keep their clusters from the carving (of two claiming one, neither whole).
#include "NTFS/NtfsImage.h"
#include "support/CarvingFixtures.h"
#include "support/OneOwner.h"
#include "support/ProbeOutput.h"
#include "support/SleuthKitLive.h"
#include "support/TempDir.h"
#include "support/Tools.h"
#include "support/WholeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using TestSupport::Quote;
using TestSupport::RunCommand;
using TestSupport::RunOrFail;

namespace {

const char* const Script = R"(
mkdir -p "$M/docs/inner" "$M/many"
head -c 700 /dev/urandom > "$M/resident.bin"
head -c 200000 /dev/urandom > "$M/docs/photo.jpg"
echo notes > "$M/docs/inner/notes.txt"
for i in $(seq 1 60); do echo "file $i" > "$M/many/f$i.txt"; done
head -c 50000 /dev/urandom > "$M/docs/gone.bin"
sync
rm "$M/docs/gone.bin"
)";

struct Damage {
    const char* name;
    // Offset from the record's first byte (0 for the record header) or from
    // its unnamed $DATA attribute's first byte, and the bytes written there.
    bool inData;
    uint32_t offset;
    std::vector<uint8_t> bytes;
};

const Damage Damages[] = {
    {"start VCN of $DATA", true, 0x10, {7, 0, 0, 0, 0, 0, 0, 0}},
    {"run-list offset", true, 0x20, {0x30, 0}},
    {"attribute length", true, 0x04, {0x08, 0, 0, 0}},
    {"update-sequence offset", false, 0x04, {0xF0, 0x1F}},
};

uint64_t Le(const std::vector<uint8_t>& b, size_t at, int n)
{
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | b.at(at + i);
    return v;
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    return TestSupport::WholeFile<std::vector<uint8_t>>(path);
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// Writes the damage into the record 0 that lies at the boot sector's field
// (0x30: the $MFT, 0x38: $MFTMirr).
void DamageRecord0(std::vector<uint8_t>& image, const Damage& damage, size_t bootField)
{
    const uint64_t sector = Le(image, 0x0B, 2);
    const uint64_t cluster = sector * image.at(0x0D);
    const size_t record = Le(image, bootField, 8) * cluster;
    ASSERT_EQ(std::memcmp(&image.at(record), "FILE", 4), 0);
    size_t at = record;
    if (damage.inData) {
        size_t attribute = record + Le(image, record + 0x14, 2);
        while (Le(image, attribute, 4) != 0x80) {
            ASSERT_NE(Le(image, attribute, 4), 0xFFFFFFFFu);
            attribute += Le(image, attribute + 4, 4);
        }
        at = attribute;
    }
    std::copy(damage.bytes.begin(), damage.bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at + damage.offset));
}

struct ScanResult {
    std::vector<nlohmann::json> lines;
    std::map<std::string, nlohmann::json> files; // by path, with "/"
    int status = 0;
};


ScanResult Scan(const std::string& image)
{
    ScanResult result;
    std::string output;
    result.status = RunCommand(TestSupport::ImagesOnlyEnvironment(image) + TestSupport::ProbePath() +
                                   " scan --disk 0 --volume 0 2>/dev/null",
                               &output);
    result.lines = TestSupport::ParseJsonLines(output);
    TestSupport::ExpectOneOwnerPerByte(result.lines);
    for (const auto& line : result.lines)
        if (line["kind"] == "NtfsFile")
            result.files.emplace(NtfsImage::FoundPath(line["path"]), line);
    return result;
}

bool IsMetafile(const std::string& path, uint64_t inode)
{
    return inode < 24 || path.rfind("$", 0) == 0;
}

// The live regular files (fls -F) of the image but the metadata files and named streams: path to inode.
std::map<std::string, uint64_t> LiveUserFiles(const std::string& image)
{
    std::map<std::string, uint64_t> live;
    std::string listing;
    RunCommand("fls -r -p -F " + Quote(image), &listing);
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        if (line.rfind("r/r ", 0) != 0 || tab == std::string::npos || line.find('*') < tab)
            continue;
        const std::string path = line.substr(tab + 1);
        const uint64_t inode = std::stoull(line.substr(4));
        if (!IsMetafile(path, inode) && path.find(':') == std::string::npos)
            live[path] = inode;
    }
    return live;
}

class DamagedMft : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!NtfsImage::MissingTools().empty())
            return;
        dir = new TestSupport::TempDir;
        sound = *dir / "sound.img";
        NtfsImage::Make(sound, 64, "-Q", Script);
        live = LiveUserFiles(sound);
        for (const auto& [path, inode] : NtfsImage::ListFiles(sound, true))
            deleted[path] = inode;
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override { REQUIRE_NTFS_TOOLS(); }

    // The scan's files recovered through the probe, compared with icat of the sound image.
    static void ExpectBytesOfIcat(const std::string& image, const ScanResult& scan,
                                  const std::map<std::string, uint64_t>& wanted, const std::string& tag)
    {
        const std::string input = *dir / (tag + ".jsonl");
        const std::string out = *dir / (tag + "-out");
        {
            std::ofstream lines(input);
            for (const auto& [path, inode] : wanted) {
                ASSERT_EQ(scan.files.count(path), 1u) << path;
                lines << scan.files.at(path).dump() << "\n";
            }
        }
        std::string output;
        RunCommand(TestSupport::ImagesOnlyEnvironment(image) + TestSupport::ProbePath() + " recover --out " +
                       Quote(out) + " < " + Quote(input) + " 2>&1",
                   &output);
        for (const auto& [path, inode] : wanted) {
            SCOPED_TRACE(path);
            std::string recovered;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(out))
                if (entry.is_regular_file() && entry.path().filename() == std::filesystem::path(path).filename())
                    recovered = entry.path().string();
            ASSERT_FALSE(recovered.empty()) << output;
            const auto bytes = ReadAll(recovered);
            EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == NtfsImage::Icat(sound, inode)) << bytes.size();
        }
    }

    static TestSupport::TempDir* dir;
    static std::string sound;
    static std::map<std::string, uint64_t> live, deleted;
};
TestSupport::TempDir* DamagedMft::dir = nullptr;
std::string DamagedMft::sound;
std::map<std::string, uint64_t> DamagedMft::live, DamagedMft::deleted;

}

TEST_F(DamagedMft, Record0FromTheMirrorListsWhatFlsListsOnTheSoundVolume)
{
    ASSERT_GT(live.size(), 60u);
    ASSERT_EQ(deleted.count("docs/gone.bin"), 1u);
    const auto original = ReadAll(sound);
    for (const auto& damage : Damages) {
        SCOPED_TRACE(damage.name);
        auto bytes = original;
        DamageRecord0(bytes, damage, 0x30);
        const std::string image = *dir / "damaged.img";
        WriteAll(image, bytes);

        const auto scan = Scan(image);
        ASSERT_FALSE(scan.lines.empty());
        EXPECT_EQ(scan.status, 0);
        EXPECT_EQ(scan.lines.back()["kind"], "ScanFinished");
        for (const auto& line : scan.lines)
            EXPECT_NE(line["kind"], "ScanFailed") << line.dump();
        std::set<std::string> found, listed;
        for (const auto& [path, line] : scan.files)
            if (line["deletedState"] == 0 && path.rfind("$", 0) != 0)
                found.insert(path);
        for (const auto& [path, inode] : live)
            listed.insert(path);
        EXPECT_EQ(found, listed);
        ASSERT_EQ(scan.files.count("docs/gone.bin"), 1u);
        EXPECT_EQ(scan.files.at("docs/gone.bin")["deletedState"], 1);
        ExpectBytesOfIcat(image, scan,
                          {{"resident.bin", live.at("resident.bin")},
                           {"docs/photo.jpg", live.at("docs/photo.jpg")},
                           {"docs/gone.bin", deleted.at("docs/gone.bin")}},
                          "mirror");
    }
}

TEST_F(DamagedMft, BothCopiesDamagedTheRawSearchFindsTheFilesAndTheFailureComesLast)
{
    auto bytes = ReadAll(sound);
    DamageRecord0(bytes, Damages[0], 0x30);
    DamageRecord0(bytes, Damages[0], 0x38);
    const std::string image = *dir / "both.img";
    WriteAll(image, bytes);

    const auto scan = Scan(image);
    ASSERT_GE(scan.lines.size(), 2u);
    EXPECT_EQ(scan.status, 3);
    EXPECT_EQ(scan.lines.back()["kind"], "ScanFinished");
    const auto& failed = scan.lines[scan.lines.size() - 2];
    EXPECT_EQ(failed["kind"], "ScanFailed") << failed.dump();
    EXPECT_EQ(failed["errorCode"], 3);
    size_t failures = 0, rawProgress = 0;
    for (const auto& line : scan.lines) {
        failures += line["kind"] == "ScanFailed";
        rawProgress += line["kind"] == "RawScanProgress";
    }
    EXPECT_EQ(failures, 1u);
    EXPECT_GT(rawProgress, 0u);

    // Every live file and the deleted one, by name (a record found raw knows its
    // folder only through the folder records the search found too).
    std::set<std::string> names, wanted;
    for (const auto& [path, line] : scan.files)
        names.insert(std::filesystem::path(path).filename());
    for (const auto& [path, inode] : live)
        wanted.insert(std::filesystem::path(path).filename());
    wanted.insert("gone.bin");
    for (const auto& name : wanted)
        EXPECT_EQ(names.count(name), 1u) << name;
    ExpectBytesOfIcat(image, scan,
                      {{"resident.bin", live.at("resident.bin")}, {"docs/photo.jpg", live.at("docs/photo.jpg")}},
                      "raw");
}

namespace {

// Where the boot sector's $MFT cluster field (0x30) is made to point, from
// the true cluster; or (no cluster) both copies of record 0 damaged, so that
// no $MFT can be reached and only the records found raw tell the live files.
struct MftClusterDamage {
    const char* name;
    uint64_t (*cluster)(uint64_t mft);
    bool backupToo; // the backup boot sector at the volume's last sector says the same
};

const MftClusterDamage MftClusterDamages[] = {
    {"a bit flipped, past the $MFT", [](uint64_t mft) { return mft ^ 0x100; }, false},
    {"a bit flipped in both boot sectors", [](uint64_t mft) { return mft ^ 0x100; }, true},
    {"the next cluster, another record of the $MFT", [](uint64_t mft) { return mft + 1; }, true},
    {"record 0 damaged in the $MFT and in $MFTMirr", nullptr, false},
};

// Pictures the carving knows, in two folders, and one deleted; none fits in its record.
const std::vector<std::string> LivePictures = {"jpg.jpg", "png.png", "bmp3.bmp", "gif89.gif", "pdf.pdf"};
const std::string DeletedPicture = "progressive.jpg";

std::vector<uint8_t> BytesAt(const std::vector<uint8_t>& image, const nlohmann::json& runs, uint64_t size)
{
    std::vector<uint8_t> bytes;
    for (const auto& run : runs) {
        const uint64_t at = run[0].get<uint64_t>();
        const uint64_t length = std::min(run[1].get<uint64_t>(), size - bytes.size());
        if (at > image.size() || length > image.size() - at)
            break;
        bytes.insert(bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at),
                     image.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    return bytes;
}

// The pictures in two folders, a note, and the deleted picture, on a volume of 64 MB.
void MakePicturesVolume(const std::string& sound, const std::string& fixtures)
{
    std::string script = "mkdir -p \"$M/Photos/Trip\" \"$M/Docs\"\n";
    for (size_t i = 0; i < LivePictures.size(); ++i)
        script += "cp " + Quote(fixtures + "/" + LivePictures[i]) + " \"$M/" + (i % 2 ? "Docs/" : "Photos/Trip/") +
                  LivePictures[i] + "\"\n";
    script += "echo notes > \"$M/Docs/notes.txt\"\n";
    script += "cp " + Quote(fixtures + "/" + DeletedPicture) + " \"$M/gone.jpg\" && sync && rm \"$M/gone.jpg\"\n";
    NtfsImage::Make(sound, 64, "-Q", script);
}

// Where the first run of a file's unnamed $DATA states its first cluster: (image offset, field width).
std::pair<size_t, int> FirstClusterField(const std::vector<uint8_t>& image, uint64_t inode)
{
    const uint64_t cluster = Le(image, 0x0B, 2) * image.at(0x0D);
    const auto sizeField = static_cast<int8_t>(image.at(0x40));
    const uint64_t recordSize = sizeField < 0 ? uint64_t{1} << -sizeField : sizeField * cluster;
    const size_t record = Le(image, 0x30, 8) * cluster + inode * recordSize;
    EXPECT_EQ(std::memcmp(&image.at(record), "FILE", 4), 0) << inode;
    size_t attribute = record + Le(image, record + 0x14, 2);
    while (Le(image, attribute, 4) != 0x80 && Le(image, attribute, 4) != 0xFFFFFFFFu)
        attribute += Le(image, attribute + 4, 4);
    EXPECT_EQ(Le(image, attribute, 4), 0x80u) << inode;
    EXPECT_EQ(image.at(attribute + 8), 1) << "non-resident " << inode;
    const size_t list = attribute + Le(image, attribute + 0x20, 2);
    const size_t field = list + 1 + (image.at(list) & 0x0F);
    const int width = image.at(list) >> 4;
    // Clear of the update sequence's place at each sector's end.
    EXPECT_TRUE((field % 512) + width <= 510) << inode;
    return {field, width};
}

}

// The pictures volume, sound, and the truth of it: what fls and istat read.
class DamagedMftCluster : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_NTFS_TOOLS();
        fixtures = TestSupport::CarvingFixtureDir();
        ASSERT_FALSE(fixtures.empty());
        MakePicturesVolume(sound, fixtures);
        live = LiveUserFiles(sound);
        peerLive = TestSupport::LiveFilesBySleuthKit(sound);
    }

    TestSupport::TempDir dir;
    const std::string sound = dir / "sound.img";
    std::string fixtures;
    std::map<std::string, uint64_t> live;
    std::vector<TestSupport::KnownLiveFile> peerLive;
};

TEST_F(DamagedMftCluster, TheMirrorLeadsToTheMftAndNoCarveTakesALiveFile)
{
    ASSERT_EQ(live.size(), LivePictures.size() + 1);
    const auto original = ReadAll(sound);
    const uint64_t mft = Le(original, 0x30, 8);
    const uint64_t backup = original.size() - 512;
    ASSERT_EQ(std::memcmp(&original[0], &original[backup], 512), 0) << "no backup boot sector at the volume's end";

    for (const auto& damage : MftClusterDamages) {
        SCOPED_TRACE(damage.name);
        auto bytes = original;
        const bool reached = damage.cluster != nullptr;
        if (reached) {
            const uint64_t cluster = damage.cluster(mft);
            for (size_t i = 0; i < 8; ++i) {
                bytes[0x30 + i] = static_cast<uint8_t>(cluster >> (8 * i));
                if (damage.backupToo)
                    bytes[backup + 0x30 + i] = bytes[0x30 + i];
            }
        } else {
            DamageRecord0(bytes, Damages[0], 0x30);
            DamageRecord0(bytes, Damages[0], 0x38);
        }
        const std::string image = dir / "damaged.img";
        WriteAll(image, bytes);

        const auto scan = Scan(image);
        ASSERT_GE(scan.lines.size(), 2u);
        EXPECT_EQ(scan.lines.back()["kind"], "ScanFinished");
        size_t failures = 0;
        for (const auto& line : scan.lines)
            failures += line["kind"] == "ScanFailed";
        // Without a $MFT the structure failure is reported, after the raw search.
        EXPECT_EQ(scan.status, reached ? 0 : 3);
        EXPECT_EQ(failures, reached ? 0u : 1u);

        // Every live file listed live with its own bytes, under its path (by
        // name where only the records found raw place it); the deleted one listed deleted.
        const auto key = [reached](const std::string& path) {
            return reached ? path : std::filesystem::path(path).filename().string();
        };
        std::map<std::string, std::string> listedLive; // by key, to the listed path
        std::set<std::string> listed, wanted;
        for (const auto& [path, line] : scan.files)
            if (line["deletedState"] == 0 && key(path).rfind("$", 0) != 0)
                listedLive[key(path)] = path;
        for (const auto& [path, found] : listedLive)
            listed.insert(path);
        for (const auto& [path, inode] : live)
            wanted.insert(key(path));
        EXPECT_EQ(listed, wanted);
        for (const auto& [path, inode] : live) {
            if (listedLive.count(key(path)) == 0)
                continue;
            const auto& line = scan.files.at(listedLive.at(key(path)));
            if (line["runs"].empty() || line["runs"][0][0].get<uint64_t>() % 512 != 0)
                continue; // a value resident in its record: read under the record's fix-ups
            const auto got = BytesAt(bytes, line["runs"], line["fileSize"].get<uint64_t>());
            EXPECT_TRUE(std::string(got.begin(), got.end()) == NtfsImage::Icat(sound, inode)) << path;
        }
        const auto gone = std::find_if(scan.files.begin(), scan.files.end(),
                                       [&](const auto& file) { return key(file.first) == "gone.jpg"; });
        ASSERT_NE(gone, scan.files.end());
        EXPECT_EQ(gone->second["deletedState"], 1);

        // No carve holds a byte of a live file as The Sleuth Kit places them;
        // the deleted picture's free clusters are still carved, whole.
        const auto deletedBytes = TestSupport::ReadFileBytes(fixtures + "/" + DeletedPicture);
        bool deletedCarved = false;
        for (const auto& line : scan.lines) {
            if (line["kind"] != "CarvedFile" || !line.contains("runs"))
                continue;
            for (const auto& run : line["runs"]) {
                const uint64_t at = run[0].get<uint64_t>(), length = run[1].get<uint64_t>();
                for (const auto& file : peerLive)
                    for (const auto& held : file.runs)
                        EXPECT_FALSE(at < held.offset + held.length && held.offset < at + length)
                            << line["path"] << " holds bytes of the live " << file.path;
            }
            deletedCarved |= line["dataState"] == DataWhole &&
                             BytesAt(bytes, line["runs"], line["fileSize"].get<uint64_t>()) == deletedBytes;
        }
        EXPECT_TRUE(deletedCarved) << "the deleted picture is not carved whole";
        TestSupport::ExpectOneOwnerPerByte(scan.lines, peerLive);
    }
}

// With no $MFT reached, two records in use found raw whose runs begin at one
// cluster: it opens as png.png's type, not jpg.jpg's, so the moved run is
// jpg.jpg's. png.png stays whole, jpg.jpg is given none of it, and the
// carving takes none of it; the other live files stay whole.
TEST_F(DamagedMftCluster, NoMftReachedARunMovedOntoAnotherFilesFirstClusterCostsOnlyItsFile)
{
    auto bytes = ReadAll(sound);
    DamageRecord0(bytes, Damages[0], 0x30);
    DamageRecord0(bytes, Damages[0], 0x38);
    // jpg.jpg's first run is made to start at png.png's first cluster.
    const auto [jpgField, jpgWidth] = FirstClusterField(bytes, live.at("Photos/Trip/jpg.jpg"));
    const auto [pngField, pngWidth] = FirstClusterField(bytes, live.at("Docs/png.png"));
    ASSERT_FALSE(HasFailure());
    const uint64_t pngCluster = Le(bytes, pngField, pngWidth);
    ASSERT_LT(pngCluster, uint64_t{1} << (8 * jpgWidth - 1)) << "png.png's cluster does not fit jpg.jpg's field";
    for (int i = 0; i < jpgWidth; ++i)
        bytes[jpgField + i] = static_cast<uint8_t>(pngCluster >> (8 * i));
    const std::string image = dir / "contested.img";
    WriteAll(image, bytes);

    const auto scan = Scan(image);
    ASSERT_GE(scan.lines.size(), 2u);
    EXPECT_EQ(scan.status, 3);
    const uint64_t cluster = Le(bytes, 0x0B, 2) * bytes.at(0x0D);
    const uint64_t contested = pngCluster * cluster;
    std::map<std::string, nlohmann::json> byName;
    for (const auto& [path, line] : scan.files)
        if (line["deletedState"] == 0)
            byName[std::filesystem::path(path).filename().string()] = line;
    for (const auto& [path, inode] : live) {
        const std::string name = std::filesystem::path(path).filename().string();
        SCOPED_TRACE(name);
        EXPECT_EQ(byName.count(name), 1u);
        if (byName.count(name) == 0)
            continue;
        const auto& line = byName.at(name);
        if (name == "jpg.jpg") {
            EXPECT_NE(line["dataState"], DataWhole);
            for (const auto& run : line["runs"])
                EXPECT_FALSE(run[0].get<uint64_t>() < contested + cluster &&
                             contested < run[0].get<uint64_t>() + run[1].get<uint64_t>());
            continue;
        }
        EXPECT_EQ(line["dataState"], DataWhole);
        if (line["runs"].empty() || line["runs"][0][0].get<uint64_t>() % 512 != 0)
            continue; // a value resident in its record
        const auto got = BytesAt(bytes, line["runs"], line["fileSize"].get<uint64_t>());
        EXPECT_TRUE(std::string(got.begin(), got.end()) == NtfsImage::Icat(sound, inode));
    }
    // jpg.jpg's own clusters, which no record claims now, are free to carve.
    std::vector<TestSupport::KnownLiveFile> held;
    for (const auto& file : peerLive)
        if (std::filesystem::path(file.path).filename() != "jpg.jpg")
            held.push_back(file);
    ASSERT_EQ(held.size() + 1, peerLive.size());
    for (const auto& line : scan.lines) {
        if (line["kind"] != "CarvedFile" || !line.contains("runs"))
            continue;
        for (const auto& run : line["runs"]) {
            const uint64_t at = run[0].get<uint64_t>(), length = run[1].get<uint64_t>();
            for (const auto& file : held)
                for (const auto& span : file.runs)
                    EXPECT_FALSE(at < span.offset + span.length && span.offset < at + length)
                        << line["path"] << " holds bytes of the live " << file.path;
        }
    }
    TestSupport::ExpectOneOwnerPerByte(scan.lines, held);
}
