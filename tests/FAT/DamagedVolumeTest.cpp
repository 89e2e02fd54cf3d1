// Volumes made by mkfs.fat + mtools and mkfs.exfat + exfat-fuse, each damaged
// in one field: looping cluster chains, a FAT entry past the cluster count,
// boot-sector fields that no longer agree with the volume, a size past its
// chain, cross-linked chains, a first FAT damaged where the second holds,
// first clusters that locate nothing, a folder's first cluster overwritten,
// a contiguous flag on a fragmented file, an exFAT set's secondary count off
// by one.
// Every scan ends after no more directory reads than its undamaged twin
// needs, lists every file the damage spares whole with that file's own bytes,
// gives no file a cluster of another, and marks what the damage cost (cut,
// guessed, no data), or fails with the engine's result code where no
// geometry holds.
#include "DataRecovery/Exceptions.h"
#include "FAT/CardLayout.h"
#include "FAT/EngineChecks.h"
#include "FAT/ExFATDataRecovery.h"
#include "FAT/FAT32DataRecovery.h"
#include "FAT/FatImages.h"
#include "support/DiskImages.h"
#include "support/OneOwner.h"
#include "support/SleuthKitLive.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>

using namespace FatTest;
using namespace TestSupport;

namespace {

std::vector<uint8_t> Pattern(uint64_t size, uint32_t seed)
{
    return PatternBytes(size, seed);
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

uint16_t U16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// Where the volume keeps its FAT and clusters, read straight from the image.
struct Layout {
    uint64_t fatStart = 0;
    uint64_t fatLength = 0;
    uint64_t dataStart = 0;
    uint64_t clusterSize = 0;
    uint64_t clusterCount = 0;
    uint32_t rootCluster = 0;
    uint32_t endOfChain = 0;

    uint64_t EntryOffset(uint64_t cluster) const { return fatStart + 4 * cluster; }
    uint64_t ClusterOffset(uint64_t cluster) const { return dataStart + (cluster - 2) * clusterSize; }
};

Layout Fat32Layout(const std::string& image)
{
    const auto b = ReadBytes(image, 0, 512);
    Layout l;
    const uint64_t sector = U16(b, 11);
    l.clusterSize = sector * b[13];
    l.fatStart = U16(b, 14) * sector;
    l.fatLength = U32(b, 36) * sector;
    l.dataStart = l.fatStart + uint64_t{b[16]} * l.fatLength;
    l.clusterCount = (U32(b, 32) * sector - l.dataStart) / l.clusterSize;
    l.rootCluster = U32(b, 44);
    l.endOfChain = 0x0FFFFFFF;
    return l;
}

Layout ExFatLayout(const std::string& image)
{
    const auto b = ReadBytes(image, 0, 512);
    Layout l;
    const uint64_t sector = uint64_t{1} << b[108];
    l.clusterSize = sector << b[109];
    l.fatStart = U32(b, 80) * sector;
    l.dataStart = U32(b, 88) * sector;
    l.clusterCount = U32(b, 92);
    l.rootCluster = U32(b, 96);
    l.endOfChain = 0xFFFFFFFF;
    return l;
}

// The clusters of a chain, read from the image's first FAT.
std::vector<uint64_t> Chain(const std::string& image, const Layout& l, uint64_t first)
{
    std::vector<uint64_t> chain;
    for (uint64_t c = first; c >= 2 && c < l.clusterCount + 2 && chain.size() <= l.clusterCount;) {
        chain.push_back(c);
        const uint32_t next = U32(ReadBytes(image, l.EntryOffset(c), 4), 0) & (l.endOfChain == 0x0FFFFFFF ? 0x0FFFFFFF : ~0u);
        c = next;
    }
    return chain;
}

// Counts what the structure scan reads of directories.
template <class Engine>
class Counting : public Engine {
public:
    using Engine::Engine;
    void ProcessFATDataItem(FAT::DirectoryItems& items, uint64_t offset, const uint8_t* block, uint64_t length,
                            uint64_t inode) override
    {
        ++pieces;
        Engine::ProcessFATDataItem(items, offset, block, length, inode);
    }
    uint64_t pieces = 0;
};

struct Outcome {
    bool failed = false;
    int code = 0;
    std::string error;
    uint64_t directoryReads = 0;
    std::vector<Reported> files;
};

enum class Fs { Fat32, ExFat };

Outcome Scan(Fs fs, const std::string& image)
{
    Recorder recorder;
    Outcome out;
    std::unique_ptr<FAT::FATDataRecovery> engine;
    std::function<uint64_t()> reads;
    if (fs == Fs::Fat32) {
        auto e = std::make_unique<Counting<FAT::FAT32DataRecovery>>(ImageVolume(image), DiskAndVolumeInfo{},
                                                                    recorder.Callback());
        reads = [p = e.get()] { return p->pieces; };
        engine = std::move(e);
    } else {
        auto e = std::make_unique<Counting<FAT::ExFATDataRecovery>>(ImageVolume(image), DiskAndVolumeInfo{},
                                                                    recorder.Callback());
        reads = [p = e.get()] { return p->pieces; };
        engine = std::move(e);
    }
    try {
        // As the container runs a volume's structure scan.
        engine->ScanStructure(engine->GetRootInode());
    } catch (const std::exception& e) {
        out.failed = true;
        out.code = Exceptions::ErrorCodeFromException(e);
        out.error = e.what();
    }
    out.directoryReads = reads();
    out.files = recorder.Files();
    return out;
}

// A fixture volume: the image and every file written to it, by path as fls writes it.
struct Volume {
    std::string image;
    std::map<std::string, std::vector<uint8_t>> files;
    std::string why; // not empty: the volume could not be made here (tool, root, /dev/fuse missing)
};

void CheckFixture(const Volume& v)
{
    // The Sleuth Kit reads every written file on the undamaged volume.
    std::map<std::string, bool> seen;
    for (const auto& e : Fls(v.image))
        if (!e.deleted && !e.folder)
            seen[e.path] = true;
    for (const auto& [path, bytes] : v.files)
        ASSERT_TRUE(seen.count(path)) << "fls does not list " << path << " on " << v.image;
}

constexpr int burstShots = 20;

std::string BurstShot(int n)
{
    return "SHOT_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".BIN";
}

Volume MakeFat32(const TempDir& dir)
{
    Volume v;
    if (!HaveTool("mkfs.fat") || !HaveTool("mcopy") || !HaveTool("fls")) {
        v.why = "needs mkfs.fat, mtools and The Sleuth Kit";
        return v;
    }
    v.image = dir / "fat32.img";
    MakeFat32Image(v.image, 40, "-s 1");
    const std::string i = "-i " + Quote(v.image) + " ";
    RunOrFail("mmd " + i + "::/Pics ::/Small ::/Docs");
    uint32_t seed = 1;
    auto put = [&](const std::string& path, uint64_t size) {
        CopyPatternFile(v.image, dir.Path().string(), "::/" + path, size, seed);
        v.files[path] = Pattern(size, seed);
        ++seed;
    };
    // Long names: the root and Pics span several 512-byte clusters each.
    for (int n = 0; n < 10; ++n)
        put("root file number " + std::to_string(n) + ".bin", 300 + 150 * n);
    for (int n = 0; n < 20; ++n)
        put("Pics/photo number " + std::to_string(n) + " taken.jpg", 600 + 40 * n);
    put("Small/a.txt", 100);
    put("Small/b.txt", 200);
    put("Docs/four.bin", 2000);
    put("Docs/after four.bin", 3000);
    // GAP1-GAP5 at the root, GAP2 and GAP4 deleted, FRAG.BIN over their holes and after GAP5.
    MakeFragmentedFile(v.image, dir.Path().string(), "::/Docs/FRAG.BIN", 1500);
    for (int n : {1, 3, 5})
        v.files["GAP" + std::to_string(n) + ".BIN"] = Pattern(1500, 100 + n);
    v.files["Docs/FRAG.BIN"] = Pattern(4500, 200);
    // W1-W7 of 200 clusters, every other one deleted, and QUAD.BIN over their
    // holes and after W7: four runs whose chain crosses many FAT sectors.
    RunOrFail("mmd " + i + "::/Tagged");
    std::vector<std::pair<std::string, std::vector<uint8_t>>> pieces;
    for (int n = 1; n <= 7; ++n)
        pieces.push_back({"W" + std::to_string(n) + ".BIN", Pattern(200 * 512, 300 + n)});
    CopyFiles(v.image, dir.Path().string(), "::/Tagged", pieces);
    RunOrFail("mdel " + i + "::/Tagged/W2.BIN ::/Tagged/W4.BIN ::/Tagged/W6.BIN");
    ClearNextFreeHint(v.image);
    CopyFiles(v.image, dir.Path().string(), "::/Tagged", {{"QUAD.BIN", Pattern(800 * 512, 310)}});
    for (int n : {1, 3, 5, 7})
        v.files["Tagged/W" + std::to_string(n) + ".BIN"] = Pattern(200 * 512, 300 + n);
    v.files["Tagged/QUAD.BIN"] = Pattern(800 * 512, 310);
    EXPECT_EQ(ShowFat(v.image, "::/Tagged/QUAD.BIN").size(), 4u) << "QUAD.BIN is not in four runs";
    // Burst: twenty short-named files, their entries over two clusters of its chain.
    RunOrFail("mmd " + i + "::/Burst");
    std::vector<std::pair<std::string, std::vector<uint8_t>>> shots;
    for (int n = 1; n <= burstShots; ++n)
        shots.push_back({BurstShot(n), Pattern(700, 400 + n)});
    CopyFiles(v.image, dir.Path().string(), "::/Burst", shots);
    for (auto& [name, bytes] : shots)
        v.files["Burst/" + name] = std::move(bytes);
    EXPECT_EQ(ShowFat(v.image, "::/Burst").size(), 2u) << "Burst's chain is not in two runs";
    CheckFixture(v);
    return v;
}

Volume MakeExFat(const TempDir& dir)
{
    Volume v;
    if (!HaveTool("mkfs.exfat") || !HaveTool("fls")) {
        v.why = "needs mkfs.exfat and The Sleuth Kit";
        return v;
    }
    v.image = dir / "exfat.img";
    ExFatMount mount(v.image, 32, dir / "mnt", "-c 512");
    if (!mount.ok) {
        v.why = mount.why;
        return v;
    }
    std::filesystem::create_directories(mount.mountPoint + "/Sub");
    uint32_t seed = 500;
    auto put = [&](const std::string& path, uint64_t size) {
        auto bytes = Pattern(size, seed++);
        std::ofstream(mount.mountPoint + "/" + path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        v.files[path] = std::move(bytes);
    };
    for (int n = 0; n < 10; ++n)
        put("root file " + std::to_string(n) + ".bin", 700 + 300 * n);
    for (int n = 0; n < 3; ++n)
        put("Sub/inner " + std::to_string(n) + ".bin", 900 + 100 * n);
    // Two files written a few clusters at a time in turn: each is fragmented, its chain in the FAT.
    {
        const auto a = Pattern(48 * 1024, seed++);
        const auto b = Pattern(48 * 1024, seed++);
        std::ofstream outA(mount.mountPoint + "/Sub/interleaved A.bin", std::ios::binary);
        std::ofstream outB(mount.mountPoint + "/Sub/interleaved B.bin", std::ios::binary);
        for (size_t at = 0; at < a.size(); at += 4096) {
            outA.write(reinterpret_cast<const char*>(a.data() + at), 4096).flush();
            outB.write(reinterpret_cast<const char*>(b.data() + at), 4096).flush();
        }
        v.files["Sub/interleaved A.bin"] = a;
        v.files["Sub/interleaved B.bin"] = b;
    }
    // A file whose first sector is zeros (as a disk image's or a padded file's is).
    {
        auto bytes = Pattern(2000, seed++);
        std::fill(bytes.begin(), bytes.begin() + 512, 0);
        std::ofstream(mount.mountPoint + "/zero start.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        v.files["zero start.bin"] = std::move(bytes);
    }
    put("one cluster.bin", 400);
    mount.Finish();
    EXPECT_FALSE(FindEntry(v.image, ReadCardLayout(v.image, 0, true), "Sub/interleaved A.bin").noFatChain)
        << "interleaved A.bin is contiguous";
    CheckFixture(v);
    return v;
}

// What the damage leaves of a written file; every file a case names no verdict for is spared.
enum class Verdict {
    Spared,        // listed whole, with its own bytes
    NotWhole,      // cut to a prefix of its own bytes, or guessed
    NoData,        // listed live at its size, without data
    DeletedNoData, // listed deleted at its size, without data
    DeletedIntact, // listed deleted at its size, with its own bytes
    DeletedGuess,  // listed deleted at its size, guessed, with its own bytes
    Contested,     // listed live at its size, guessed: another entry in use claims its clusters too
    Guess,         // listed live at its size, guessed, with its own bytes
    Gone,          // not listed live
};

// One damaged volume: which fixture, the damage, and what the scan must give.
struct DamageCase {
    using Damage = std::function<void(const Volume&, const std::string& image)>;
    DamageCase(std::string name, Fs fs, Damage damage, int failureCode = 0, std::string cutFile = "",
               uint64_t cutSize = 0, std::map<std::string, Verdict> verdicts = {})
        : name(std::move(name)), fs(fs), damage(std::move(damage)), failureCode(failureCode),
          cutFile(std::move(cutFile)), cutSize(cutSize), verdicts(std::move(verdicts))
    {
    }
    Verdict VerdictOf(const std::string& path) const
    {
        auto it = verdicts.find(path);
        return it == verdicts.end() ? Verdict::Spared : it->second;
    }
    std::string name;
    Fs fs;
    Damage damage;
    int failureCode; // not 0: the scan must fail with this code
    std::string cutFile; // a file whose damage leaves a prefix of its bytes
    uint64_t cutSize;    // the size it must then be reported with (0: any prefix of at least one cluster)
    uint64_t cutRunBytes = 0; // not 0: the bytes its runs must then cover
    std::map<std::string, Verdict> verdicts; // by path as fls writes it
    bool peerFigures = false; // print the engine's and The Sleuth Kit's figures on the damaged image
};

void PrintTo(const DamageCase& c, std::ostream* out)
{
    *out << c.name;
}

void PatchByte(const std::string& image, uint64_t offset, uint8_t value)
{
    Patch(image, offset, {value});
}

uint64_t DirectoryCluster(const std::string& image, const std::string& folder)
{
    return ShowFat(image, "::/" + folder).at(0).first;
}

// Loops the last cluster of a chain back to the cluster at index `to` of it.
void LoopChain(const std::string& image, const Layout& l, uint64_t first, size_t to, size_t minimum)
{
    const auto chain = Chain(image, l, first);
    ASSERT_GE(chain.size(), minimum) << "the chain from " << first << " is too short to loop";
    PatchU32(image, l.EntryOffset(chain.back()), static_cast<uint32_t>(chain[to]));
}

// The image offset of each 32-byte entry of a FAT32 directory's chain that matches.
std::vector<uint64_t> EntriesWhere(const std::string& image, const Layout& l, uint64_t directory,
                                   const std::function<bool(const std::vector<uint8_t>&, size_t)>& matches)
{
    std::vector<uint64_t> found;
    for (uint64_t c : Chain(image, l, directory)) {
        const auto block = ReadBytes(image, l.ClusterOffset(c), l.clusterSize);
        for (size_t at = 0; at + 32 <= block.size(); at += 32)
            if (block[at + 11] != 0x0F && matches(block, at))
                found.push_back(l.ClusterOffset(c) + at);
    }
    return found;
}

void SetFirstCluster(const std::string& image, uint64_t entry, uint32_t cluster)
{
    Patch(image, entry + 20, {uint8_t(cluster >> 16), uint8_t(cluster >> 24)});
    Patch(image, entry + 26, {uint8_t(cluster), uint8_t(cluster >> 8)});
}

// Links the first cluster of from, in both FATs, to the last cluster of into.
void CrossLink(const std::string& image, const std::string& from, const std::string& into)
{
    const auto l = ReadCardLayout(image, 0, false);
    SetFatEntry(image, l, FindEntry(image, l, from).firstCluster,
                static_cast<uint32_t>(ShowFat(image, "::/" + into).back().second));
}

// Links the first cluster of "root file number 9.bin" (four clusters), in both
// FATs, to the first of into (three clusters): its chain is as long as its size.
void LinkToFirstCluster(const std::string& image, const std::string& into)
{
    const auto l = ReadCardLayout(image, 0, false);
    const auto target = ShowFat(image, "::/" + into);
    ASSERT_EQ(target.size(), 1u);
    ASSERT_EQ(target[0].second - target[0].first, 2u);
    const auto from = ShowFat(image, "::/root file number 9.bin");
    ASSERT_EQ(from.size(), 1u);
    ASSERT_EQ(from[0].second - from[0].first, 3u);
    SetFatEntry(image, l, FindEntry(image, l, "root file number 9.bin").firstCluster,
                static_cast<uint32_t>(target[0].first));
}

// fsck.fat confirms that the two FATs of the damaged image differ.
void ExpectFatsDiffer(const std::string& image)
{
    std::string output;
    RunCommand("fsck.fat -n " + Quote(image), &output);
    EXPECT_NE(output.find("FATs differ"), std::string::npos) << output;
}

// The first FAT sector holding the entry of a cluster.
uint64_t FatSectorOf(const Layout& l, uint64_t cluster)
{
    return (l.fatStart + 4 * cluster) / 512 * 512;
}

// The first cluster of an exFAT file's stream entry, its set checksum made good.
void SetExFatFirstCluster(const std::string& image, const std::string& path, uint32_t cluster)
{
    const auto l = ReadCardLayout(image, 0, true);
    const auto place = FindEntry(image, l, path);
    ASSERT_NE(place.offset, 0u) << path;
    PatchU32(image, place.streamOffset + 20, cluster);
    FixExFatSetChecksum(image, l, std::filesystem::path(path).parent_path().string(), place.offset);
}

// The image offset of an exFAT volume's allocation bitmap, from its root entry.
uint64_t ExFatBitmap(const std::string& image)
{
    const auto l = ExFatLayout(image);
    const auto root = ReadBytes(image, l.ClusterOffset(l.rootCluster), l.clusterSize);
    for (size_t at = 0; at + 32 <= root.size(); at += 32)
        if (root[at] == 0x81)
            return l.ClusterOffset(U32(root, at + 20));
    ADD_FAILURE() << "no bitmap entry in the root";
    return 0;
}

// Sets (or clears) the bitmap bits of count clusters from first.
void MarkClusters(const std::string& image, uint64_t first, uint64_t count, bool inUse)
{
    const uint64_t bitmap = ExFatBitmap(image);
    for (uint64_t bit = first - 2; bit < first - 2 + count; ++bit) {
        const uint8_t byte = ReadBytes(image, bitmap + bit / 8, 1).at(0);
        const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
        PatchByte(image, bitmap + bit / 8, static_cast<uint8_t>(inUse ? byte | mask : byte & ~mask));
    }
}

DamageCase ExFatFatCountWithoutBackup(uint8_t count)
{
    return {"ExFatFatCount" + std::to_string(count) + "WithoutBackup", Fs::ExFat,
            [count](const Volume&, const std::string& img) {
                PatchByte(img, 110, count);
                Patch(img, 12 * 512, std::vector<uint8_t>(512, 0));
            }};
}

// A live file's chain ends at its mark after `kept` of its clusters, in
// every FAT: cut to those, listed with the size its entry states.
DamageCase EndMarkBeforeItsSize(const std::string& name, Fs fs, const std::string& path, uint64_t size, size_t kept)
{
    DamageCase c{name, fs,
                 [fs, path, size, kept](const Volume&, const std::string& img) {
                     const bool exFat = fs == Fs::ExFat;
                     const auto l = ReadCardLayout(img, 0, exFat);
                     const auto chain = ChainOf(img, l, FindEntry(img, l, path).firstCluster);
                     ASSERT_EQ(chain.size(), (size + 511) / 512);
                     SetFatEntry(img, l, chain[kept - 1], exFat ? 0xFFFFFFFF : 0x0FFFFFFF);
                 },
                 0, path, size, {{path, Verdict::NotWhole}}};
    c.cutRunBytes = kept * 512;
    return c;
}

// The offset of a cluster's entry in the second FAT.
uint64_t SecondEntryOffset(const Layout& l, uint64_t cluster)
{
    return l.fatStart + l.fatLength + 4 * cluster;
}

// A cluster near the volume's end that both FATs mark free, filled with bytes no written file holds.
uint64_t FreeClusterWithForeignBytes(const std::string& image, const Layout& l)
{
    const uint64_t cluster = l.clusterCount + 2 - 16;
    EXPECT_EQ(U32(ReadBytes(image, l.EntryOffset(cluster), 4), 0), 0u);
    EXPECT_EQ(U32(ReadBytes(image, SecondEntryOffset(l, cluster), 4), 0), 0u);
    Patch(image, l.ClusterOffset(cluster), Pattern(l.clusterSize, 9999));
    return cluster;
}

// The two FATs disagree where a file's chain ends: the copy `shorter` ends it
// at its next-to-last cluster, the other links from there into a free cluster
// holding foreign bytes. Each copy holds together; only one bears the size out.
DamageCase ChainEndsDisagree(const std::string& name, bool firstShorter)
{
    const std::string path = "Docs/after four.bin";
    DamageCase c{name, Fs::Fat32,
                 [firstShorter, path](const Volume&, const std::string& img) {
                     const auto l = Fat32Layout(img);
                     const auto chain = Chain(img, l, FindEntry(img, ReadCardLayout(img, 0, false), path).firstCluster);
                     ASSERT_EQ(chain.size(), 6u);
                     const uint64_t free = FreeClusterWithForeignBytes(img, l);
                     const uint64_t shorter = firstShorter ? l.EntryOffset(0) : SecondEntryOffset(l, 0);
                     const uint64_t longer = firstShorter ? SecondEntryOffset(l, 0) : l.EntryOffset(0);
                     PatchU32(img, shorter + 4 * chain[4], l.endOfChain);
                     PatchU32(img, longer + 4 * chain[4], static_cast<uint32_t>(free));
                     PatchU32(img, longer + 4 * free, l.endOfChain);
                     ExpectFatsDiffer(img);
                 },
                 0, "", 0, {{path, Verdict::NotWhole}}};
    c.peerFigures = true;
    return c;
}

// The first FAT's entry of a middle cluster of a file's chain rewritten and
// the next cluster's entry zeroed; the second FAT keeps the chain. An entry
// that reads as no link of any chain (onto where another file begins, out of
// the data area) is damage: the file is whole. An end mark there ends the
// chain in one copy: the file is a guess.
enum class FirstFatLink { IntoAnotherFilesStart, PastTheDataArea, EndMark };

DamageCase FirstFatLinkRewritten(const std::string& name, FirstFatLink link)
{
    const std::string path = "Docs/after four.bin";
    DamageCase c{name, Fs::Fat32,
                 [link, path](const Volume&, const std::string& img) {
                     const auto l = Fat32Layout(img);
                     const auto card = ReadCardLayout(img, 0, false);
                     const auto chain = Chain(img, l, FindEntry(img, card, path).firstCluster);
                     ASSERT_EQ(chain.size(), 6u);
                     const uint64_t other = FindEntry(img, card, "Pics/photo number 1 taken.jpg").firstCluster;
                     const uint32_t value = link == FirstFatLink::IntoAnotherFilesStart ? static_cast<uint32_t>(other)
                                            : link == FirstFatLink::PastTheDataArea
                                                ? static_cast<uint32_t>(l.clusterCount + 2 + 5)
                                                : l.endOfChain;
                     PatchU32(img, l.EntryOffset(chain[2]), value);
                     PatchU32(img, l.EntryOffset(chain[3]), 0);
                     ExpectFatsDiffer(img);
                 },
                 0, "", 0};
    if (link == FirstFatLink::EndMark)
        c.verdicts = {{path, Verdict::NotWhole}};
    c.peerFigures = true;
    return c;
}

// The files deleted after the second FAT was copied, which was then put back.
const std::vector<std::string>& DeletedUnderOlderCopy()
{
    static const std::vector<std::string> paths = {"root file number 0.bin", "root file number 2.bin",
                                                   "root file number 4.bin", "Pics/photo number 3 taken.jpg",
                                                   "Pics/photo number 11 taken.jpg", "Pics/photo number 15 taken.jpg"};
    return paths;
}

DamageCase SecondFatOlderThanDeletions()
{
    std::map<std::string, Verdict> verdicts;
    for (const auto& path : DeletedUnderOlderCopy())
        verdicts[path] = Verdict::DeletedIntact;
    DamageCase c{"Fat32SecondFatOlderThanDeletions", Fs::Fat32,
                 [](const Volume&, const std::string& img) {
                     const auto l = Fat32Layout(img);
                     const auto older = ReadBytes(img, l.fatStart + l.fatLength, l.fatLength);
                     std::string names;
                     for (const auto& path : DeletedUnderOlderCopy())
                         names += " " + Quote("::/" + path);
                     RunOrFail("mdel -i " + Quote(img) + names);
                     Patch(img, l.fatStart + l.fatLength, older);
                     ExpectFatsDiffer(img);
                 },
                 0, "", 0, verdicts};
    c.peerFigures = true;
    return c;
}

// A folder's "." names no cluster: the parent's entry says where it lies.
DamageCase DotEntryClusterZero()
{
    DamageCase c{"Fat32DotEntryClusterZero", Fs::Fat32, [](const Volume&, const std::string& img) {
                     const auto l = Fat32Layout(img);
                     const uint64_t dot = l.ClusterOffset(DirectoryCluster(img, "Docs"));
                     ASSERT_EQ(ReadBytes(img, dot, 11), std::vector<uint8_t>({'.', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                                                              ' ', ' ', ' '}));
                     Patch(img, dot + 20, {0, 0});
                     Patch(img, dot + 26, {0, 0});
                 }};
    c.peerFigures = true;
    return c;
}

// Noise over the whole first cluster of a folder whose chain both FATs keep:
// the entries of its first cluster ("." and ".." and fourteen files) are
// gone, those of its second stand.
DamageCase FolderFirstClusterNoise()
{
    std::map<std::string, Verdict> verdicts;
    for (int n = 1; n <= 14; ++n)
        verdicts["Burst/" + BurstShot(n)] = Verdict::Gone;
    DamageCase c{"Fat32FolderFirstClusterNoise", Fs::Fat32,
                 [](const Volume&, const std::string& img) {
                     const auto l = Fat32Layout(img);
                     ASSERT_EQ(l.clusterSize, 512u);
                     const uint64_t burst = DirectoryCluster(img, "Burst");
                     ASSERT_EQ(Chain(img, l, burst).size(), 2u);
                     // Its second cluster holds the entries of the shots after the fourteenth.
                     const auto second = ReadBytes(img, l.ClusterOffset(Chain(img, l, burst)[1]), 11);
                     ASSERT_EQ(std::string(second.begin(), second.end()), "SHOT_15 BIN");
                     Patch(img, l.ClusterOffset(burst), Pattern(512, 9));
                 },
                 0, "", 0, verdicts};
    c.peerFigures = true;
    return c;
}

// Damage to the first FAT's entry for the root cluster alone, at that entry's image offset.
DamageCase FirstFatRootEntry(const std::string& name, const std::function<void(const std::string&, uint64_t)>& damage)
{
    DamageCase c{name, Fs::Fat32, [damage](const Volume&, const std::string& img) {
                     const auto l = Fat32Layout(img);
                     damage(img, l.EntryOffset(l.rootCluster));
                     ExpectFatsDiffer(img);
                 }};
    c.peerFigures = true;
    return c;
}

const std::vector<DamageCase>& Cases()
{
    static const std::vector<DamageCase> cases = {
        {"Fat32FolderSelfLoop", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             const auto l = Fat32Layout(img);
             const uint64_t small = DirectoryCluster(img, "Small");
             PatchU32(img, l.EntryOffset(small), static_cast<uint32_t>(small));
         }},
        {"Fat32FolderLoopThroughSeveral", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             LoopChain(img, Fat32Layout(img), DirectoryCluster(img, "Pics"), 0, 3);
         }},
        {"Fat32RootLoop", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             const auto l = Fat32Layout(img);
             LoopChain(img, l, l.rootCluster, 0, 3);
         }},
        {"Fat32EntryPastClusterCount", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             // The link out of FRAG.BIN's first fragment, which GAP3 follows on the disk.
             const auto l = Fat32Layout(img);
             const auto ranges = ShowFat(img, "::/Docs/FRAG.BIN");
             ASSERT_GE(ranges.size(), 2u) << "FRAG.BIN is not fragmented";
             PatchU32(img, l.EntryOffset(ranges[0].second), static_cast<uint32_t>(l.clusterCount + 100));
         },
         0, "Docs/FRAG.BIN", 0},
        {"Fat32SizePastChain", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             // four.bin's entry in Docs: its size field becomes 0xFFFFFFFF.
             const auto entry = FindEntry(img, ReadCardLayout(img, 0, false), "Docs/four.bin");
             ASSERT_NE(entry.offset, 0u);
             PatchU32(img, entry.offset + 28, 0xFFFFFFFF);
         },
         0, "Docs/four.bin", 2048},
        // Fields of the boot sector at sector 0 alone (the backup at sector 6 holds), then of both.
        {"Fat32FatCount3", Fs::Fat32, [](const Volume&, const std::string& img) { PatchByte(img, 16, 3); }},
        {"Fat32FatCount3WithBackup", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             PatchByte(img, 16, 3);
             PatchByte(img, 6 * 512 + 16, 3);
         },
         5},
        {"Fat32ReservedSectors", Fs::Fat32,
         [](const Volume&, const std::string& img) { PatchByte(img, 14, ReadBytes(img, 14, 1)[0] - 2); }},
        {"Fat32ReservedSectorsWithBackup", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             PatchByte(img, 14, ReadBytes(img, 14, 1)[0] - 2);
             PatchByte(img, 6 * 512 + 14, ReadBytes(img, 6 * 512 + 14, 1)[0] - 2);
         },
         5},
        {"Fat32FatSize", Fs::Fat32,
         [](const Volume&, const std::string& img) { PatchU32(img, 36, U32(ReadBytes(img, 36, 4), 0) + 8); }},
        // A smaller FAT size puts the second copy on the first one's unused, zeroed tail.
        {"Fat32FatSizeHalved", Fs::Fat32,
         [](const Volume&, const std::string& img) { PatchU32(img, 36, U32(ReadBytes(img, 36, 4), 0) / 2); }},
        {"Fat32FatSizeWithBackup", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             PatchU32(img, 36, U32(ReadBytes(img, 36, 4), 0) + 8);
             PatchU32(img, 6 * 512 + 36, U32(ReadBytes(img, 6 * 512 + 36, 4), 0) + 8);
         },
         5},
        // The first FAT's first sector wiped, or overwritten with noise: the second copy holds every chain.
        {"Fat32FirstFatSectorWiped", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             Patch(img, Fat32Layout(img).fatStart, std::vector<uint8_t>(512, 0));
         }},
        {"Fat32FirstFatSectorNoise", Fs::Fat32,
         [](const Volume&, const std::string& img) { Patch(img, Fat32Layout(img).fatStart, Pattern(512, 5)); }},
        {"Fat32SecondFatSectorNoise", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             const auto l = Fat32Layout(img);
             Patch(img, l.fatStart + l.fatLength, Pattern(512, 5));
         }},
        // The first FAT's entry for the root cluster points past the data area
        // (six noise bytes over it and the next entry; one changed top byte):
        // the second copy's entry holds, and every file with it.
        FirstFatRootEntry("Fat32FirstFatRootEntryNoise", [](const std::string& img, uint64_t entry) {
            Patch(img, entry, {0x8f, 0x8d, 0xb6, 0x80, 0x02, 0x4a});
        }),
        FirstFatRootEntry("Fat32FirstFatRootEntryTopByte", [](const std::string& img, uint64_t entry) {
            PatchByte(img, entry + 3, static_cast<uint8_t>(ReadBytes(img, entry + 3, 1).at(0) ^ 0x0b));
        }),
        // Noise over the root's first cluster past its folders (the entries of
        // its first three files): the root's other clusters stand.
        {"Fat32RootFirstClusterNoise", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             const auto l = Fat32Layout(img);
             ASSERT_EQ(l.clusterSize, 512u);
             ASSERT_GE(Chain(img, l, l.rootCluster).size(), 3u);
             Patch(img, l.ClusterOffset(l.rootCluster) + 6 * 32, Pattern(9 * 32, 7));
         },
         0, "", 0,
         {{"root file number 0.bin", Verdict::Gone},
          {"root file number 1.bin", Verdict::Gone},
          {"root file number 2.bin", Verdict::Gone}}},
        FolderFirstClusterNoise(),
        // Two bytes of a never-used entry past the root's end marker.
        {"Fat32RootEntryPastItsEnd", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             const auto l = Fat32Layout(img);
             const uint64_t last = l.ClusterOffset(Chain(img, l, l.rootCluster).back());
             const uint64_t slot = last + l.clusterSize - 32;
             ASSERT_EQ(ReadBytes(img, slot - 32, 64), std::vector<uint8_t>(64, 0)) << "the root's last cluster is full";
             Patch(img, slot + 5, {0xF3, 0x73});
         }},
        {"ExFatRootLoop", Fs::ExFat,
         [](const Volume&, const std::string& img) {
             const auto l = ExFatLayout(img);
             LoopChain(img, l, l.rootCluster, 0, 2);
         }},
        {"ExFatRootSelfLoopAtItsEnd", Fs::ExFat,
         [](const Volume&, const std::string& img) {
             const auto l = ExFatLayout(img);
             LoopChain(img, l, l.rootCluster, Chain(img, l, l.rootCluster).size() - 1, 2);
         }},
        // The cluster heap offset of the main boot sector (the backup region at sector 12 holds), then of both.
        {"ExFatMainBootRegion", Fs::ExFat,
         [](const Volume&, const std::string& img) { PatchU32(img, 88, U32(ReadBytes(img, 88, 4), 0) + 64); }},
        // A file's chain linked into another's last cluster, in both FATs: the
        // other file keeps its clusters whichever entry the walk meets first.
        {"Fat32CrossLinkIntoALaterFile", Fs::Fat32,
         [](const Volume&, const std::string& img) { CrossLink(img, "root file number 8.bin", "root file number 9.bin"); },
         0, "", 0, {{"root file number 8.bin", Verdict::NotWhole}}},
        {"Fat32CrossLinkIntoAnEarlierFile", Fs::Fat32,
         [](const Volume&, const std::string& img) { CrossLink(img, "root file number 9.bin", "root file number 8.bin"); },
         0, "", 0, {{"root file number 9.bin", Verdict::NotWhole}}},
        // The same, the chain as long as the file's size: the one that jumps into the shared clusters leaves them.
        {"Fat32CrossLinkAsLongAsTheFile", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             const auto l = ReadCardLayout(img, 0, false);
             const auto into = ShowFat(img, "::/root file number 9.bin");
             ASSERT_EQ(into.size(), 1u);
             ASSERT_EQ(into[0].second - into[0].first, 3u);
             SetFatEntry(img, l, FindEntry(img, l, "root file number 8.bin").firstCluster,
                         static_cast<uint32_t>(into[0].first + 2));
         },
         0, "", 0, {{"root file number 8.bin", Verdict::NotWhole}}},
        // A chain linked from its first cluster into another file's first, as
        // long as the file's size (one cluster and three): the tables alone
        // cannot tell, the other file's entry does; the file that enters it leaves it.
        // Its entry met after the other's, then before it (a folder walked later).
        {"Fat32CrossLinkIntoAnotherFilesFirstCluster", Fs::Fat32,
         [](const Volume&, const std::string& img) { LinkToFirstCluster(img, "root file number 8.bin"); },
         0, "", 0, {{"root file number 9.bin", Verdict::NotWhole}}},
        {"Fat32CrossLinkIntoTheFirstClusterOfALaterEntry", Fs::Fat32,
         [](const Volume&, const std::string& img) { LinkToFirstCluster(img, "Pics/photo number 19 taken.jpg"); },
         0, "", 0, {{"root file number 9.bin", Verdict::NotWhole}}},
        // A live entry's first cluster moved into another file's chain, two
        // clusters before its end (as long as the file's size): the chain that
        // links there keeps it, the entry gets no data.
        {"Fat32EntryIntoTheMiddleOfAnotherFilesChain", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             const auto into = ShowFat(img, "::/Docs/after four.bin");
             ASSERT_EQ(into.size(), 1u);
             ASSERT_EQ(into[0].second - into[0].first, 5u);
             const auto entry = FindEntry(img, ReadCardLayout(img, 0, false), "root file number 3.bin");
             ASSERT_NE(entry.offset, 0u);
             SetFirstCluster(img, entry.offset, static_cast<uint32_t>(into[0].second - 1));
         },
         0, "", 0, {{"root file number 3.bin", Verdict::NoData}}},
        // The first FAT damaged, the second intact: every chain is read from the copy that bears its file out.
        {"Fat32FirstFatSectorsSwapped", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             const auto l = Fat32Layout(img);
             const auto quad = ShowFat(img, "::/Tagged/QUAD.BIN");
             ASSERT_EQ(quad.size(), 4u);
             const uint64_t one = FatSectorOf(l, quad[0].first + 50);
             const uint64_t two = FatSectorOf(l, quad[1].first + 50);
             ASSERT_NE(one, two);
             const auto a = ReadBytes(img, one, 512);
             const auto b = ReadBytes(img, two, 512);
             Patch(img, one, b);
             Patch(img, two, a);
             ExpectFatsDiffer(img);
         }},
        {"Fat32FirstFatBlockZeroed", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             // A 4 KiB block of the first FAT, as a failing card loses it, over QUAD.BIN's third run.
             const auto l = Fat32Layout(img);
             const auto quad = ShowFat(img, "::/Tagged/QUAD.BIN");
             ASSERT_EQ(quad.size(), 4u);
             const uint64_t block = (4 * quad[2].first) / 4096 * 4096;
             ASSERT_GT(block, 0u) << "the block would hold the media entry";
             Patch(img, l.fatStart + block, std::vector<uint8_t>(4096, 0));
             ExpectFatsDiffer(img);
         }},
        {"Fat32FirstFatFirstBlockZeroed", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             // The first FAT's first 4 KiB, its media entry and the chains of every early cluster with it.
             Patch(img, Fat32Layout(img).fatStart, std::vector<uint8_t>(4096, 0));
             ExpectFatsDiffer(img);
         }},
        {"Fat32FirstFatFolderChainZeroed", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             // The entries of Pics's chain in the first FAT, as a failing card clears them.
             const auto l = Fat32Layout(img);
             const auto chain = Chain(img, l, DirectoryCluster(img, "Pics"));
             ASSERT_GE(chain.size(), 3u);
             for (uint64_t c : chain)
                 PatchU32(img, l.EntryOffset(c), 0);
             ExpectFatsDiffer(img);
         }},
        // First clusters of 0, 1, past the data area, an end mark, and a free cluster.
        {"Fat32FirstClustersThatLocateNothing", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             const auto l = Fat32Layout(img);
             const std::vector<uint32_t> clusters{0, 1, static_cast<uint32_t>(l.clusterCount + 50), 0x0FFFFFFF,
                                                  static_cast<uint32_t>(l.clusterCount)};
             for (size_t n = 1; n <= clusters.size(); ++n) {
                 const auto entry =
                     FindEntry(img, ReadCardLayout(img, 0, false), "root file number " + std::to_string(n) + ".bin");
                 ASSERT_NE(entry.offset, 0u);
                 SetFirstCluster(img, entry.offset, clusters[n - 1]);
             }
         },
         0, "", 0,
         {{"root file number 1.bin", Verdict::NoData},
          {"root file number 2.bin", Verdict::NoData},
          {"root file number 3.bin", Verdict::NoData},
          {"root file number 4.bin", Verdict::NoData},
          {"root file number 5.bin", Verdict::NoData}}},
        // A live long name left beside another file's deleted short entry names neither.
        {"Fat32LongNameBesideAnotherFilesDeletedEntry", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             const auto l = Fat32Layout(img);
             const auto gap = EntriesWhere(img, l, l.rootCluster, [](const std::vector<uint8_t>& b, size_t at) {
                 return b[at] == 0xE5 && std::equal(b.begin() + at + 1, b.begin() + at + 11, "AP2    BIN");
             });
             ASSERT_EQ(gap.size(), 1u);
             const auto entry = FindEntry(img, ReadCardLayout(img, 0, false), "root file number 3.bin");
             ASSERT_NE(entry.offset, 0u);
             Patch(img, entry.offset, ReadBytes(img, gap[0], 32));
         },
         0, "", 0, {{"root file number 3.bin", Verdict::Gone}}},
        ExFatFatCountWithoutBackup(2),
        ExFatFatCountWithoutBackup(3),
        ExFatFatCountWithoutBackup(9),
        ExFatFatCountWithoutBackup(255),
        // A fragmented file flagged contiguous: its stretch holds the other's clusters; its FAT chain bears it out.
        {"ExFatNoFatChainOnAFragmentedFile", Fs::ExFat,
         [](const Volume&, const std::string& img) {
             const auto l = ReadCardLayout(img, 0, true);
             const auto set = FindEntry(img, l, "Sub/interleaved A.bin");
             ASSERT_NE(set.offset, 0u);
             Patch(img, set.streamOffset + 1, {static_cast<uint8_t>(ReadBytes(img, set.streamOffset + 1, 1).at(0) | 0x02)});
             FixExFatSetChecksum(img, l, "Sub", set.offset);
         }},
        // A contiguous file whose stretch the bitmap marks free after its third
        // cluster, no FAT chain to go by: cut where the stretch stops being its own.
        {"ExFatContiguousStretchPartlyFree", Fs::ExFat,
         [](const Volume&, const std::string& img) {
             const auto l = ExFatLayout(img);
             const auto file = FindEntry(img, ReadCardLayout(img, 0, true), "root file 9.bin");
             ASSERT_TRUE(file.noFatChain);
             const auto root = ReadBytes(img, l.ClusterOffset(l.rootCluster), l.clusterSize);
             uint64_t bitmap = 0;
             for (size_t at = 0; at + 32 <= root.size() && bitmap == 0; at += 32)
                 if (root[at] == 0x81)
                     bitmap = l.ClusterOffset(U32(root, at + 20));
             ASSERT_NE(bitmap, 0u);
             const uint64_t bit = file.firstCluster + 3 - 2;
             const uint8_t byte = ReadBytes(img, bitmap + bit / 8, 1).at(0);
             Patch(img, bitmap + bit / 8, {static_cast<uint8_t>(byte & ~(1u << (bit % 8)))});
         },
         0, "root file 9.bin", 700 + 300 * 9, {{"root file 9.bin", Verdict::NotWhole}}},
        // A zeroed name length (its set's checksum failing with it): the name
        // entries still name the file; its data is guessed, no checksum vouching for the set.
        {"ExFatNameLengthZero", Fs::ExFat,
         [](const Volume&, const std::string& img) {
             const auto set = FindEntry(img, ReadCardLayout(img, 0, true), "root file 2.bin");
             ASSERT_NE(set.offset, 0u);
             PatchByte(img, set.streamOffset + 3, 0);
         },
         0, "", 0, {{"root file 2.bin", Verdict::Guess}}},
        // A secondary count one short and one over (its set's checksum failing with it): the secondaries
        // that follow, which the checksum holds with, make the set.
        {"ExFatSecondaryCountOffByOne", Fs::ExFat,
         [](const Volume&, const std::string& img) {
             for (const auto& [name, delta] : {std::pair{"root file 2.bin", -1}, std::pair{"root file 4.bin", 1}}) {
                 const auto set = FindEntry(img, ReadCardLayout(img, 0, true), name);
                 ASSERT_NE(set.offset, 0u);
                 const uint8_t count = ReadBytes(img, set.offset + 1, 1).at(0);
                 ASSERT_EQ(count, 2u) << name; // a stream and one name entry
                 PatchByte(img, set.offset + 1, static_cast<uint8_t>(count + delta));
             }
         }},
        EndMarkBeforeItsSize("Fat32EndMarkBeforeItsSize", Fs::Fat32, "Docs/after four.bin", 3000, 3),
        EndMarkBeforeItsSize("ExFatEndMarkBeforeItsSize", Fs::ExFat, "Sub/interleaved A.bin", 48 * 1024, 10),
        {"ExFatFirstClustersThatLocateNothing", Fs::ExFat,
         [](const Volume&, const std::string& img) {
             const auto l = ExFatLayout(img);
             SetExFatFirstCluster(img, "root file 1.bin", 0);
             SetExFatFirstCluster(img, "root file 2.bin", 1);
             SetExFatFirstCluster(img, "root file 3.bin", 0xFFFFFFFF);
             SetExFatFirstCluster(img, "root file 5.bin", static_cast<uint32_t>(l.clusterCount + 1));
             // Deleted, its first cluster 0.
             SetExFatFirstCluster(img, "root file 4.bin", 0);
             Patch(img, FindEntry(img, ReadCardLayout(img, 0, true), "root file 4.bin").offset, {0x05});
         },
         0, "", 0,
         {{"root file 1.bin", Verdict::NoData},
          {"root file 2.bin", Verdict::NoData},
          {"root file 3.bin", Verdict::NoData},
          {"root file 4.bin", Verdict::DeletedNoData},
          {"root file 5.bin", Verdict::NoData}}},
        ChainEndsDisagree("Fat32FirstFatEndsAChainEarly", true),
        ChainEndsDisagree("Fat32SecondFatEndsAChainEarly", false),
        FirstFatLinkRewritten("Fat32FirstFatLinksOntoAnotherFilesStart", FirstFatLink::IntoAnotherFilesStart),
        FirstFatLinkRewritten("Fat32FirstFatLinksPastTheDataArea", FirstFatLink::PastTheDataArea),
        FirstFatLinkRewritten("Fat32FirstFatEndsAChainBeforeAFreedEntry", FirstFatLink::EndMark),
        SecondFatOlderThanDeletions(),
        DotEntryClusterZero(),
        // Two entries in use on one chain, as long as both their sizes: the
        // tables cannot tell whose it is, so it is whole for neither.
        {"Fat32TwoEntriesOnOneChain", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             const auto l = ReadCardLayout(img, 0, false);
             const auto one = FindEntry(img, l, "Pics/photo number 1 taken.jpg");
             const auto two = FindEntry(img, l, "Pics/photo number 2 taken.jpg");
             ASSERT_EQ(ChainOf(img, l, one.firstCluster).size(), ChainOf(img, l, two.firstCluster).size());
             SetFirstCluster(img, one.offset, static_cast<uint32_t>(two.firstCluster));
         },
         0, "", 0,
         {{"Pics/photo number 1 taken.jpg", Verdict::Contested}, {"Pics/photo number 2 taken.jpg", Verdict::Contested}}},
        // A live entry's first cluster moved onto a deleted file's clusters,
        // its bytes copied there and the bitmap left as it was: the entry in
        // use outranks the deleted one; it is guessed with its own bytes and
        // the deleted file gets none of them.
        {"ExFatLiveEntryMovedOntoADeletedFile", Fs::ExFat,
         [](const Volume& v, const std::string& img) {
             const auto l = ReadCardLayout(img, 0, true);
             const auto gone = FindEntry(img, l, "root file 5.bin");
             const auto moved = FindEntry(img, l, "root file 4.bin");
             ASSERT_TRUE(gone.noFatChain && moved.noFatChain);
             ASSERT_GE(gone.size, moved.size);
             PatchByte(img, gone.offset, 0x05);
             MarkClusters(img, gone.firstCluster, (gone.size + 511) / 512, false);
             Patch(img, l.ClusterOffset(gone.firstCluster), v.files.at("root file 4.bin"));
             SetExFatFirstCluster(img, "root file 4.bin", static_cast<uint32_t>(gone.firstCluster));
         },
         0, "", 0, {{"root file 4.bin", Verdict::Guess}, {"root file 5.bin", Verdict::DeletedNoData}}},
        // A contiguous file's length doubled: its stretch runs over the next
        // file's clusters. That file's own first cluster outranks the
        // overrun, whichever entry the walk meets first: it stays whole, and
        // the doubled file is cut before it.
        {"ExFatContiguousLengthDoubledOverTheNextFile", Fs::ExFat,
         [](const Volume&, const std::string& img) {
             const auto l = ReadCardLayout(img, 0, true);
             const auto grown = FindEntry(img, l, "root file 4.bin");
             const auto next = FindEntry(img, l, "root file 5.bin");
             ASSERT_TRUE(grown.noFatChain && next.noFatChain);
             ASSERT_EQ(next.firstCluster, grown.firstCluster + (grown.size + 511) / 512);
             PatchU32(img, grown.streamOffset + 24, static_cast<uint32_t>(2 * grown.size));
             FixExFatSetChecksum(img, l, "", grown.offset);
         },
         0, "root file 4.bin", 2 * (700 + 300 * 4), {{"root file 4.bin", Verdict::NotWhole}}},
        // The bitmap (still marking itself, the root and the up-case table)
        // calls three live contiguous files' clusters free, as a wiped sector
        // of it does: an entry in use outranks it there, whether or not its
        // first cluster holds anything but zeros; each keeps its own bytes as
        // a guess, and the rest of the bitmap still counts.
        {"ExFatBitmapCallsLiveStretchesFree", Fs::ExFat,
         [](const Volume&, const std::string& img) {
             const auto l = ReadCardLayout(img, 0, true);
             for (const char* name : {"root file 3.bin", "root file 4.bin", "zero start.bin"}) {
                 const auto file = FindEntry(img, l, name);
                 ASSERT_TRUE(file.noFatChain) << name;
                 MarkClusters(img, file.firstCluster, (file.size + 511) / 512, false);
             }
         },
         0, "", 0,
         {{"root file 3.bin", Verdict::Guess}, {"root file 4.bin", Verdict::Guess}, {"zero start.bin", Verdict::Guess}}},
        // A live contiguous entry's first cluster moved into the middle of
        // another contiguous file, set checksum made good: that file's own
        // first cluster and length (its valid length agreeing) beat a claim
        // starting inside it; it stays whole and the moved entry gets none of it.
        {"ExFatLiveEntryMovedIntoAnotherContiguousFile", Fs::ExFat,
         [](const Volume&, const std::string& img) {
             const auto l = ReadCardLayout(img, 0, true);
             const auto host = FindEntry(img, l, "root file 8.bin");
             const auto moved = FindEntry(img, l, "root file 2.bin");
             ASSERT_TRUE(host.noFatChain && moved.noFatChain);
             ASSERT_GT((host.size + 511) / 512, 2 + (moved.size + 511) / 512);
             SetExFatFirstCluster(img, "root file 2.bin", static_cast<uint32_t>(host.firstCluster + 2));
         },
         0, "", 0, {{"root file 2.bin", Verdict::NoData}}},
        // The same with an entry of one cluster: its claim waits for every
        // stretch too, whichever entry the walk meets first.
        {"ExFatOneClusterEntryMovedIntoAnotherContiguousFile", Fs::ExFat,
         [](const Volume&, const std::string& img) {
             const auto l = ReadCardLayout(img, 0, true);
             const auto host = FindEntry(img, l, "root file 1.bin");
             const auto moved = FindEntry(img, l, "one cluster.bin");
             ASSERT_TRUE(host.noFatChain && moved.noFatChain);
             ASSERT_LE(moved.size, 512u);
             ASSERT_GT((host.size + 511) / 512, 1u);
             SetExFatFirstCluster(img, "one cluster.bin", static_cast<uint32_t>(host.firstCluster + 1));
         },
         0, "", 0, {{"one cluster.bin", Verdict::NoData}}},
        // Entries deleted while the allocation still marks their clusters (a
        // delete the table never reached) and no entry in use claims them:
        // kept with their own bytes, as a guess, never "no data".
        {"Fat32DeletedEntryOverItsMarkedChain", Fs::Fat32,
         [](const Volume&, const std::string& img) {
             const auto entry = FindEntry(img, ReadCardLayout(img, 0, false), "Docs/after four.bin");
             ASSERT_NE(entry.offset, 0u);
             for (uint64_t name : entry.longNames)
                 PatchByte(img, name, 0xE5);
             PatchByte(img, entry.offset, 0xE5);
         },
         0, "", 0, {{"Docs/after four.bin", Verdict::DeletedGuess}}},
        {"ExFatDeletedEntryOverItsMarkedClusters", Fs::ExFat,
         [](const Volume&, const std::string& img) {
             const auto entry = FindEntry(img, ReadCardLayout(img, 0, true), "root file 6.bin");
             ASSERT_NE(entry.offset, 0u);
             PatchByte(img, entry.offset, 0x05);
         },
         0, "", 0, {{"root file 6.bin", Verdict::DeletedGuess}}},
        {"ExFatBothBootRegions", Fs::ExFat,
         [](const Volume&, const std::string& img) {
             PatchU32(img, 88, U32(ReadBytes(img, 88, 4), 0) + 64);
             PatchU32(img, 12 * 512 + 88, U32(ReadBytes(img, 12 * 512 + 88, 4), 0) + 64);
         },
         6},
    };
    return cases;
}

// Of the written files: how many the engine lists by name with exactly their
// bytes, lists whole with other bytes, and lists without data; and how many
// icat gives back exactly from fls's entry of the same name.
void PrintFigures(const std::string& name, const std::string& image, const Volume& v,
                  const std::vector<Reported>& files)
{
    size_t exact = 0, wronglyWhole = 0, noData = 0;
    for (const auto& f : files) {
        auto written = v.files.find(FlsForm(f.path));
        if (written == v.files.end() || f.size != written->second.size())
            continue;
        const bool same = RunBytes(image, f.runs, f.size) == written->second;
        exact += same ? 1 : 0;
        wronglyWhole += f.dataState == DataWhole && !same ? 1 : 0;
        noData += f.dataState == DataNone ? 1 : 0;
    }
    std::map<std::string, FlsEntry> byPath;
    for (const auto& e : Fls(image))
        if (!e.folder && v.files.count(e.path) && (!byPath.count(e.path) || byPath[e.path].deleted))
            byPath[e.path] = e;
    std::vector<FlsEntry> entries;
    for (const auto& [path, e] : byPath)
        entries.push_back(e);
    const auto icat = IcatEach(image, entries);
    size_t peerExact = 0;
    for (const auto& [path, e] : byPath)
        peerExact += icat.at(e.inode) == v.files.at(path) ? 1 : 0;
    std::cout << "[ figures  ] " << name << ": of " << v.files.size() << " written, " << exact
              << " exact by name, " << wronglyWhole << " whole with other bytes, " << noData
              << " without data; fls/icat exact " << peerExact << "\n";
}

class DamagedVolume : public ::testing::TestWithParam<DamageCase> {
protected:
    static void SetUpTestSuite() { dir = new TempDir; }
    static void TearDownTestSuite()
    {
        delete fat32;
        delete exfat;
        delete dir;
        fat32 = exfat = nullptr;
        dir = nullptr;
    }
    // Made on first use: ctest runs each case in a process of its own, which
    // needs only the one volume its case damages.
    const Volume& Fixture() const
    {
        if (GetParam().fs == Fs::Fat32) {
            if (!fat32)
                fat32 = new Volume(MakeFat32(*dir));
            return *fat32;
        }
        if (!exfat)
            exfat = new Volume(MakeExFat(*dir));
        return *exfat;
    }

    static TempDir* dir;
    static Volume* fat32;
    static Volume* exfat;
};

TempDir* DamagedVolume::dir = nullptr;
Volume* DamagedVolume::fat32 = nullptr;
Volume* DamagedVolume::exfat = nullptr;

TEST_P(DamagedVolume, ScanIsBoundedListsWhatIsSparedAndReadsNoOtherFile)
{
    const auto& c = GetParam();
    const Volume& v = Fixture();
    if (!v.why.empty())
        SKIP_FOR_MISSING(v.why);
    ASSERT_FALSE(v.image.empty());
    const std::string image = *dir / (c.name + ".img");
    std::filesystem::copy_file(v.image, image, std::filesystem::copy_options::overwrite_existing);
    c.damage(v, image);
    if (HasFatalFailure())
        return;

    const Outcome twin = Scan(c.fs, v.image);
    ASSERT_FALSE(twin.failed) << twin.error;
    const auto started = std::chrono::steady_clock::now();
    const Outcome out = Scan(c.fs, image);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // Bounded: no directory is read more often than on the undamaged volume.
    EXPECT_LE(out.directoryReads, twin.directoryReads) << c.name;

    size_t spared = 0;
    for (const auto& f : out.files)
        spared += f.deletedState == 0 && v.files.count(FlsForm(f.path)) ? 1 : 0;
    std::cout << "[ damage   ] " << c.name << ": " << (out.failed ? "failed, code " + std::to_string(out.code) : "ok")
              << ", " << spared << " of " << v.files.size() << " written files listed, directory reads "
              << out.directoryReads << " (undamaged " << twin.directoryReads << "), " << took.count() << " ms\n";

    if (c.peerFigures && !out.failed)
        PrintFigures(c.name, image, v, out.files);

    if (c.failureCode != 0) {
        EXPECT_TRUE(out.failed) << c.name << ": no failure with " << out.files.size() << " files";
        EXPECT_EQ(out.code, c.failureCode) << out.error;
        return;
    }
    ASSERT_FALSE(out.failed) << out.error;

    std::map<std::string, const Reported*> live;
    std::map<std::string, const Reported*> deleted;
    for (const auto& f : out.files)
        if (f.size != 0)
            (f.deletedState == 0 ? live : deleted)[FlsForm(f.path)] = &f;
    const uint64_t cluster = c.fs == Fs::Fat32 ? Fat32Layout(image).clusterSize : ExFatLayout(image).clusterSize;
    // Whose bytes each whole cluster of a written file is.
    std::map<std::vector<uint8_t>, std::string> owners;
    // A cluster of zeros tells no owner.
    const std::vector<uint8_t> zeros(cluster, 0);
    for (const auto& [path, bytes] : v.files)
        for (uint64_t at = 0; at + cluster <= bytes.size(); at += cluster)
            if (std::vector<uint8_t> piece(bytes.begin() + at, bytes.begin() + at + cluster); piece != zeros)
                owners[std::move(piece)] = path;
    for (const auto& [path, bytes] : v.files) {
        const Verdict verdict = c.VerdictOf(path);
        auto it = live.find(path);
        if (verdict == Verdict::Gone) {
            EXPECT_TRUE(it == live.end()) << c.name << ": " << path << " listed";
            EXPECT_TRUE(deleted.find(path) == deleted.end()) << c.name << ": " << path << " listed deleted";
            continue;
        }
        if (verdict == Verdict::DeletedIntact) {
            EXPECT_TRUE(it == live.end()) << c.name << ": " << path << " listed live";
            auto gone = deleted.find(path);
            ASSERT_TRUE(gone != deleted.end()) << c.name << ": " << path << " not listed deleted";
            EXPECT_NE(gone->second->dataState, DataNone) << c.name << ": " << path;
            EXPECT_EQ(gone->second->size, bytes.size()) << path;
            EXPECT_TRUE(RunBytes(image, gone->second->runs, gone->second->size) == bytes)
                << c.name << ": " << path << " does not hold its own bytes";
            continue;
        }
        if (verdict == Verdict::DeletedGuess || verdict == Verdict::Guess || verdict == Verdict::Contested) {
            const auto& listing = verdict == Verdict::DeletedGuess ? deleted : live;
            auto listed = listing.find(path);
            ASSERT_TRUE(listed != listing.end()) << c.name << ": " << path << " not listed";
            EXPECT_EQ(listed->second->dataState, DataGuessed) << c.name << ": " << path;
            EXPECT_EQ(listed->second->size, bytes.size()) << path;
            // Contested: the other entry's bytes may be the ones it is given.
            EXPECT_TRUE(verdict == Verdict::Contested ||
                        RunBytes(image, listed->second->runs, listed->second->size) == bytes)
                << c.name << ": " << path << " does not hold its own bytes";
            continue;
        }
        if (verdict == Verdict::DeletedNoData) {
            auto gone = deleted.find(path);
            ASSERT_TRUE(gone != deleted.end()) << c.name << ": " << path << " not listed deleted";
            EXPECT_EQ(gone->second->dataState, DataNone) << path;
            EXPECT_TRUE(gone->second->runs.empty()) << path;
            EXPECT_EQ(gone->second->size, bytes.size()) << path;
            continue;
        }
        EXPECT_TRUE(it != live.end()) << c.name << ": " << path << " not listed";
        if (it == live.end())
            continue;
        const Reported& f = *it->second;
        const auto got = RunBytes(image, f.runs, f.size);
        if (verdict == Verdict::NoData) {
            EXPECT_EQ(f.dataState, DataNone) << c.name << ": " << path;
            EXPECT_TRUE(f.runs.empty()) << c.name << ": " << path;
            EXPECT_EQ(f.size, bytes.size()) << path;
            continue;
        }
        if (verdict == Verdict::Spared && path != c.cutFile) {
            EXPECT_EQ(f.dataState, DataWhole) << c.name << ": " << path;
            EXPECT_EQ(f.size, bytes.size()) << path;
            EXPECT_TRUE(got == bytes) << c.name << ": " << path << " does not hold its own bytes";
            continue;
        }
        if (verdict == Verdict::NotWhole) {
            EXPECT_NE(f.dataState, DataWhole) << c.name << ": " << path;
            if (f.dataState != DataCut)
                continue; // a guess: held to other files' clusters below
        }
        // What the damage left of the file: a prefix of its own bytes, nothing of another file.
        if (c.cutSize != 0) {
            EXPECT_EQ(f.size, c.cutSize) << path;
        }
        if (c.cutRunBytes != 0 && path == c.cutFile) {
            EXPECT_EQ(f.dataState, DataCut) << path;
            EXPECT_EQ(got.size(), c.cutRunBytes) << path;
        }
        EXPECT_GE(got.size(), cluster) << path;
        EXPECT_LE(got.size(), std::max<uint64_t>(bytes.size(), (bytes.size() + cluster - 1) / cluster * cluster));
        const size_t own = std::min(got.size(), bytes.size());
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + own, got.begin())) << c.name << ": " << path;
    }
    // Every file listed alive is one that was written (no other file's clusters under a new name).
    for (const auto& [path, file] : live)
        EXPECT_TRUE(v.files.count(path)) << c.name << ": unexpected " << path;
    // And no file, live or deleted, in any state, holds a cluster of another
    // (a deleted entry's name may have lost its first letter).
    const auto sameName = [](const std::string& listed, const std::string& written, bool deleted) {
        return listed == written || (deleted && !listed.empty() && !written.empty() && listed.substr(1) == written.substr(1));
    };
    for (const auto& f : out.files) {
        const std::string path = FlsForm(f.path);
        if (f.deletedState == 0 && c.VerdictOf(path) == Verdict::Contested)
            continue; // a guess over clusters two entries claim
        const auto got = RunBytes(image, f.runs, f.size);
        for (uint64_t at = 0; at + cluster <= got.size(); at += cluster) {
            auto owner = owners.find(std::vector<uint8_t>(got.begin() + at, got.begin() + at + cluster));
            EXPECT_TRUE(owner == owners.end() || sameName(path, owner->second, f.deletedState != 0))
                << c.name << ": " << path << " (deleted " << int(f.deletedState) << ", data state "
                << int(f.dataState) << ") holds a cluster of " << owner->second;
        }
    }
    // No file holds what a live file holds, as listed or where fls and istat
    // place it on the undamaged twin (the damage moves no file's bytes).
    TestSupport::ExpectOneOwnerPerByte(std::vector<TestSupport::ListedFile>(out.files.begin(), out.files.end()),
                                       TestSupport::LiveFilesBySleuthKit(v.image));
    // A deleted entry is never listed under a written file's name.
    for (const auto& [path, file] : deleted)
        EXPECT_TRUE(!v.files.count(path) || c.VerdictOf(path) == Verdict::DeletedNoData ||
                    c.VerdictOf(path) == Verdict::DeletedIntact ||
                    c.VerdictOf(path) == Verdict::DeletedGuess)
            << c.name << ": a deleted entry is listed as " << path;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedVolume, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

}
