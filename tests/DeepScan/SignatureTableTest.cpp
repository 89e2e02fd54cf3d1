/*
 * Checks three lookups through table-driven cases, each labelled so that a failure names its case.
 * SignatureTable::Instance().Match maps a block's leading bytes to a type id, or to no id.
 * TypeExtension and CreateDataTypeParser agree on which ids have an extension and which have a
 * parser. StatedLength accepts a BMP's stated file size only when the header's own fields account
 * for it.
 */
#include "DeepScan/Carving/DataTypeParser.h"
#include "DeepScan/Carving/SignatureTable.h"
#include "support/ZeroPaddedBlock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using TestSupport::ZeroPaddedBlock;

TEST(SignatureTable, MatchesTheShortestSignatureOffsetZeroFirst)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        std::optional<int32_t> id;
    };
    // Built with an explicit length because the bytes include zeros, and a std::string built from
    // a plain char pointer would stop at the first one; the other cases with embedded zeros use
    // the same form.
    const std::string asf("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
    // Where two signatures could both apply, these cases fix the winner: "RIFF before ftyp"
    // expects 15 rather than a brand id. A 6-byte block that ends partway through the bytes at
    // offset 4 expects no match.
    const Case cases[] = {
        {"png", ZeroPaddedBlock("\x89PNG\r\n\x1A\n"), 0},
        {"jpg", ZeroPaddedBlock("\xFF\xD8\xFF\xE0"), 1},
        {"bmp whatever follows", ZeroPaddedBlock("BMxyz"), 4},
        {"tiff II", ZeroPaddedBlock(std::string("II*\0", 4)), 5},
        {"tiff MM", ZeroPaddedBlock(std::string("MM\0*", 4)), 5},
        {"heic at 4", ZeroPaddedBlock(std::string("\0\0\0\x18" "ftypheic", 12)), 2},
        {"RIFF before ftyp", ZeroPaddedBlock("RIFFftypisom"), 15},
        {"moov at 4", ZeroPaddedBlock(std::string("\0\0\0\x08moov", 8)), 14},
        {"mdat at 4", ZeroPaddedBlock(std::string("\0\0\0\x08mdat", 8)), 14},
        {"free at 4", ZeroPaddedBlock(std::string("\0\0\0\x08" "free", 8)), 14},
        {"wide at 4", ZeroPaddedBlock(std::string("\0\0\0\x08wide", 8)), 14},
        {"crx brand", ZeroPaddedBlock(std::string("\0\0\0\x18" "ftypcrx ", 12)), 7},
        {"M4V brand", ZeroPaddedBlock(std::string("\0\0\0\x18" "ftypM4V ", 12)), 16},
        {"M4A brand", ZeroPaddedBlock(std::string("\0\0\0\x18" "ftypM4A ", 12)), 25},
        {"3gp brand", ZeroPaddedBlock(std::string("\0\0\0\x18" "ftyp3gp4", 12)), 21},
        {"rar 4", ZeroPaddedBlock(std::string("Rar!\x1A\x07\x00", 7)), 32},
        {"rar 5", ZeroPaddedBlock(std::string("Rar!\x1A\x07\x01\x00", 8)), 32},
        {"rar other", ZeroPaddedBlock(std::string("Rar!\x1A\x07\x02", 7)), std::nullopt},
        {"iso", ZeroPaddedBlock("\x01" "CD001"), 33},
        {"ole2", ZeroPaddedBlock("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"), 34},
        {"mpeg pack", ZeroPaddedBlock(std::string("\0\0\x01\xBA", 4)), 19},
        {"mpeg sequence", ZeroPaddedBlock(std::string("\0\0\x01\xB3", 4)), 19},
        {"asf", ZeroPaddedBlock(asf), 23},
        {"gif87a", ZeroPaddedBlock("GIF87a"), 12},
        {"lower-case pdf", ZeroPaddedBlock("%pdf-"), std::nullopt},
        {"pdf", ZeroPaddedBlock("%PDF-1.7"), 41},
        {"three bytes only at 0", ZeroPaddedBlock("ID3", 3), 24},
        {"short block misses offset 4", ZeroPaddedBlock(std::string("\0\0\0\x08mo", 6), 6), std::nullopt},
        {"zeros", ZeroPaddedBlock(""), std::nullopt},
        {"empty", {}, std::nullopt},
    };
    // The streamed label names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(SignatureTable::Instance().Match(c.block), c.id) << c.what;
}

TEST(SignatureTable, ExtensionsAndFactoryCoverTheTypeIds)
{
    EXPECT_EQ(TypeExtension(0), "png");
    EXPECT_EQ(TypeExtension(20), "rmvb");
    EXPECT_EQ(TypeExtension(41), "pdf");
    // Id 34 matches ole2 above yet has no extension, so a matched id need not name one.
    EXPECT_FALSE(TypeExtension(34));
    EXPECT_FALSE(TypeExtension(42));
    EXPECT_FALSE(TypeExtension(-1));
    // Covers ids both inside and outside the matched range, including -1 and 42 and 43. Id 34 is
    // absent here, so it gets a parser though it has no extension.
    const std::set<int32_t> none = {6, 9, 10, 11, 22, 26, 28, 35, 36, 37, 38, 39, 40, 42, 43, -1};
    for (int32_t id = -1; id <= 43; ++id)
        EXPECT_EQ(CreateDataTypeParser(id) == nullptr, none.count(id) == 1) << id;
}

TEST(SignatureTable, StatedLengthOfAPictureWhoseHeaderAgreesWithItself)
{
    // A 24-bit BMP of 64 x 13 pixels: rows of 192 bytes after a 54-byte header.
    auto header = [](uint32_t fileSize, uint32_t rows, uint32_t headerSize = 40) {
        // Little-endian fields at their BMP offsets: file size at 2, pixel-data offset 54 at 10,
        // info-header size at 14, width 64 at 18, rows at 22, one plane at 26 and 24 bits per
        // pixel at 28.
        std::vector<uint8_t> b(512, 0);
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        };
        b[0] = 'B';
        b[1] = 'M';
        put32(2, fileSize);
        put32(10, 54);
        put32(14, headerSize);
        put32(18, 64);
        put32(22, rows);
        b[26] = 1;
        b[28] = 24;
        return b;
    };
    // 54 + 13 rows × 192 bytes = 2550, so this size agrees exactly.
    const auto agreeing = header(2550, 13);
    struct Case {
        const char* what;
        const char* extension;
        std::vector<uint8_t> start;
        std::optional<uint64_t> length;
    };
    // An upper-case extension is still accepted. Two bytes over the computed size passes, but 4000
    // and 2000 fail, as do zero rows and a 41-byte info header.
    const Case cases[] = {
        {"agree", "BMP", agreeing, 2550},
        {"padded by two", "bmp", header(2552, 13), 2552},
        {"size past the rows", "bmp", header(4000, 13), std::nullopt},
        {"size short of the rows", "bmp", header(2000, 13), std::nullopt},
        {"no rows", "bmp", header(2550, 0), std::nullopt},
        {"unknown header", "bmp", header(2550, 13, 41), std::nullopt},
        {"not a bmp", "bmp", ZeroPaddedBlock("\xFF\xD8\xFF"), std::nullopt},
        {"too short", "bmp", {agreeing.begin(), agreeing.begin() + 30}, std::nullopt},
        {"other type", "jpg", agreeing, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatedLength(c.extension, c.start), c.length) << c.what;
}
