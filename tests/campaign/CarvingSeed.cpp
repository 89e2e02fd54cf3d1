// The carving seed: real files made by the real tools (the carving fixtures)
// and tagged BMP pictures, each at a 4 KiB boundary of a raw image with zeros between.
#include "campaign/SeedMakers.h"

#include "FAT/CardImages.h"
#include "support/CarvingFixtures.h"

#include <filesystem>
#include <fstream>

namespace Campaign {
namespace {

// The length and size fields of a file's first block, by its format.
std::vector<Field> HeaderFields(const std::string& leaf)
{
    // Each pair is an offset and a byte count within the file's first 512-byte block.
    if (leaf.ends_with(".png"))
        return {{8, 4}, {16, 4}, {20, 4}, {33, 4}};
    if (leaf.ends_with(".jpg"))
        return {{2, 2}, {4, 2}, {20, 2}};
    if (leaf.ends_with(".zip"))
        return {{6, 2}, {18, 4}, {22, 4}, {26, 2}, {28, 2}};
    if (leaf.ends_with(".pdf"))
        return {{0, 8}, {9, 8}};
    // Any other leaf, here only the tagged pictures, takes the BMP fields.
    return {{2, 4}, {10, 4}, {22, 4}, {34, 4}}; // BMP
}

uint64_t Up(uint64_t n, uint64_t unit)
{
    // Rounds up to a whole unit: Up(5100, 512) is 5120.
    return (n + unit - 1) / unit * unit;
}

}

Seed MakeCarvingSeed(const TestSupport::TempDir& dir)
{
    Seed seed;
    seed.name = "carving";
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& fixture : TestSupport::CarvingFixtures()) {
        const std::string leaf = std::filesystem::path(fixture.file).filename().string();
        for (const char* wanted : {"png.png", "jpg.jpg", "progressive.jpg", "zip.zip", "zip64.zip", "pdf.pdf",
                                   "pdf-linear.pdf"})
            if (leaf == wanted)
                files.push_back({leaf, TestSupport::ReadFileBytes(fixture.file)});
    }
    // Seven leaves are wanted, so fewer means a fixture was not made.
    if (files.size() < 7)
        return Unavailable("carving", "the carving fixtures could not be made");
    // Six pictures with tags 701 to 706, of 5100 to 15600 bytes.
    for (uint32_t n = 1; n <= 6; ++n)
        files.push_back({"tagged" + std::to_string(n) + ".bmp", FatTest::TaggedPicture(700 + n, 3000 + 2100 * n)});
    seed.image = dir / "carving.img";
    std::ofstream image(seed.image, std::ios::binary);
    Target header{"header", {}}, body{"body", {}}, tail{"tail", {}};
    // The first file starts at 4096, so the image opens with 4 KiB of zeros.
    uint64_t at = 4096;
    for (const auto& [leaf, bytes] : files) {
        const Range data{at, at + Up(bytes.size(), 512)};
        seed.files.push_back({leaf, bytes, {data}, {}, true, false, 0});
        header.places.push_back({{at, at + 512}, HeaderFields(leaf)});
        // Only a range longer than two blocks has a body: a 1024-byte range has a header and a
        // tail and nothing between.
        if (data.end - at > 1024)
            body.places.push_back({{at + 512, data.end - 512}, {}});
        tail.places.push_back({{data.end - 512, data.end}, {}});
        image.seekp(static_cast<std::streamoff>(at));
        image.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A file at 4096 of 5100 bytes ends at 9216, which rounds up to 12288; one more 4 KiB of
        // zeros puts the next file at 16384.
        at = Up(data.end, 4096) + 4096;
    }
    // Writing one byte at at-1 extends the image so the gap after the last file is zeros on disk.
    image.seekp(static_cast<std::streamoff>(at - 1));
    image.put('\0');
    seed.targets = {header, body, tail};
    return seed;
}

}
