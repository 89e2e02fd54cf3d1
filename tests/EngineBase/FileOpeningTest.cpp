// The opening evidence every engine weighs: which types answer, and that a
// file's first bytes are read once whatever is asked of them.
#include "EngineBase/FileOpening.h"
#include "support/ZeroPaddedBlock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using TestSupport::ZeroPaddedBlock;

TEST(FileOpening, OpensAsNamedAnswersOnlyForFixedOpenings)
{
    struct Case {
        const char* extension;
        std::vector<uint8_t> start;
        std::optional<bool> opens;
    };
    const Case cases[] = {
        {"BMP", ZeroPaddedBlock("BMxyz"), true},
        {"bmp", ZeroPaddedBlock("\xFF\xD8\xFF\xE0"), false},
        {"bmp", ZeroPaddedBlock(""), false},
        {"jpeg", ZeroPaddedBlock("\xFF\xD8\xFF\xE1"), true},
        {"JPG", ZeroPaddedBlock("BM"), false},
        {"png", ZeroPaddedBlock("\x89PNG\r\n\x1A\n"), true},
        {"png", ZeroPaddedBlock("\x89PNG\r\n", 6), false},
        {"gif", ZeroPaddedBlock("GIF89a"), true},
        {"gif", ZeroPaddedBlock("GIF87a"), true},
        {"gif", ZeroPaddedBlock("GIF88a"), false},
        {"psd", ZeroPaddedBlock("8BPS"), true},
        {"flv", ZeroPaddedBlock("FLV\x01"), true},
        {"7z", ZeroPaddedBlock("7z\xBC\xAF\x27\x1C"), true},
        {"7z", ZeroPaddedBlock("PK\x03\x04"), false},
        {"bmp", {}, false},
        // Types that may open otherwise, or no type at all: no answer.
        {"mp4", ZeroPaddedBlock(std::string("\0\0\0\x18" "ftypavc1", 12)), std::nullopt},
        {"tiff", ZeroPaddedBlock("BM"), std::nullopt},
        {"pdf", ZeroPaddedBlock("junk %PDF-1.4"), std::nullopt},
        {"txt", ZeroPaddedBlock("hello"), std::nullopt},
        {"", ZeroPaddedBlock("BM"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpensAsNamed(c.extension, c.start), c.opens) << c.extension;
}

TEST(FileOpening, EveryQuestionAsksOneRead)
{
    struct Case {
        std::string name;
        std::vector<uint8_t> start;
        std::optional<bool> matches;
        bool holdsAnything;
        bool looksOwn;
    };
    const std::vector<Case> cases = {
        {"IMG_0001.JPG", ZeroPaddedBlock("\xFF\xD8\xFF\xE1"), true, true, true},
        {"IMG_0001.JPG", ZeroPaddedBlock("%PDF-1.4"), false, true, false},
        {"IMG_0001.JPG", ZeroPaddedBlock(""), false, false, false},
        {"notes.txt", ZeroPaddedBlock("hello"), std::nullopt, true, true},
        {"notes.txt", ZeroPaddedBlock(""), std::nullopt, false, false},
        {"README", ZeroPaddedBlock("BM"), std::nullopt, true, true},
        // A name ending in a dot has no type.
        {"odd.", ZeroPaddedBlock("BM"), std::nullopt, true, true},
        // No unit to read: nothing there is the file's.
        {"IMG_0001.JPG", {}, false, false, false},
        {"notes.txt", {}, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        int reads = 0;
        FileOpening opening(c.name, [&] {
            ++reads;
            return c.start;
        });
        EXPECT_EQ(opening.MatchesName(), c.matches) << c.name;
        EXPECT_EQ(opening.HoldsAnything(), c.holdsAnything) << c.name;
        EXPECT_EQ(opening.LooksOwn(), c.looksOwn) << c.name;
        EXPECT_EQ(reads, 1) << c.name;
    }
}

TEST(FileOpening, AFileShorterThanItsOpeningDoesNotOpenSo)
{
    // A 4-byte .png: its first four bytes are the opening's, the rest is not the file's.
    FileOpening opening("tiny.png", [] { return ZeroPaddedBlock("\x89PNG\r\n\x1A\n"); });
    EXPECT_EQ(opening.MatchesName(), true);
    EXPECT_EQ(opening.MatchesName(4), false);
    // Bytes past the most any test reads are not kept.
    FileOpening wide("a.bmp", [] { return std::vector<uint8_t>(4096, 'B'); });
    EXPECT_EQ(wide.MatchesName(100000), false);
}

TEST(FileOpening, TheOpeningSidesWithOneClaimOnlyWhereItOutranksEveryOther)
{
    const auto jpeg = ZeroPaddedBlock("\xFF\xD8\xFF\xE0");
    const auto pdf = ZeroPaddedBlock("%PDF-1.4");
    struct Case {
        std::vector<uint8_t> start;
        std::vector<std::string> names;
        std::vector<size_t> outweighed;
    };
    const std::vector<Case> cases = {
        // Its type opens there; the other's has no fixed opening, or opens otherwise.
        {jpeg, {"PHOTO.JPG", "DOC.PDF"}, {1}},
        {jpeg, {"DOC.PDF", "PHOTO.JPG"}, {0}},
        {jpeg, {"PHOTO.JPG", "PIC.PNG"}, {1}},
        // Neither opens there, and one is known not to: the other's name is not contradicted.
        {pdf, {"PHOTO.JPG", "DOC.PDF"}, {0}},
        // Ties decide nothing: both open there, neither has an opening, both open otherwise.
        {jpeg, {"ONE.JPG", "TWO.JPEG"}, {}},
        {pdf, {"DOC.PDF", "NOTES.TXT"}, {}},
        {pdf, {"ONE.JPG", "PIC.PNG"}, {}},
        // Three claims: two at the top decide nothing, one alone outranks both others.
        {jpeg, {"ONE.JPG", "TWO.JPG", "PIC.PNG"}, {}},
        {jpeg, {"ONE.JPG", "NOTES.TXT", "PIC.PNG"}, {1, 2}},
        {jpeg, {}, {}},
    };
    for (const auto& c : cases) {
        int reads = 0;
        FileOpening opening(c.names.empty() ? "" : c.names[0], [&] {
            ++reads;
            return c.start;
        });
        EXPECT_EQ(OutweighedClaims(opening, c.names), c.outweighed) << testing::PrintToString(c.names);
        EXPECT_LE(reads, 1);
    }
}
