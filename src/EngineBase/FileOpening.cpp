/*
 * Decides whether a unit's first bytes open the way a named file type always opens, and ranks
 * rival names that claim one unit by that test. A FileOpening calls its reader once, on the first
 * question, cuts the result to Length and keeps it; every test asks that copy. OpensAsNamed
 * compares a start with a small fixed table looked up by lower-case extension. OutweighedClaims
 * turns each name's answer into a rank and keeps the indices below a single best.
 */
#include "EngineBase/FileOpening.h"

#include "DataRecovery/RecoveryPath.h"

#include <algorithm>
#include <array>

namespace {

struct FixedOpening {
    std::string_view extension;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Text(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Types every file of which opens one of these ways. Others may open with a
// brand or wrapper of their own (mp4, tiff, rar, pdf), so their start proves nothing.
const std::vector<FixedOpening>& FixedOpenings()
{
    static const std::vector<FixedOpening> openings = {
        {"png", {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}},
        {"jpg", {0xFF, 0xD8, 0xFF}},
        {"psd", Text("8BPS")},
        {"bmp", Text("BM")},
        {"gif", Text("GIF87a")},
        {"gif", Text("GIF89a")},
        {"flv", Text("FLV")},
        {"7z", {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C}},
    };
    return openings;
}

std::string LowerExtension(std::string_view extension)
{
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    // The ASCII letters are lowered and other bytes are left alone; "jpeg" is mapped to the one
    // "jpg" row before the lookup.
    return lower == "jpeg" ? "jpg" : lower;
}

}

std::optional<bool> OpensAsNamed(std::string_view extension, std::span<const uint8_t> start)
{
    const std::string lower = LowerExtension(extension);
    // Stays nullopt when no row has this extension. Once a row matches, it is true if any row of
    // that extension begins start; gif has two rows, so either of its openings gives true.
    std::optional<bool> opens;
    for (const auto& opening : FixedOpenings()) {
        if (opening.extension != lower)
            continue;
        // A start shorter than the opening does not open that way, so a small limit in Matches can
        // turn true into false.
        const bool begins = start.size() >= opening.bytes.size() &&
                            std::equal(opening.bytes.begin(), opening.bytes.end(), start.begin());
        opens = opens.value_or(false) || begins;
    }
    return opens;
}

FileOpening::FileOpening(std::string name, Reader read) : name(std::move(name)), read(std::move(read)) {}

const std::vector<uint8_t>& FileOpening::Bytes()
{
    if (!bytes) {
        // Read only once: an empty result is kept as well, so a unit with no bytes is never read
        // again.
        bytes = read();
        if (bytes->size() > Length)
            bytes->resize(Length);
    }
    return *bytes;
}

std::optional<bool> FileOpening::MatchesName(size_t limit)
{
    return Matches(name, limit);
}

std::optional<bool> FileOpening::Matches(const std::string& otherName, size_t limit)
{
    const auto extension = RecoveryPath::SplitExtension(otherName).second;
    if (extension.empty())
        return std::nullopt;
    const auto& start = Bytes();
    // substr(1) drops the leading dot that the extension carries here.
    return OpensAsNamed(std::string_view(extension).substr(1),
                        std::span<const uint8_t>(start).first(std::min(limit, start.size())));
}

std::optional<bool> FileOpening::StatesSize(const std::string& otherName, uint64_t size)
{
    const auto stated = StatedSize(otherName);
    return stated ? std::optional<bool>(*stated == size) : std::nullopt;
}

std::optional<uint64_t> FileOpening::StatedSize(const std::string& otherName)
{
    const auto extension = RecoveryPath::SplitExtension(otherName).second;
    // Matches runs with the full Length, so a size is read only where the bytes do open as a bmp.
    if (LowerExtension(extension.empty() ? "" : extension.substr(1)) != "bmp" || Matches(otherName) != true)
        return std::nullopt;
    const auto& start = Bytes();
    if (start.size() < 6)
        return std::nullopt;
    // The file header's bfSize, little-endian after "BM".
    return uint64_t{start[2]} | uint64_t{start[3]} << 8 | uint64_t{start[4]} << 16 | uint64_t{start[5]} << 24;
}

bool FileOpening::HoldsAnything()
{
    const auto& start = Bytes();
    return std::any_of(start.begin(), start.end(), [](uint8_t b) { return b != 0; });
}

bool FileOpening::LooksOwn()
{
    // A true or false from the name's type decides; only a type without a fixed opening falls back
    // to any nonzero byte.
    if (const auto opens = MatchesName())
        return *opens;
    return HoldsAnything();
}

std::vector<size_t> OutweighedClaims(FileOpening& unit, const std::vector<std::string>& names)
{
    std::vector<int> ranks;
    for (const auto& name : names) {
        const auto opens = unit.Matches(name);
        // Rank 2 means it opens as named, 1 means no fixed opening (or no extension), 0 means it
        // opens otherwise.
        ranks.push_back(opens ? (*opens ? 2 : 0) : 1);
    }
    const auto best = std::max_element(ranks.begin(), ranks.end());
    // Example: ranks {2,1,0} give {1,2}; ranks {2,2,0} give nothing, as does an empty list of
    // names.
    if (best == ranks.end() || std::count(ranks.begin(), ranks.end(), *best) != 1)
        return {};
    std::vector<size_t> outweighed;
    for (size_t i = 0; i < ranks.size(); ++i)
        if (ranks[i] < *best)
            outweighed.push_back(i);
    return outweighed;
}
