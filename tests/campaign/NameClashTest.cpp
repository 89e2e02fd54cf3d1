// The judge where a flipped byte gave one short entry its sibling's name: the
// hit entry's file under that name, and the spared sibling under the
// recovery's free name, are sound; anything looser is still foreign or not back.
#include "campaign/NameClash.h"
#include "campaign/PathMatch.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Campaign {
namespace {

const char* const hitPath = "DCIM/100CAM/IMG_0002.BMP";  // its entry's name byte flipped: now IMG_0022
const char* const sparedPath = "DCIM/100CAM/IMG_0022.BMP";
const char* const otherPath = "DCIM/100CAM/IMG_0003.BMP";
constexpr uint64_t hitEntry = 4096, sparedEntry = 4128, otherEntry = 4160;

std::vector<uint8_t> Pattern(uint8_t seed, size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t at = 0; at < size; ++at)
        bytes[at] = static_cast<uint8_t>(at * 13 + seed + at / 512 * 31);
    return bytes;
}

Seed ClashSeed()
{
    Seed seed;
    seed.name = "fat32";
    seed.files.push_back({hitPath, Pattern(1, 1500), {{16384, 17920}}, {{hitEntry, hitEntry + 32}}, true, false, 0});
    seed.files.push_back({sparedPath, Pattern(2, 1200), {{20480, 22016}}, {{sparedEntry, sparedEntry + 32}}, true, false, 0});
    seed.files.push_back({otherPath, Pattern(3, 1024), {{24576, 25600}}, {{otherEntry, otherEntry + 32}}, true, false, 0});
    return seed;
}

// The folder's short entries as the mutated image holds them.
std::string ClashImage(const TestSupport::TempDir& dir, const char* hitName)
{
    std::string image(8192, '\0');
    image.replace(hitEntry, 11, hitName);
    image.replace(sparedEntry, 11, "IMG_0022BMP");
    image.replace(otherEntry, 11, "IMG_0003BMP");
    const std::string path = dir / "disk.img";
    std::ofstream(path, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
    return path;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

nlohmann::json Line(const char* path, int dataState)
{
    return {{"kind", "Fat32File"}, {"path", std::string(".\\\\") + path}, {"dataState", dataState}, {"deletedState", 0}};
}

TEST(CampaignJudge, EntryGivenItsSiblingsName)
{
    const Seed seed = ClashSeed();
    const auto& hit = seed.files[0].bytes;
    const auto& spared = seed.files[1].bytes;
    const auto& other = seed.files[2].bytes;
    const Range nameByte{hitEntry + 6, hitEntry + 7}, dateByte{hitEntry + 16, hitEntry + 17};
    const std::string sparedNotBack = std::string(sparedPath) + ": spared, back exact under its path from 0 (not listed)";
    const std::string foreign = std::string("0-0/") + sparedPath + ": block 0 is block 0 of " + Lower(hitPath);
    const struct {
        const char* what;
        const char* hitName; // the hit entry's 8.3 name now
        Ranges touched;
        std::vector<Output> outputs;
        std::vector<nlohmann::json> listed;
        std::vector<std::string> foreign, notBack;
    } rows[] = {
        {"the hit entry's file under its new name, the sibling under the free name", "IMG_0022BMP", {nameByte},
         {{"0-0", sparedPath, hit}, {"0-0", "DCIM/100CAM/IMG_00220.BMP", spared}}, {}, {}, {}},
        {"the same, the free name after three taken", "IMG_0022BMP", {nameByte},
         {{"0-0", sparedPath, hit}, {"0-0", "DCIM/100CAM/IMG_0022012.BMP", spared}}, {}, {}, {}},
        {"the same, a free name past the digits", "IMG_0022BMP", {nameByte},
         {{"0-0", sparedPath, hit}, {"0-0", "DCIM/100CAM/IMG_0022_7.BMP", spared}}, {}, {}, {}},
        {"the hit entry's file cut, listed cut", "IMG_0022BMP", {nameByte},
         {{"0-0", sparedPath, Cut(hit, 700)}, {"0-0", "DCIM/100CAM/IMG_00220.BMP", spared}},
         {Line(sparedPath, 2)}, {}, {}},
        {"the hit entry's file cut, listed whole", "IMG_0022BMP", {nameByte},
         {{"0-0", sparedPath, Cut(hit, 700)}, {"0-0", "DCIM/100CAM/IMG_00220.BMP", spared}},
         {Line(sparedPath, 0)}, {foreign}, {}},
        {"the entry hit outside its name", "IMG_0022BMP", {dateByte},
         {{"0-0", sparedPath, hit}, {"0-0", "DCIM/100CAM/IMG_00220.BMP", spared}}, {}, {foreign}, {}},
        {"the name hit, but to another name", "IMG_0032BMP", {nameByte},
         {{"0-0", sparedPath, hit}, {"0-0", "DCIM/100CAM/IMG_00220.BMP", spared}}, {}, {foreign}, {}},
        {"a file whose entry was not hit under the name", "IMG_0022BMP", {nameByte},
         {{"0-0", sparedPath, other}, {"0-0", "DCIM/100CAM/IMG_00220.BMP", spared}}, {},
         {std::string("0-0/") + sparedPath + ": block 0 is block 0 of " + Lower(otherPath)}, {}},
        {"the hit entry's file under the name with a byte more", "IMG_0022BMP", {nameByte},
         {{"0-0", sparedPath, Cut(hit, 1501)}, {"0-0", "DCIM/100CAM/IMG_00220.BMP", spared}}, {},
         {std::string("0-0/") + sparedPath + ": block 0 is block 0 of " + Lower(hitPath)}, {}},
        {"the spared sibling absent", "IMG_0022BMP", {nameByte}, {{"0-0", sparedPath, hit}}, {}, {}, {sparedNotBack}},
        {"the spared sibling under a free name, the path itself not taken", "IMG_0022BMP", {nameByte},
         {{"0-0", "DCIM/100CAM/IMG_00220.BMP", spared}}, {}, {}, {sparedNotBack}},
        {"the spared sibling under a name the rule never gives", "IMG_0022BMP", {nameByte},
         {{"0-0", sparedPath, hit}, {"0-0", "DCIM/100CAM/IMG_00221.BMP", spared}}, {}, {}, {sparedNotBack}},
        {"the spared sibling under a free name beside the path of another volume", "IMG_0022BMP", {nameByte},
         {{"0-1", sparedPath, hit}, {"0-0", "DCIM/100CAM/IMG_00220.BMP", spared}}, {}, {}, {sparedNotBack}},
        {"the spared sibling under a free name in another folder", "IMG_0022BMP", {nameByte},
         {{"0-0", sparedPath, hit}, {"0-0", "DCIM/IMG_00220.BMP", spared}}, {}, {}, {sparedNotBack}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TestSupport::TempDir dir;
        ProbeRun run;
        run.image = ClashImage(dir, row.hitName);
        run.listed = row.listed;
        // The third file is not judged by name: its entry holds a name the rows do not use.
        const Expected expected{{true, true, false}, {true, true, false}};
        const Verdict verdict = Check(seed, expected, row.touched, {}, run, {row.outputs, {}},
                                      [] { return std::vector<bool>(3, false); });
        EXPECT_EQ(verdict.foreign, row.foreign);
        std::vector<std::string> notBack;
        for (const auto& line : verdict.notBack)
            if (line.starts_with(sparedPath))
                notBack.push_back(line);
        EXPECT_EQ(notBack, row.notBack);
    }
}

TEST(CampaignJudge, FreeNamesOfTheRecoveryRule)
{
    const struct {
        const char* path;
        const char* base;
        bool free;
    } rows[] = {
        {"a/IMG0.BMP", "a/IMG.BMP", true},      {"a/IMG01.BMP", "a/IMG.BMP", true},
        {"a/IMG0123.BMP", "a/IMG.BMP", true},   {"a/IMG_1.BMP", "a/IMG.BMP", true},
        {"a/IMG_25.BMP", "a/IMG.BMP", true},    {"a/notes0", "a/notes", true},
        {"a/.hidden0", "a/.hidden", true},      {"a/IMG.BMP", "a/IMG.BMP", false},
        {"a/IMG1.BMP", "a/IMG.BMP", false},     {"a/IMG02.BMP", "a/IMG.BMP", false},
        {"a/IMG_0.BMP", "a/IMG.BMP", false},    {"a/IMG_01.BMP", "a/IMG.BMP", false},
        {"a/IMG_.BMP", "a/IMG.BMP", false},     {"a/IMG (1).BMP", "a/IMG.BMP", false},
        {"a/IMG.BMP0", "a/IMG.BMP", false},     {"b/IMG0.BMP", "a/IMG.BMP", false},
        {"a/img0.bmp", "a/IMG.BMP", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsFreeNameOf(row.path, row.base), row.free) << row.path << " for " << row.base;
}

}
}
