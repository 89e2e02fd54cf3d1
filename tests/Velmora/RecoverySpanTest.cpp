// Neighbouring small files are read with a few reads of the blocks around them
// and still come back byte-exact, in whatever order they are asked for.
#include "Velmora/DataRecoveryMultiImpl.h"
#include "Velmora/RecoveryFixture.h"
#include "Velmora/RecoverySpan.h"
#include "Velmora/VelmoraContainer.h"
#include "Drive/PartReader.h"
#include "Drive/ReaderBuffer.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>

namespace fs = std::filesystem;
using namespace RecoveryFixture;
using TestSupport::Quote;
using TestSupport::RunOrFail;

namespace {

// Each char is cast to unsigned char before tolower, so bytes above 127 are not passed as negative
// values.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Keeps the text after the last '\\' or '/', lowercased, so a found path with either separator and
// any letter case matches the lowercase keys of contents.
std::string BaseName(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    return Lower(cut == std::string::npos ? path : path.substr(cut + 1));
}

// An owned copy of a record from the scan callback. Its path and runs pointers are aimed at the
// copies held here. It is kept behind unique_ptr so those addresses do not move when found grows.
struct Copied {
    std::string path;
    std::vector<DataRun> runs;
    DataRecoveryInfo record{};
};

}

TEST(RecoverySpan, NeighbouringFilesInAnyOrderComeBackByteExact)
{
    REQUIRE_TOOL("mkfs.fat");
    REQUIRE_TOOL("mcopy");
    TestSupport::TempDir dir;
    const std::string image = dir / "fat.img";
    const fs::path source = dir / "files";
    fs::create_directories(source);
    // 300 files of 1-3 KB one after another on the volume, every 50th of 100 KB
    // (a run too large for a span) among them.
    std::map<std::string, std::string> contents;
    // A fixed seed makes the file contents and the later shuffle the same on every run.
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        // Files 25, 75, …, 275 (six of them) are 100000 bytes; the rest are 1000 to 3047 bytes.
        // For example, i = 1 gives 1000 + 7919 % 2048 = 1000 + 1775 = 2775.
        const size_t size = i % 50 == 25 ? 100000 : 1000 + (i * 7919) % 2048;
        std::string bytes(size, '\0');
        for (auto& byte : bytes)
            byte = static_cast<char>(random());
        const std::string name = "f" + std::to_string(i) + ".bin";
        std::ofstream(source / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
        contents[name] = bytes;
    }
    // A 300 MB FAT32 image with 8 sectors per cluster, with every file copied into its root
    // folder.
    RunOrFail("truncate -s 300M " + Quote(image) + " && mkfs.fat -F 32 -s 8 " + Quote(image) + " >/dev/null && mcopy -i " +
              Quote(image) + " " + Quote(source.string()) + "/* ::/");

    const auto volume = RegisterImage(image, "FAT32");
    std::mutex mutex;
    std::vector<std::unique_ptr<Copied>> found;
    DataRecoveryMultiImpl engine({volume}, [&](const DataRecoveryInfo& e) {
        // Only FAT32 file records whose base name is one of the written files are kept; all other
        // events are ignored.
        if (e.kind != Fat32File || !e.path || !contents.count(BaseName(std::string(e.path, e.pathLength))))
            return;
        auto file = std::make_unique<Copied>();
        file->path.assign(e.path, e.pathLength);
        file->runs.assign(e.runs, e.runs + e.runCount);
        file->record = e;
        file->record.path = file->path.c_str();
        file->record.runs = file->runs.data();
        // found is only pushed under the mutex, so callbacks on different threads cannot
        // interleave their pushes.
        std::lock_guard lock(mutex);
        found.push_back(std::move(file));
    });
    engine.Start(std::vector<ScanPathInfo>{{0, 0, "\\"}});
    // The scan has to report each written file exactly once; a duplicate or a miss changes the
    // count.
    ASSERT_EQ(found.size(), contents.size());
    const auto buffer = engine.FindContainer(0, 0)->GetPartReader()->LockReaderBuffer();

    std::vector<const Copied*> onDisk;
    for (const auto& file : found)
        onDisk.push_back(file.get());
    // Ordered by the first run's offset, which is the order of the files on the volume.
    std::sort(onDisk.begin(), onDisk.end(),
              [](const Copied* a, const Copied* b) { return a->runs[0].offset < b->runs[0].offset; });
    std::vector<const Copied*> shuffled = onDisk;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    // By name, as a folder lists them: f0, f1, f10, f100, f101, ... hops about the files' stretch.
    std::vector<const Copied*> byName = onDisk;
    std::sort(byName.begin(), byName.end(), [](const Copied* a, const Copied* b) { return a->path < b->path; });

    struct Case {
        const char* name;
        std::vector<const Copied*> order;
        bool together; // neighbours asked one after another: a few reads serve them all
    };
    const std::vector<Case> cases = {
        {"disk order", onDisk, true},
        {"backwards", std::vector<const Copied*>(onDisk.rbegin(), onDisk.rend()), true},
        {"by name", byName, true},
        {"shuffled", shuffled, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes to a folder of its own, so no file of an earlier case makes a later one
        // take a new name.
        const fs::path out = fs::path(dir / "out") / c.name;
        const uint64_t readsBefore = buffer->GetStatistics().runReads;
        for (const Copied* file : c.order)
            ASSERT_EQ(engine.RecoverData(out.string(), file->record), 0) << file->path;
        // runReads is a running total, so only the change over this case's recoveries is counted.
        const uint64_t reads = buffer->GetStatistics().runReads - readsBefore;
        size_t exact = 0;
        // Every written file must match its original. exact must reach 300, so no file is missing.
        for (const auto& entry : fs::recursive_directory_iterator(out)) {
            if (!entry.is_regular_file())
                continue;
            const auto expected = contents.find(BaseName(entry.path().string()));
            ASSERT_NE(expected, contents.end()) << entry.path();
            EXPECT_EQ(ReadFile(entry.path().string()), expected->second) << entry.path();
            ++exact;
        }
        EXPECT_EQ(exact, contents.size());
        if (c.together) {
            // With 300 files the bound is 75 device reads for the three ordered walks; the
            // shuffled walk has no bound.
            EXPECT_LE(reads, contents.size() / 4) << "device reads for " << contents.size() << " neighbouring files";
        }
    }
}

// Two walks side by side (an export's writers, each in a stretch of its own),
// asked in turn: each still reads its stretch by blocks, byte-exact.
TEST(RecoverySpan, WalksSideBySideEachReadByBlocks)
{
    TestSupport::TempDir dir;
    const std::string image = dir / "volume.img";
    WriteRandom(image, 48 << 20);
    const auto volume = RegisterImage(image, "FAT32");
    DataRecoveryMultiImpl engine({volume}, [](const DataRecoveryInfo&) {});
    auto& reader = *engine.FindContainer(0, 0)->GetPartReader();
    const auto buffer = reader.LockReaderBuffer();
    const std::string bytes = ReadFile(image);
    RecoverySpan span;
    constexpr uint64_t files = 200;
    // One 3000-byte buffer is reused for every read. Files start 4096 bytes apart in each stretch,
    // so each read stays inside its own 4 KiB step.
    std::string out(3000, '\0');
    const uint64_t readsBefore = buffer->GetStatistics().runReads;
    for (uint64_t i = 0; i < files; ++i) {
        // One span is asked for the 1 MiB and 33 MiB stretches in turn, 32 MiB apart, for 400
        // reads in all.
        for (const uint64_t stretch : {uint64_t{1} << 20, uint64_t{33} << 20}) {
            const uint64_t offset = stretch + i * 4096;
            span.Read(reader, offset, out.data(), out.size());
            ASSERT_EQ(out, bytes.substr(offset, out.size())) << offset;
        }
    }
    const uint64_t reads = buffer->GetStatistics().runReads - readsBefore;
    // The bound is 2 * 200 / 20 = 20 device reads. A span that fetched again on every switch
    // between stretches would make far more.
    EXPECT_LE(reads, 2 * files / 20) << "device reads for " << 2 * files << " files of two stretches";
}
