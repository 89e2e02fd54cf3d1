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
// The three short entries sit in consecutive 32-byte slots of one folder, so the hit entry's
// neighbour at 4128 is the sibling whose name the flip copies.
constexpr uint64_t hitEntry = 4096, sparedEntry = 4128, otherEntry = 4160;

// Each byte is at*13 + seed + (at/512)*31, taken mod 256. Because 512*13 is a multiple of 256, the
// block term is what makes blocks differ: for seed 1, byte 0 is 1 and byte 512 is 32. Different
// seeds give files whose blocks differ, which the "block 0 is block 0 of" messages compare.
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
    // Each file's data span rounds its size up to 512-byte blocks (1500 bytes in 1536). Its naming
    // is one 32-byte range, the short entry alone, which is the only shape HitEntryNamesIt judges
    // by name.
    seed.files.push_back({hitPath, Pattern(1, 1500), {{16384, 17920}}, {{hitEntry, hitEntry + 32}}, true, false, 0});
    seed.files.push_back({sparedPath, Pattern(2, 1200), {{20480, 22016}}, {{sparedEntry, sparedEntry + 32}}, true, false, 0});
    seed.files.push_back({otherPath, Pattern(3, 1024), {{24576, 25600}}, {{otherEntry, otherEntry + 32}}, true, false, 0});
    return seed;
}

// The folder's short entries as the mutated image holds them.
std::string ClashImage(const TestSupport::TempDir& dir, const char* hitName)
{
    // Every byte is zero except the three entries' 11 name bytes, which ShortNameAt reads as eight
    // base bytes and three extension bytes. hitName must be exactly 11 characters so the replace
    // keeps the image's size.
    std::string image(8192, '\0');
    image.replace(hitEntry, 11, hitName);
    image.replace(sparedEntry, 11, "IMG_0022BMP");
    image.replace(otherEntry, 11, "IMG_0003BMP");
    const std::string path = dir / "disk.img";
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before Check reads it.
    std::ofstream(path, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
    return path;
}

// resize truncates, or pads with zeros when size is larger: Cut(hit, 1501) is the 1500 hit bytes
// plus one zero, which neither equals the file nor is a shorter prefix of it.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

// The path goes under a dot and two backslashes, the form ListedCut passes through PlainPath. The
// kind is not "CarvedFile", so with a dataState of 2 ListedCut counts the line as cut.
nlohmann::json Line(const char* path, int dataState, int deletedState = 0)
{
    return {{"kind", "Fat32File"},
            {"path", std::string(".\\\\") + path},
            {"dataState", dataState},
            {"deletedState", deletedState}};
}

TEST(CampaignJudge, EntryGivenItsSiblingsName)
{
    const Seed seed = ClashSeed();
    const auto& hit = seed.files[0].bytes;
    const auto& spared = seed.files[1].bytes;
    const auto& other = seed.files[2].bytes;
    // Byte 6 of "IMG_0002" is its first '2'-bound '0': setting it to '2' reads "IMG_0022", and it
    // lies inside the entry's first 11 bytes, which HitNames tests. Byte 16 lies past them, so
    // HitNames finds no name there.
    const Range nameByte{hitEntry + 6, hitEntry + 7}, dateByte{hitEntry + 16, hitEntry + 17};
    const std::string sparedNotBack = std::string(sparedPath) + ": spared, back exact under its path from 0 (not listed)";
    const std::string foreign = std::string("0-0/") + sparedPath + ": block 0 is block 0 of " + Lower(hitPath);
    // A row lists the hit entry's name as the image now holds it, the bytes the mutation touched,
    // the recovered outputs and listed lines, and the foreign and not-back lines the verdict must
    // give. A row with a cut output is sound only where a dataState-2 line lists that path. A
    // 1501-byte output is foreign because it is not shorter than the file. "IMG_00221" fails
    // because "1" is not in the rule's sequence 0, 01, 012.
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
        // A found volume's files are listed deleted: the message says so, not "not listed".
        {"the spared sibling absent, a line lists its path deleted", "IMG_0022BMP", {nameByte},
         {{"0-0", sparedPath, hit}}, {Line(sparedPath, 0, 1)}, {},
         {std::string(sparedPath) + ": spared, back exact under its path from 0 (listed deleted whole)"}},
        {"the spared sibling under a free name, the path itself not taken", "IMG_0022BMP", {nameByte},
         {{"0-0", "DCIM/100CAM/IMG_00220.BMP", spared}}, {}, {}, {sparedNotBack}},
        {"the spared sibling under a name the rule never gives", "IMG_0022BMP", {nameByte},
         {{"0-0", sparedPath, hit}, {"0-0", "DCIM/100CAM/IMG_00221.BMP", spared}}, {}, {}, {sparedNotBack}},
        {"the spared sibling under a free name beside the path of another volume", "IMG_0022BMP", {nameByte},
         {{"0-1", sparedPath, hit}, {"0-0", "DCIM/100CAM/IMG_00220.BMP", spared}}, {}, {}, {sparedNotBack}},
        {"the spared sibling under a free name in another folder", "IMG_0022BMP", {nameByte},
         {{"0-0", sparedPath, hit}, {"0-0", "DCIM/IMG_00220.BMP", spared}}, {}, {}, {sparedNotBack}},
    };
    // Each row gets a fresh directory and image, so one row's disk.img never reaches the next.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TestSupport::TempDir dir;
        ProbeRun run;
        run.image = ClashImage(dir, row.hitName);
        run.listed = row.listed;
        // The third file is not judged by name: its entry holds a name the rows do not use.
        const Expected expected{{true, true, false}, {true, true, false}};
        // The peer callback returns one default reading for each seed file: three here, two in the
        // long-name test.
        const Verdict verdict = Check(seed, expected, row.touched, {}, run, {row.outputs, {}},
                                      [](const std::vector<bool>&) { return std::vector<PeerReading>(3); });
        EXPECT_EQ(verdict.foreign, row.foreign);
        // Only lines about the spared sibling are compared, because the rows state nothing about
        // the other files' not-back lines.
        std::vector<std::string> notBack;
        for (const auto& line : verdict.notBack)
            if (line.starts_with(sparedPath))
                notBack.push_back(line);
        EXPECT_EQ(notBack, row.notBack);
    }
}

// The same where the hit lies in a long-name entry: the flipped character
// gives "Holiday picture 2.bmp" its sibling's long name, and no checksum
// covers the characters of a long name.
const char* const longHitPath = "Holiday picture 2.bmp";
const char* const longSparedPath = "Holiday picture 3.bmp";
// Each 21-character long name takes two long entries, 64 bytes, before its short entry. The hit
// file's entries span 4096 to 4192 and the spared file's span 4192 to 4288, so the two sets touch
// without overlapping.
constexpr uint64_t longHitEntry = 4096 + 64, longSparedEntry = 4096 + 160;

// The entries of a long name (up to 26 units) before the short entry at entry.
void PutLongName(std::string& image, uint64_t entry, const std::string& name)
{
    // count is the number of 13-unit entries, rounded up: 21 characters need 2. Part 0 holds units
    // 0 to 12 and sits directly before the short entry. The last part carries the 0x40 flag and
    // sits farthest back.
    const size_t count = (name.size() + 12) / 13;
    for (size_t part = 0; part < count; ++part) {
        // Slots past the terminator keep 0xFF bytes: the unit equal to the name's size becomes 0,
        // and later units are left as 0xFFFF. The checksum byte stays zero, since LongNameAt never
        // reads it.
        std::string raw(32, '\xFF');
        // Only the low five bits give the order, which LongNameAt uses as its map key after
        // masking off 0x40.
        raw[0] = static_cast<char>((part + 1) | (part + 1 == count ? 0x40 : 0));
        raw[11] = '\x0F';
        raw[12] = raw[13] = raw[26] = raw[27] = '\0';
        size_t unit = part * 13;
        for (const size_t at : {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30}) {
            if (unit <= name.size()) {
                raw[at] = unit < name.size() ? name[unit] : '\0';
                raw[at + 1] = '\0';
            }
            ++unit;
        }
        image.replace(entry - 32 * (part + 1), 32, raw);
    }
}

TEST(CampaignJudge, LongEntryGivenItsSiblingsName)
{
    Seed seed;
    seed.name = "fat32";
    // Each file's naming: its short entry, then its long-name entries.
    seed.files.push_back({longHitPath, Pattern(1, 1500), {{16384, 17920}},
                          {{longHitEntry, longHitEntry + 32}, {longHitEntry - 32, longHitEntry}, {longHitEntry - 64, longHitEntry - 32}},
                          true, false, 0});
    seed.files.push_back({longSparedPath, Pattern(2, 1200), {{20480, 22016}},
                          {{longSparedEntry, longSparedEntry + 32}, {longSparedEntry - 32, longSparedEntry},
                           {longSparedEntry - 64, longSparedEntry - 32}},
                          true, false, 0});
    const auto& hit = seed.files[0].bytes;
    const auto& spared = seed.files[1].bytes;
    // The entry at 4096 is part 1, which holds units 13 to 25. Byte 7 is its fourth unit slot, so
    // it holds unit 13+3.
    const Range nameCharacter{longHitEntry - 64 + 7, longHitEntry - 64 + 8}; // unit 16 of the name: "2"
    // This byte lies in the short entry but past its 11 name bytes, and outside both long entries,
    // so HitNames reports no name.
    const Range shortDate{longHitEntry + 16, longHitEntry + 17};
    const std::string foreign = std::string("0-0/") + longSparedPath + ": block 0 is block 0 of " + Lower(longHitPath);
    const struct {
        const char* what;
        const char* hitName; // the hit file's long name as its entries read now
        Ranges touched;
        std::vector<Output> outputs;
        std::vector<std::string> foreign;
    } rows[] = {
        {"the hit file under its sibling's long name, the sibling under the free name", longSparedPath,
         {nameCharacter}, {{"0-0", longSparedPath, hit}, {"0-0", "Holiday picture 30.bmp", spared}}, {}},
        {"the long name unchanged, the short entry hit outside its name", longHitPath, {shortDate},
         {{"0-0", longSparedPath, hit}, {"0-0", "Holiday picture 30.bmp", spared}}, {foreign}},
        {"the long name hit, but to another name", "Holiday picture 4.bmp", {nameCharacter},
         {{"0-0", longSparedPath, hit}, {"0-0", "Holiday picture 30.bmp", spared}}, {foreign}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TestSupport::TempDir dir;
        std::string image(8192, '\0');
        PutLongName(image, longHitEntry, row.hitName);
        // The two short names differ, so only the long names can clash.
        image.replace(longHitEntry, 11, "HOLIDA~1BMP");
        PutLongName(image, longSparedEntry, longSparedPath);
        image.replace(longSparedEntry, 11, "HOLIDA~2BMP");
        ProbeRun run;
        run.image = dir / "disk.img";
        std::ofstream(run.image, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
        // Two files here, so the expected lists and the callback's readings each have two members.
        const Expected expected{{true, true}, {true, true}};
        const Verdict verdict = Check(seed, expected, row.touched, {}, run, {row.outputs, {}},
                                      [](const std::vector<bool>&) { return std::vector<PeerReading>(2); });
        EXPECT_EQ(verdict.foreign, row.foreign);
    }
}

// The suffix must be one of "0", "01", "012", ... or an underscore followed by digits not starting
// with 0. Leaves must share the base's folder and compare case-sensitively, and the leaf must be
// longer than the base. ".hidden0" holding true needs SplitExtension to keep ".hidden" whole as
// the stem. "IMG.BMP0" fails because the leaf does not end with the base's extension.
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
