// Every parser family on real files made by the tools that write them.
#include "DeepScan/CarvingHarness.h"
#include "support/CarvingFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace CarvingTest;
using TestSupport::CarvingFixture;

namespace {

// Carves each generated fixture followed by zeros or random bytes, in spans of several sizes, and
// checks its type, start and size against the file's length; a further test cuts files short, and
// the last checks how the fixture cache folder is named. Fixtures() builds the set once and every
// test shares it, while ExpectCarvedWhole holds the checks the two trailer tests have in common.
std::string Name(const CarvingFixture& fixture)
{
    return std::filesystem::path(fixture.file).filename().string();
}

// ffmpeg's RealMedia muxer declares a DATA chunk 10 bytes longer than it writes.
uint64_t DeclaredLength(const CarvingFixture& fixture, uint64_t length)
{
    // A type-20 file of 1000 bytes is thus expected to carve to 1010 bytes.
    return fixture.typeId == 20 ? length + 10 : length;
}

void ExpectCarvedWhole(const CarvingFixture& fixture, const std::vector<uint8_t>& trailer, bool exact)
{
    auto volume = TestSupport::ReadFileBytes(fixture.file);
    EXPECT_FALSE(volume.empty()) << fixture.file;
    const uint64_t length = volume.size();
    volume.insert(volume.end(), trailer.begin(), trailer.end());
    // Aligned and unaligned span sizes make markers fall across span edges at different offsets; a
    // span of 7 splits almost every structure.
    for (size_t step : {size_t{512}, size_t{4096}, size_t{509}, size_t{7}}) {
        SCOPED_TRACE(Name(fixture) + " in spans of " + std::to_string(step));
        const Outcome outcome = Carve(volume, fixture.signatureOffset, step);
        EXPECT_TRUE(outcome.matched);
        EXPECT_TRUE(outcome.finished);
        // An unfinished carve has no size worth checking; the failed expectation above already
        // reports it.
        if (!outcome.finished)
            continue;
        // Type 34 must match and finish but is expected never to come out valid, so its size is
        // not checked.
        if (fixture.typeId == 34) {
            EXPECT_FALSE(outcome.valid);
            continue;
        }
        EXPECT_TRUE(outcome.valid);
        EXPECT_EQ(outcome.info.typeId, fixture.typeId);
        EXPECT_EQ(outcome.info.startOffset, 0u);
        // With random bytes after a fixture that readsOn, the carve may run into the trailer, so
        // only a lower bound on size holds, alongside the volume-end bound below.
        if (exact)
            EXPECT_EQ(outcome.info.size, DeclaredLength(fixture, length));
        else
            EXPECT_GE(outcome.info.size, length);
        EXPECT_LE(outcome.info.size, volume.size());
    }
}

class CarvingFixturesTest : public ::testing::TestWithParam<int> {};

const std::vector<CarvingFixture>& Fixtures()
{
    static const auto fixtures = TestSupport::CarvingFixtures();
    return fixtures;
}

}

TEST(CarvingFixtures, EveryTypeIdHasAFixture)
{
    std::set<int32_t> ids;
    for (const auto& fixture : Fixtures())
        ids.insert(fixture.typeId);
    // Ids 0 to 41 inclusive must each have at least one fixture.
    for (int32_t id = 0; id <= 41; ++id)
        EXPECT_TRUE(ids.count(id)) << "no fixture of type id " << id;
}

TEST(CarvingFixtures, FollowedByZerosEachIsCarvedToItsExactLength)
{
    const std::vector<uint8_t> zeros(65536, 0);
    for (const auto& fixture : Fixtures())
        ExpectCarvedWhole(fixture, zeros, true);
}

TEST(CarvingFixtures, FollowedByRandomBytesEachIsCarvedWhole)
{
    const auto random = RandomBytes(65536, 7);
    for (const auto& fixture : Fixtures())
        ExpectCarvedWhole(fixture, random, !fixture.readsOn);
}

// A volume ending before the file does never yields a size past its end.
TEST(CarvingFixtures, CutShortNoSizePassesTheVolumeEnd)
{
    for (const auto& fixture : Fixtures()) {
        auto volume = TestSupport::ReadFileBytes(fixture.file);
        for (uint64_t cut : {uint64_t{1}, uint64_t{100}, volume.size() / 2}) {
            // Skips cuts that would leave at most one byte past the signature, e.g. an 80-byte
            // file with signatureOffset 0 skips the cut of 100.
            if (cut >= volume.size() - fixture.signatureOffset - 1)
                continue;
            std::vector<uint8_t> shorter(volume.begin(), volume.end() - static_cast<ptrdiff_t>(cut));
            const Outcome outcome = Carve(shorter, fixture.signatureOffset);
            SCOPED_TRACE(Name(fixture) + " cut by " + std::to_string(cut));
            EXPECT_LE(outcome.info.size, shorter.size() - fixture.signatureOffset + outcome.info.startOffset);
            // Type 20 states a length 10 bytes past its file, and readsOn fixtures may run on, so
            // neither must end short of the uncut length.
            if (outcome.finished && outcome.valid && !fixture.readsOn && fixture.typeId != 20) {
                EXPECT_LT(outcome.info.size, volume.size());
            }
        }
    }
}

// The cached set lies in the temporary folder, named after the versions of the
// tools that make it as well as the script: a set another version of a tool
// made is not taken (here a Ghostscript that says it is another version).
TEST(CarvingFixtureCache, AnotherToolVersionNamesAnotherFolder)
{
    const std::string first = TestSupport::CarvingFixtureCache();
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(first).parent_path(),
                                            std::filesystem::temp_directory_path()))
        << first;
    // A second call with the same tools returns the same folder.
    EXPECT_EQ(TestSupport::CarvingFixtureCache(), first);

    TestSupport::TempDir bin;
    // This fake gs prints another version and comes first on PATH, so only the Ghostscript version
    // differs between the two calls.
    std::ofstream(bin / "gs") << "#!/bin/sh\necho 99.0.1\n";
    std::filesystem::permissions(bin / "gs", std::filesystem::perms::owner_all);
    const char* inherited = std::getenv("PATH");
    const std::string path = inherited ? inherited : "/usr/bin:/bin";
    ::setenv("PATH", (bin.Path().string() + ":" + path).c_str(), 1);
    const std::string other = TestSupport::CarvingFixtureCache();
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_NE(other, first);
}
