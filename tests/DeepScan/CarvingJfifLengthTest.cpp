// A JFIF header states its length twice: in its length field and by the size
// of the thumbnail it holds. Where one of them was hit, the photo is carved by
// the other. Real JPEGs made by ImageMagick and ffmpeg are damaged in one
// field each, laid one after another on a raw image with old bytes in the
// slack of their clusters, and carved by the engine and by photorec.
#include "DeepScan/CarvedImage.h"
#include "DeepScan/CarvingHarness.h"
#include "support/CarvingFixtures.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint64_t cluster = 4096;
// File offsets of the JFIF header's length field and of its thumbnail's width and height.
constexpr size_t lengthAt = 4;
constexpr size_t thumbnailWidthAt = 18;
constexpr size_t thumbnailHeightAt = 19;

struct Photo {
    const char* name;
    const char* command; // writes photo.jpg in the current folder
    // A 4x3 thumbnail is put into its JFIF header (no tool here writes one).
    bool withThumbnail = false;
};

const Photo photos[] = {
    {"ImageMagick rose", "convert rose: photo.jpg"},
    {"ImageMagick plasma 320x240", "convert -seed 7 -size 320x240 plasma: photo.jpg"},
    {"ffmpeg test picture 160x120", "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=160x120 -frames:v 1 "
                                    "photo.jpg"},
    {"ffmpeg test picture 320x240, 4:4:4", "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=320x240 "
                                           "-frames:v 1 -pix_fmt yuvj444p photo.jpg"},
    {"ImageMagick rose with a thumbnail", "convert rose: photo.jpg", true},
};

struct Damage {
    const char* name;
    std::function<void(Bytes&)> hit;
};

const Damage damages[] = {
    {"thumbnail's width and height hit", [](Bytes& b) { b[thumbnailWidthAt] = 0x37, b[thumbnailHeightAt] = 0x51; }},
    {"thumbnail's width and height hit to their largest", [](Bytes& b) {
         b[thumbnailWidthAt] = 0xFF, b[thumbnailHeightAt] = 0xFF;
     }},
    {"thumbnail's width and height a bit off", [](Bytes& b) {
         b[thumbnailWidthAt] ^= 0x09, b[thumbnailHeightAt] ^= 0x01;
     }},
    {"length field hit, into the photo", [](Bytes& b) { b[lengthAt] = 0x02, b[lengthAt + 1] = 0x00; }},
    {"length field hit, into the next file", [](Bytes& b) { b[lengthAt] = 0x10, b[lengthAt + 1] = 0x10; }},
};

// Puts an uncompressed 4x3 thumbnail into the JFIF header of a photo whose header holds none.
Bytes WithThumbnail(Bytes photo)
{
    const size_t thumbnail = 3 * 4 * 3;
    photo[lengthAt + 1] = static_cast<uint8_t>(16 + thumbnail);
    photo[thumbnailWidthAt] = 4;
    photo[thumbnailHeightAt] = 3;
    const auto pixels = CarvingTest::RandomBytes(thumbnail, 9);
    photo.insert(photo.begin() + thumbnailHeightAt + 1, pixels.begin(), pixels.end());
    return photo;
}

struct Laid {
    std::string name;
    Bytes bytes;
    uint64_t at = 0;
};

}

TEST(CarvingJfifLength, APhotoWhoseHeaderLengthWasHitIsCarvedByTheOtherReading)
{
    REQUIRE_TOOL("convert");
    REQUIRE_TOOL("ffmpeg");
    REQUIRE_TOOL("photorec");
    TestSupport::TempDir dir;
    std::vector<Laid> laid;
    Bytes image(2 * cluster, 0);
    uint32_t seed = 1;
    for (const auto& photo : photos) {
        TestSupport::RunOrFail("cd " + TestSupport::Quote(dir.Path().string()) + " && " + photo.command);
        Bytes written = TestSupport::ReadFileBytes(dir / "photo.jpg");
        ASSERT_GT(written.size(), 20u);
        ASSERT_EQ(std::string(written.begin() + 6, written.begin() + 11), std::string("JFIF\0", 5)) << photo.name;
        ASSERT_EQ(written[lengthAt + 1], 16) << photo.name << ": a JFIF header without a thumbnail";
        if (photo.withThumbnail) {
            written = WithThumbnail(written);
            CarvingTest::WriteBytes(dir / "thumbnail.jpg", written);
            // An independent reader takes the photo with its thumbnail.
            TestSupport::RunOrFail("identify " + TestSupport::Quote(dir / "thumbnail.jpg") + " >/dev/null");
        }
        for (const auto& damage : damages) {
            Bytes bytes = written;
            damage.hit(bytes);
            ASSERT_NE(bytes, written);
            laid.push_back({std::string(photo.name) + ", " + damage.name, bytes, image.size()});
            image.insert(image.end(), bytes.begin(), bytes.end());
            const auto slack = CarvingTest::RandomBytes((cluster - image.size() % cluster) % cluster, seed++);
            image.insert(image.end(), slack.begin(), slack.end());
        }
    }
    image.resize(image.size() + 64 * cluster, 0);
    CarvingTest::WriteBytes(dir / "raw.img", image);

    const auto carved = CarvingTest::CarveImage(dir / "raw.img", dir / "out");
    auto theirs = CarvingTest::PhotorecImage(dir / "raw.img", dir / "photorec");
    unsigned oursExact = 0;
    unsigned theirsExact = 0;
    for (const auto& photo : laid) {
        SCOPED_TRACE(photo.name);
        const auto it = carved.find(photo.at);
        const bool ours =
            it != carved.end() && TestSupport::ReadFileBytes(dir / ("out/" + it->second.path)) == photo.bytes;
        bool their = false;
        for (const auto& path : theirs[photo.at])
            their = their || TestSupport::ReadFileBytes(path) == photo.bytes;
        oursExact += ours;
        theirsExact += their;
        std::printf("%s: engine %s, photorec %s\n", photo.name.c_str(),
                    ours ? "exact" : it == carved.end() ? "not carved" : "not exact", their ? "exact" : "not exact");
        EXPECT_TRUE(ours) << (it == carved.end() ? "not carved" : "not carved exactly");
    }
    std::printf("JFIF header length hit: engine %u of %zu exact, photorec %u\n", oursExact, laid.size(), theirsExact);
}
