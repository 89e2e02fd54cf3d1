/*
 * Draws one random mutation of a seed image from a seeded 64-bit Mersenne Twister, writes it into
 * an image file, and describes it so a case can be replayed. DrawMutation picks one of the
 * target's places, then a kind, and records each write together with its byte range in touched.
 * Bit-flip, swap and copy read their bytes from the seed image, so a mutation must be drawn before
 * it is applied to that same file. A truncation is kept as truncateTo, and everything from there
 * to the image's old end is counted as touched. AsWritten carries an aimed mutation's deletions
 * and moves into the seed's record of what was written.
 */
#include "campaign/Mutation.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Campaign {
namespace {

constexpr uint64_t sector = 512;

// Modulo draw in [0, n); n of 0 gives 0 instead of dividing by zero, so empty ranges and empty
// lists yield offset or index 0.
uint64_t Below(std::mt19937_64& random, uint64_t n)
{
    return n ? random() % n : 0;
}

// Picks a 512-aligned offset of any sector that overlaps r. For example, r = [1000, 1600) gives
// first 1 and last 3, so the result is 512, 1024 or 1536. r must not be empty, or end - 1 wraps.
uint64_t SectorIn(std::mt19937_64& random, const Range& r)
{
    const uint64_t first = r.begin / sector, last = (r.end - 1) / sector;
    return (first + Below(random, last - first + 1)) * sector;
}

// A place's declared fields are chosen uniformly. Without fields, it draws 1 to 8 bytes, capped at
// the place's length, at an offset that keeps the field inside. For example, a 4-byte place with a
// drawn length of 6 gives length 4 at offset 0.
Field FieldOf(std::mt19937_64& random, const Place& place)
{
    if (!place.fields.empty())
        return place.fields[Below(random, place.fields.size())];
    const uint64_t length = std::min<uint64_t>(1 + Below(random, 8), place.range.end - place.range.begin);
    return {Below(random, place.range.end - place.range.begin - length + 1), length};
}

// Every write is recorded in touched at the moment it is queued, so touched always covers exactly
// what writes changes.
void Write(Mutation& m, uint64_t offset, std::vector<uint8_t> bytes)
{
    m.touched.push_back({offset, offset + bytes.size()});
    m.writes.emplace_back(offset, std::move(bytes));
}

}

// The buffer starts zeroed, so a read past the image's end leaves the missing bytes as 0 and does
// not fail.
std::vector<uint8_t> ReadImage(const std::string& image, uint64_t offset, uint64_t length)
{
    std::ifstream in(image, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::vector<uint8_t> bytes(length, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    return bytes;
}

std::string Mutation::Describe() const
{
    std::ostringstream text;
    text << kind;
    if (truncateTo)
        text << " at " << truncateTo;
    for (size_t w = 0; w < writes.size(); ++w) {
        const auto& [offset, bytes] = writes[w];
        // Only the first 8 writes are spelled out; the rest are counted.
        if (w == 8) { // an aimed move writes many entries: the recipe replays it all
            text << " | ... " << writes.size() - w << " more writes";
            break;
        }
        text << " | " << bytes.size() << " bytes at " << offset;
        // Only writes of up to 8 bytes show their values, in hex.
        if (bytes.size() <= 8) {
            text << ":";
            for (const uint8_t b : bytes)
                text << " " << std::hex << int(b) << std::dec;
        }
    }
    return text.str();
}

Mutation DrawMutation(const Seed& seed, const Target& target, std::mt19937_64& random)
{
    if (IsAimed(target.name))
        return DrawAimed(seed, target, random);
    const uint64_t imageSize = std::filesystem::file_size(seed.image);
    const Place& place = target.places.at(Below(random, target.places.size()));
    // random-field and bit-flip appear twice, so each is drawn with probability 2/10 against 1/10
    // for every other kind.
    static const char* const kinds[] = {"zero-field", "random-field", "bit-flip", "zero-sector", "random-sector",
                                        "random-field", "bit-flip", "swap", "copy", "truncate"};
    Mutation m;
    m.kind = kinds[Below(random, std::size(kinds))];
    if (m.kind == "zero-sector" || m.kind == "random-sector") {
        std::vector<uint8_t> bytes(sector, 0);
        if (m.kind == "random-sector")
            for (auto& b : bytes)
                b = static_cast<uint8_t>(random());
        Write(m, SectorIn(random, place.range), std::move(bytes));
    } else if (m.kind == "zero-field" || m.kind == "random-field") {
        const Field f = FieldOf(random, place);
        std::vector<uint8_t> bytes(f.length, 0);
        if (m.kind == "random-field")
            for (auto& b : bytes)
                b = static_cast<uint8_t>(random());
        Write(m, place.range.begin + f.offset, std::move(bytes));
    } else if (m.kind == "bit-flip") {
        // Makes 1 to 3 flips, each toggling one bit of one byte inside a field, starting from the
        // seed image's byte.
        for (uint64_t n = 1 + Below(random, 3); n > 0; --n) {
            const Field f = FieldOf(random, place);
            const uint64_t at = place.range.begin + f.offset + Below(random, f.length);
            auto byte = ReadImage(seed.image, at, 1);
            byte[0] ^= static_cast<uint8_t>(1u << Below(random, 8));
            Write(m, at, byte);
        }
    } else if (m.kind == "swap" || m.kind == "copy") {
        // The source is a sector of the place, and the destination can be any whole sector of the
        // image. A swap also writes the destination's old content back over the source; a copy
        // leaves the source alone.
        const uint64_t from = SectorIn(random, place.range);
        const uint64_t to = Below(random, imageSize / sector) * sector;
        const auto structure = ReadImage(seed.image, from, sector);
        if (m.kind == "swap")
            Write(m, from, ReadImage(seed.image, to, sector));
        Write(m, to, structure);
    } else {
        // Cuts at a sector start inside the place, but never below 512, so at least one sector
        // remains.
        m.truncateTo = std::max<uint64_t>(sector, SectorIn(random, place.range));
        m.touched.push_back({m.truncateTo, imageSize});
    }
    return m;
}

void ApplyMutation(const Mutation& mutation, const std::string& image)
{
    {
        // Opened for both in and out, so the file is not truncated on open. A failure anywhere in
        // the writes shows in the stream state checked after the loop.
        std::fstream out(image, std::ios::binary | std::ios::in | std::ios::out);
        for (const auto& [offset, bytes] : mutation.writes) {
            out.seekp(static_cast<std::streamoff>(offset));
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        if (!out)
            throw std::runtime_error("cannot write the mutation into " + image);
    }
    // The resize comes after the stream's scope has closed the file.
    if (mutation.truncateTo)
        std::filesystem::resize_file(image, mutation.truncateTo);
}

// Works on a copy; the indices in deletedNow and moved are bounds-checked with at.
Seed AsWritten(const Seed& seed, const Mutation& mutation)
{
    Seed written = seed;
    for (const size_t f : mutation.deletedNow)
        written.files.at(f).deleted = true;
    for (const auto& [f, data] : mutation.moved)
        written.files.at(f).data = data;
    return written;
}

}
